#include "kartova/util/Notifiable.hpp"

#include "support/KartovaTest.hpp"

#include <gmock/gmock.h>
#include <thread>

namespace kartova {
namespace {

struct CartPush {
    std::string type;
    int id = 0;
    bool operator==(const CartPush&) const = default;
};

class CartHandler : public Notifiable<CartPush> {
public:
    explicit CartHandler(std::string kind) : identifier_("kartova.cart." + std::move(kind)) {}
    std::string identifier() const override { return identifier_; }

private:
    std::string identifier_;
};

class UserHandler : public Notifiable<Json> {
public:
    std::string identifier() const override { return "kartova.user.token.logout"; }
};

using NotifiableTest = test::KartovaTest;

TEST_F(NotifiableTest, APostedPayloadReachesEverySignalObserverOfTheIdentifier) {
    CartHandler poster("users.changed");
    CartHandler listener("users.changed");
    std::vector<CartPush> first;
    std::vector<CartPush> second;
    auto a = listener.asSignal().observeValues([&](const CartPush& push) { first.push_back(push); });
    auto b = poster.asSignal().observeValues([&](const CartPush& push) { second.push_back(push); });

    poster.post(CartPush{"kartova.cart.users.changed", 7});
    EXPECT_THAT(first, ::testing::ElementsAre(CartPush{"kartova.cart.users.changed", 7}));
    EXPECT_EQ(second, first);
}

TEST_F(NotifiableTest, HandlersOfDifferentKindsDoNotHearEachOther) {
    CartHandler userChanged("users.changed");
    CartHandler nameChanged("name.changed");
    int heard = 0;
    auto observation = nameChanged.asSignal().observeValues([&](const CartPush&) { ++heard; });
    userChanged.post(CartPush{"x", 1});
    EXPECT_EQ(heard, 0);
    nameChanged.post(CartPush{"x", 2});
    EXPECT_EQ(heard, 1);
}

TEST_F(NotifiableTest, APlainNameListenerSeesTheOneEntryUserInformation) {
    UserHandler handler;
    const Json payload = {{"type", "kartova.user.token.logout"}, {"aps", {{"badge", 1}}}};
    std::optional<Json> userInfo;
    std::optional<Json> typed;
    auto plain = NotificationName("kartova.user.token.logout")
                     .addListener([&](const foundation::Notification& n) { userInfo = n.userInfo(); });
    auto signal = handler.asSignal().observeValues([&](const Json& value) { typed = value; });

    handler.post(payload);
    EXPECT_EQ(userInfo, (Json{{"kartova.user.token.logout", payload}}));
    EXPECT_EQ(typed, payload);
}

TEST_F(NotifiableTest, PostOnANameReachesListenersAndSignalObserversOfAnEqualName) {
    const NotificationName name("ThemesUpdateNotification");
    int listened = 0;
    int observed = 0;
    auto listener = NotificationName("ThemesUpdateNotification").addListener([&] { ++listened; });
    auto observation = name.notificationSignal().observeValues([&](const foundation::Notification& n) {
        EXPECT_EQ(n.name(), "ThemesUpdateNotification");
        EXPECT_EQ(n.object(), nullptr);
        ++observed;
    });
    name.post();
    NotificationName("LanguageUpdateNotification").post();
    EXPECT_EQ(listened, 1);
    EXPECT_EQ(observed, 1);
}

TEST_F(NotifiableTest, ListenersRunOnThePostingThreadDuringThePost) {
    const NotificationName name("DataBaseProgressUpdated");
    std::thread::id listenerThread;
    auto listener = name.addListener([&] { listenerThread = std::this_thread::get_id(); });
    std::thread::id posterThread;
    std::thread poster([&] {
        posterThread = std::this_thread::get_id();
        name.post();
    });
    poster.join();
    EXPECT_EQ(listenerThread, posterThread);
}

TEST_F(NotifiableTest, DisposingEndsListeningButDroppingTheDisposableDoesNot) {
    const NotificationName name("CartsWereLoaded");
    int kept = 0;
    int dropped = 0;
    auto disposable = name.addListener([&] { ++kept; });
    (void)name.addListener([&] { ++dropped; });
    name.post();
    disposable->dispose();
    name.post();
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(dropped, 2);
}

TEST_F(NotifiableTest, AWeakListenerGoesQuietOnceItsOwnerIsGone) {
    struct Shelf {
        int reloads = 0;
        void reload() { ++reloads; }
    };
    const NotificationName name("OpenCartNotification");
    auto shelf = std::make_shared<Shelf>();
    int handlerCalls = 0;
    auto disposable = name.addListenerWeak<Shelf>(shelf, [&](Shelf& owner) {
        ++handlerCalls;
        return [&owner] { owner.reload(); };
    });
    name.post();
    EXPECT_EQ(shelf->reloads, 1);

    std::weak_ptr<Shelf> watch = shelf;
    shelf.reset();
    EXPECT_TRUE(watch.expired()) << "the listener must not keep its owner alive";
    name.post();
    name.post();
    EXPECT_EQ(handlerCalls, 1);
    disposable->dispose();
    disposable->dispose();
}

}  // namespace
}  // namespace kartova
