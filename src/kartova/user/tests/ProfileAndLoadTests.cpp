#include "UserTest.hpp"

#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/api/DefaultAddressAPILayer.hpp"
#include "kartova/carts/DefaultCartAPILayer.hpp"
#include "kartova/carts/DefaultOrdersAPILayer.hpp"
#include "kartova/api/DefaultProfileAPILayer.hpp"
#include "kartova/api/DefaultRatingAPILayer.hpp"
#include "kartova/backend/HttpClient.hpp"
#include "kartova/api/RecordSerialization.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/storage/catalog/Promotion.hpp"
#include "kartova/carts/ManagerUserData.hpp"
#include "kartova/user/UserAddress.hpp"

#include "net/Session.hpp"
#include "net/SessionTask.hpp"
#include "ui/images/Image.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

namespace kartova::usertest {
namespace {

class ProfileTest : public UserTest {
protected:
    std::shared_ptr<ProfileAPILayerProtocol> profile() const {
        return CustomizationLayer::current()->apiCustomizationLayer()->profileAPILayer();
    }

    struct Reported {
        int calls = 0;
        bool success = false;
        std::optional<KartovaUser> user;
        std::optional<PlatformError> error;
    };
    ProfileAPILayerProtocol::Handler recordInto(Reported& reported) {
        return [&reported](bool success, std::optional<KartovaUser> user, std::optional<PlatformError> error) {
            ++reported.calls;
            reported.success = success;
            reported.user = std::move(user);
            reported.error = std::move(error);
        };
    }
};

TEST_F(ProfileTest, RecordsSerialiseByTheirStoredNames) {
    const auto user = *KartovaUser::parse(Json{{"userID", 3},
                                              {"profile", {{"externalId", "x"}, {"firstName", "Dana"}}},
                                              {"active", {{"address", 2}}},
                                              {"addresses", Json::array({{{"addressId", 1}}, {{"addressId", 2}}})},
                                              {"kartovaUserFavoriteContent", {1, 2}}});
    const auto dictionary = toDictionary(user);
    EXPECT_FALSE(dictionary.contains("mobilePhoneLocal"));
    EXPECT_EQ(dictionary["profile"], (Json{{"externalId", "x"}, {"firstName", "Dana"}}));
    EXPECT_EQ(dictionary["active"], (Json{{"address", 2}}));
    ASSERT_EQ(dictionary["addresses"].size(), 2u);
    EXPECT_EQ(dictionary["addresses"][1]["addressId"], 2);
    EXPECT_EQ(dictionary["creditCards"], Json::array());
    EXPECT_EQ(dictionary["kartovaUserFavoriteContent"], Json::array({1, 2}));
    EXPECT_FALSE(dictionary.contains("favoriteStore"));
    EXPECT_FALSE(dictionary.contains("facebookToken"));
    EXPECT_FALSE(toDictionary(KartovaUser()).contains("profile"));

    Promotion promotion;
    promotion.set("promotionStartDate", db::Date{1583053509});  // 1 March 2020 09:05:09 UTC
    EXPECT_EQ(toDictionary(promotion)["promotionStartDate"], "2020-03-01T09:05:09+0000");
    EXPECT_EQ(properties(UserAddress()).front(), "addressId");
    EXPECT_EQ(properties(UserAddress()).size(), 17u);
}

TEST_F(ProfileTest, TheFullProfileBecomesTheCurrentUser) {
    server.on("POST", "/api/profile/full",
              ok(Json{{"userID", 21}, {"storeID", "4"}, {"addresses", Json::array({{{"addressId", 5}}})}}));
    Reported reported;
    profile()->getUser(recordInto(reported));
    ASSERT_TRUE(runUntil([&] { return reported.calls > 0; }));
    EXPECT_TRUE(reported.success);
    ASSERT_TRUE(reported.user);
    EXPECT_EQ(reported.user->userID(), 21);
    EXPECT_EQ(Manager::DBGetCurrentUser(false)->storeID(), "4");
    EXPECT_EQ(Manager::DBGetCurrentUser(false)->addresses().count(), 1u);
    EXPECT_EQ(Manager::defaultsGetString("userGuid", DataStorageIdentificators::data, false), "-1");
    EXPECT_EQ(Json::parse(server.requests()[0].body),
              (Json{{"dataRequired", {"profile", "active", "creditCards", "addresses"}}}));
}

TEST_F(ProfileTest, AnAnswerUpdatesTheStoredUserAndClearsItsAnonymousFlag) {
    storeUser(7, {{"anonymous", true}, {"storeID", "1"}});
    server.on("POST", "/api/profile/full",
              ok(Json{{"userID", 99}, {"storeID", "2"}, {"profile", {{"externalId", "ext-7"}}}}));
    Reported reported;
    profile()->getUser(recordInto(reported));
    ASSERT_TRUE(runUntil([&] { return reported.calls > 0; }));
    ASSERT_TRUE(reported.success);
    const auto stored = Manager::DBGetCurrentUser(false);
    EXPECT_EQ(stored->userID(), 7);
    EXPECT_EQ(stored->storeID(), "2");
    EXPECT_FALSE(stored->anonymous());
    EXPECT_EQ(Manager::getLocalDB()->objects<KartovaUser>().count(), 1u);
    EXPECT_EQ(Manager::defaultsGetString("userGuid", DataStorageIdentificators::data, false), "ext-7");
}

TEST_F(ProfileTest, AnAnswerThatDoesNotFitTheRecordIsAFailure) {
    server.on("POST", "/api/profile/full", ok(Json{{"userID", "seven"}}));
    test::LogLines log;
    Reported reported;
    profile()->getUser(recordInto(reported));
    ASSERT_TRUE(runUntil([&] { return reported.calls > 0; }));
    EXPECT_FALSE(reported.success);
    EXPECT_TRUE(reported.error);
    EXPECT_FALSE(Manager::DBGetCurrentUser(false));
}

TEST_F(ProfileTest, UpdateBodiesCarryOnlyWhatTheCallNames) {
    const KartovaUser noProfile;
    EXPECT_EQ(DefaultProfileRequests::update(noProfile).parameters(), Json::object());
    EXPECT_EQ(DefaultProfileRequests::updateActiveFields(Json{{"address", 12}}).parameters(),
              (Json{{"active", {{"address", 12}}}}));
    EXPECT_EQ(DefaultProfileRequests::updatePartially(Json{{"address", 12}}).parameters(), (Json{{"address", 12}}));
    EXPECT_EQ(net::toString(DefaultProfileRequests::updatePartially(Json::object()).requestMethod()), "PATCH");

    server.on("PATCH", "/api/profile", ok(Json{{"storeID", "9"}}));
    storeUser(7);
    bool completed = false;
    profile()->updateActiveFields(Json{{"address", 12}}).startWithCompleted([&] { completed = true; });
    ASSERT_TRUE(runUntil([&] {
        Manager::getLocalDB()->refresh();
        return completed && Manager::DBGetCurrentUser(false)->storeID() == "9";
    }));
    EXPECT_EQ(Manager::getLocalDB()->objects<KartovaUser>().count(), 1u);
}

// The server's answer to a write names the user by its own id, which need not be the one the
// device stores her under: the answer still updates the signed-in user (her active address
// follows the server's choice), not a second user record beside her.
TEST_F(ProfileTest, AWritesAnswerUpdatesTheStoredUserWhateverIdItCarries) {
    struct Case {
        const char* what;
        std::function<rx::SignalProducer<rx::Unit, KovaError>()> write;
    };
    const std::vector<Case> cases{
        {"active fields", [this] { return profile()->updateActiveFields(Json{{"address", 12}}); }},
        {"partial update", [this] { return profile()->updatePartially(Json{{"pushToken", "t"}}); }},
    };
    server.on("PATCH", "/api/profile", ok(Json{{"userID", 1001}, {"active", {{"address", 12}}}, {"storeID", "9"}}));
    for (const auto& [what, write] : cases) {
        SCOPED_TRACE(what);
        storeUser(7, Json{{"active", {{"address", 11}}}, {"storeID", "1"}});
        bool completed = false;
        write().startWithCompleted([&] { completed = true; });
        ASSERT_TRUE(runUntil([&] { return completed; }));
        Manager::getLocalDB()->refresh();
        const auto stored = Manager::DBGetCurrentUser(false);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->userID(), 7);
        EXPECT_EQ(stored->storeID(), "9");
        const auto active = stored->active();
        EXPECT_EQ(active ? active->address() : std::nullopt, std::optional<std::int64_t>(12));
        EXPECT_EQ(Manager::getLocalDB()->objects<KartovaUser>().count(), 1u);
    }
}

// Two writes started together: the second leaves only once the first is answered, so the server
// applies them in order; the first's answer, with the second waiting, is not stored (it would
// undo the second choice here until the second's answer came), and the second's is.
TEST_F(ProfileTest, WritesGoOneAtATimeAndAnAnswerWithALaterWriteWaitingIsNotStored) {
    std::promise<void> firstGate, secondGate;
    const std::array<std::shared_future<void>, 2> gates{firstGate.get_future().share(), secondGate.get_future().share()};
    // Whatever fails, the held answers go before the server stops.
    const auto release = std::shared_ptr<void>(nullptr, [&firstGate, &secondGate](void*) {
        for (auto* gate : {&firstGate, &secondGate}) {
            try {
                gate->set_value();
            } catch (const std::future_error&) {
            }
        }
    });
    std::atomic<int> arrived{0};
    server.on("PATCH", "/api/profile", [&arrived, gates](const test::RecordedRequest& request) {
        gates[static_cast<std::size_t>(std::min(arrived++, 1))].wait();
        return ok(Json{{"storeID", Json::parse(request.body)["active"]["store"]}});
    });
    storeUser(7, Json{{"storeID", "0"}});
    const auto storedStore = [] {
        Manager::getLocalDB()->refresh();
        return Manager::DBGetCurrentUser(false)->storeID();
    };
    const auto profileWrites = [] {
        std::size_t count = 0;
        for (const auto& task : sessionManager()->tasks()) count += task->originalRequest().url.ends_with("/api/profile");
        return count;
    };
    std::atomic<bool> firstDone{false}, secondDone{false};
    profile()->updateActiveFields(Json{{"store", "1"}}).startWithCompleted([&] { firstDone = true; });
    ASSERT_TRUE(server.waitForCount("/api/profile", 1));
    profile()->updateActiveFields(Json{{"store", "2"}}).startWithCompleted([&] { secondDone = true; });
    EXPECT_EQ(profileWrites(), 1u) << "the second write waits for the first's answer";

    firstGate.set_value();
    ASSERT_TRUE(runUntil([&] { return firstDone.load(); }));
    EXPECT_EQ(storedStore(), "0") << "the first answer, with the second write waiting, is not stored";
    secondGate.set_value();
    ASSERT_TRUE(runUntil([&] { return secondDone.load(); }));
    EXPECT_EQ(storedStore(), "2");
    const auto sent = requestsTo("/api/profile");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(Json::parse(sent[0].body), (Json{{"active", {{"store", "1"}}}}));
    EXPECT_EQ(Json::parse(sent[1].body), (Json{{"active", {{"store", "2"}}}}));
}

TEST_F(ProfileTest, WithoutAUserDatabaseEveryOperationStillCompletesOnce) {
    layer->data->noDatabase = true;
    server.on("POST", "/api/profile/full", ok(Json{{"userID", 7}}));
    server.on("PATCH", "/api/profile", ok(Json{{"storeID", "9"}}));
    server.on("POST", "/api/profile/avatar", ok(Json{{"avatar", "https://img/a.png"}}));
    server.on("DELETE", "/api/profile/avatar", ok());
    test::LogLines log;

    Reported updated, fetched, full;
    profile()->update(std::nullopt, recordInto(updated));
    profile()->getUser(recordInto(fetched));
    profile()->getFullProfile({"profile"}, recordInto(full));

    // Each producer ends exactly once, whatever it ends with.
    std::vector<int> terminals(4, 0);
    auto count = [&terminals](std::size_t slot) {
        return [&terminals, slot](const auto& event) {
            if (event.isTerminating()) ++terminals[slot];
        };
    };
    std::vector<rx::DisposablePtr> running;
    running.push_back(profile()->updateActiveFields(Json{{"address", 1}}).start(
        rx::Observer<rx::Unit, KovaError>(count(0))));
    running.push_back(profile()->updatePartially(Json{{"address", 1}}).start(
        rx::Observer<rx::Unit, KovaError>(count(1))));
    running.push_back(profile()->updateUserAvatar(ui::Image::filled({4, 4}, ui::Color::white())).start(
        rx::Observer<std::string, KovaError>(count(2))));
    running.push_back(profile()->deleteUserAvatar().start(rx::Observer<rx::Unit, KovaError>(count(3))));

    ASSERT_TRUE(runUntil([&] {
        return updated.calls > 0 && fetched.calls > 0 && full.calls > 0 &&
               std::all_of(terminals.begin(), terminals.end(), [](int n) { return n > 0; });
    }));
    drain();
    EXPECT_EQ(updated.calls, 1);
    EXPECT_FALSE(updated.success);
    EXPECT_TRUE(updated.error);
    EXPECT_EQ(server.count("/api/profile"), 2u);  // the two producers; the update had nothing to send
    for (const auto* reported : {&fetched, &full}) {
        EXPECT_EQ(reported->calls, 1);
        EXPECT_FALSE(reported->success);
    }
    EXPECT_THAT(terminals, ::testing::Each(1));
}

// --- Loading the user's data -------------------------------------------------------------------------

TEST_F(ProfileTest, AFailedProfileRequestStopsTheLoading) {
    server.on("POST", "/api/profile/full", test::Reply::json(R"({"message":"down"})", 500));
    int calls = 0;
    std::optional<PlatformError> error;
    Manager::loadUserData([&](bool success, std::optional<PlatformError> e) {
        ++calls;
        EXPECT_FALSE(success);
        error = e;
    });
    ASSERT_TRUE(runUntil([&] { return calls > 0; }));
    runUntil([] { return false; }, 0.3);
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, 500);
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(ProfileTest, AGoodProfileStartsEachOtherFetchOnce) {
    server.on("POST", "/api/profile/full", ok(Json{{"userID", 7}}));
    server.on("GET", "/api/addresses", ok(Json::array()));
    server.on("GET", "/api/profile/membership", test::Reply::json("{}", 500));  // one failure stops nothing
    server.on("GET", "/api/products/rate", ok(Json::object()));
    int calls = 0;
    Manager::loadUserData([&](bool, std::optional<PlatformError>) { ++calls; });
    ASSERT_TRUE(runUntil([&] {
        return server.count("/api/products/rate") > 0 && server.count("/api/addresses") > 0 &&
               server.count("/api/profile/membership") > 0;
    }, 30));
    runUntil([] { return false; }, 0.3);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(server.count("/api/addresses"), 1u);
    EXPECT_EQ(server.count("/api/profile/membership"), 1u);
    EXPECT_EQ(server.count("/api/products/rate"), 1u);
}

// Layers whose fetch only notes that it started.
template <class V>
rx::SignalProducer<V, KovaError> noteStart(std::function<void()> note) {
    return rx::SignalProducer<V, KovaError>([note](const rx::Observer<V, KovaError>& out, const rx::Lifetime&) {
        note();
        out.sendCompleted();
    });
}
struct NotingCarts : DefaultCartAPILayer {
    std::function<void()> note;
    rx::SignalProducer<std::vector<Json>, KovaError> getCarts() override { return noteStart<std::vector<Json>>(note); }
};
struct NotingAddresses : DefaultAddressAPILayer {
    std::function<void()> note;
    rx::SignalProducer<rx::Unit, KovaError> fetchAllAddresses() override { return noteStart<rx::Unit>(note); }
};
struct NotingOrders : DefaultOrdersAPILayer {
    std::function<void()> note;
    rx::SignalProducer<rx::Unit, KovaError> history() override { return noteStart<rx::Unit>(note); }
};
struct NotingRatings : DefaultRatingAPILayer {
    std::function<void()> note;
    rx::SignalProducer<rx::Unit, KovaError> getAllRatings() override { return noteStart<rx::Unit>(note); }
};

TEST_F(ProfileTest, TheFiveFetchesStartOnceInOrder) {
    // The member cards go out as a request of their own; the server holds its answer, so
    // whether that request was already sent shows in the session's open tasks.
    std::mutex mutex;
    std::condition_variable releasedChanged;
    bool released = false;
    server.on("GET", "/api/profile/membership", [&](const test::RecordedRequest&) {
        std::unique_lock lock(mutex);
        releasedChanged.wait_for(lock, std::chrono::seconds(30), [&] { return released; });
        return ok(Json::array());
    });
    auto release = [&] {
        std::lock_guard lock(mutex);
        released = true;
        releasedChanged.notify_all();
    };
    // Tasks of earlier tests may still be listed by the shared session; only new ones count.
    auto cardTasks = [] {
        std::set<std::shared_ptr<net::SessionTask>> found;
        if (const auto session = sessionManager()) {
            for (const auto& task : session->tasks()) {
                if (task->originalRequest().url.ends_with("/api/profile/membership")) found.insert(task);
            }
        }
        return found;
    };
    const auto earlier = cardTasks();
    auto cardsRequestOut = [&cardTasks, &earlier] {
        for (const auto& task : cardTasks()) {
            if (!earlier.contains(task)) return true;
        }
        return false;
    };
    std::vector<std::string> started;
    auto noting = [&](std::string name) {
        return [&started, &cardsRequestOut, name] {
            started.push_back(name + (cardsRequestOut() ? " after cards" : ""));
        };
    };
    const auto api = layer->apiCustomizationLayer();
    auto carts = std::make_shared<NotingCarts>();
    carts->note = noting("carts");
    auto addresses = std::make_shared<NotingAddresses>();
    addresses->note = noting("addresses");
    auto orders = std::make_shared<NotingOrders>();
    orders->note = noting("orders");
    auto ratings = std::make_shared<NotingRatings>();
    ratings->note = noting("ratings");
    api->setCartAPILayer(carts);
    api->setAddressAPILayer(addresses);
    api->setOrderAPILayer(orders);
    api->setRatingAPILayer(ratings);

    int calls = 0;
    Manager::loadOtherUserData([&](bool, std::optional<PlatformError>) { ++calls; });
    release();
    EXPECT_EQ(started, (std::vector<std::string>{"carts", "addresses", "orders", "ratings after cards"}));
    ASSERT_TRUE(runUntil([&] { return server.count("/api/profile/membership") > 0 && !cardsRequestOut(); }));
    drain();
    EXPECT_EQ(server.count("/api/profile/membership"), 1u);
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace kartova::usertest
