// The user-data layers against the demo backend: a shopper signs in through the backend's auth
// flow, then the profile, addresses, favourite store, memberships, ratings and cards travel
// both ways and the local records are checked.
#include "UserTest.hpp"

#include "foundation/Device.hpp"
#include "kartova/api/AddressAPILayerProtocol.hpp"
#include "kartova/api/ContactsAPILayerProtocol.hpp"
#include "kartova/api/CreditCardAPILayerProtocol.hpp"
#include "kartova/api/DefaultExternalUser.hpp"
#include "kartova/backend/ProfileAPILayerProtocol.hpp"
#include "kartova/backend/RatingAPILayerProtocol.hpp"
#include "kartova/user/Contact.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/user/FavoriteStore.hpp"
#include "kartova/carts/ManagerUserData.hpp"
#include "kartova/user/UserAddress.hpp"
#include "kartova/user/UserCreditCard.hpp"
#include "kartova/user/UserMemberShip.hpp"
#include "kartova/user/UserRelatedInfo.hpp"

#include "support/LoopbackClient.hpp"

#include <httplib.h>

#include <gtest/gtest.h>

namespace kartova::usertest {
namespace {

using apitest::runAndWait;

constexpr double kWait = 30;  // real seconds: sanitized processes share the machine

class UserDataEndToEndTest : public test::StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        layer = std::make_shared<TestLayer>();
        CustomizationLayer::set(layer);
        Constants::setURL_API(backend->apiURL());
        ExtractedLogic::setPlatformID(PlatformId::brenmoor);
        foundation::Device::setIdentifierForVendor("6F9619FF-8B86-D011-B42D-00C04FC964FF");
    }

    std::shared_ptr<APICustomizationLayerProtocol> api() const { return layer->apiCustomizationLayer(); }

    /// Registers the account on the backend and signs in as the sign-in screens do: password,
    /// then the user token. Returns the backend's account id.
    std::int64_t signIn(const std::string& email, Json registration = Json::object()) {
        const auto id = backend->state().createUser(email, "pw-1", std::move(registration));
        EXPECT_TRUE(id);
        bool done = false;
        bool ok = false;
        api()->authAPILayer()->signin(email, "pw-1", [&](bool success, std::optional<PlatformError>, std::optional<int>) {
            done = true;
            ok = success;
        });
        EXPECT_TRUE(runUntil([&] { return done; }, kWait));
        EXPECT_TRUE(ok);
        EXPECT_EQ(runAndWait(api()->authAPILayer()->retrieveToken(false)).completed, 1);
        drain();
        return id.value_or(-1);
    }

    /// The full profile, stored as the current user.
    KartovaUser loadProfile() {
        bool done = false;
        bool ok = false;
        api()->profileAPILayer()->getUser([&](bool success, std::optional<KartovaUser>, std::optional<PlatformError>) {
            done = true;
            ok = success;
        });
        EXPECT_TRUE(runUntil([&] { return done; }, kWait));
        EXPECT_TRUE(ok);
        return *Manager::DBGetCurrentUser(false);
    }

    /// Pumps the main queue until the predicate, read on a connection brought up to date, holds.
    bool eventually(const std::function<bool()>& predicate) {
        return runUntil(
            [&] {
                Manager::getLocalDB()->refresh();
                return predicate();
            },
            kWait);
    }

    Json onServer(std::int64_t account, const char* section) {
        return backend->state().user(account)->data.value(section, Json());
    }

    /// A call of another account, straight to the backend.
    httplib::Result callAs(std::int64_t account, const std::string& method, const std::string& path, const Json& body) {
        auto http = test::loopbackClient(backend->baseURL());
        http.set_basic_auth("DEMO_CLIENT", backend->state().issueToken(account));
        httplib::Request request;
        request.method = method;
        request.path = "/api/" + path;
        request.body = body.dump();
        request.set_header("Content-Type", "application/json");
        return http.send(request);
    }

    demo::TestBackend backend;
    std::shared_ptr<TestLayer> layer;
};

TEST_F(UserDataEndToEndTest, SignedInUserLoadsTheProfileAndEverythingElse) {
    const auto account = signIn("ann@example.com", {{"firstName", "Ann"}, {"lastName", "Lee"}});
    int handlerCalls = 0;
    Manager::loadUserData([&](bool, std::optional<PlatformError>) { ++handlerCalls; });
    ASSERT_TRUE(runUntil(
        [&] {
            return !backend->requests("/api/addresses").empty() && !backend->requests("/api/profile/membership").empty() &&
                   !backend->requests("/api/products/rate").empty();
        },
        kWait));
    EXPECT_EQ(handlerCalls, 0);

    const auto user = Manager::DBGetCurrentUser(false);
    ASSERT_TRUE(user);
    EXPECT_EQ(user->userID(), account);
    EXPECT_FALSE(user->anonymous());
    ASSERT_TRUE(user->profile());
    EXPECT_EQ(user->profile()->firstName(), "Ann");
    EXPECT_EQ(user->profile()->email(), "ann@example.com");
    EXPECT_EQ(user->getFullName(), "Ann Lee");
    EXPECT_EQ(Manager::defaultsGetString("userGuid", DataStorageIdentificators::data, false), std::to_string(account));
    EXPECT_FALSE(backend->requests("/api/profile/full").back().header("Authorization").empty());
}

TEST_F(UserDataEndToEndTest, AddressesAreAddedEditedActivatedAndRemoved) {
    const auto account = signIn("ann@example.com");
    loadProfile();
    const auto addresses = api()->addressAPILayer();

    UserAddress home;
    home.set("name", "Home");
    home.set("city", "Haifa");
    home.set("street", "Herzl");
    home.set("house", "12");
    home.set("storeId", "2");
    const auto created = apitest::runAndWait(addresses->create(home));
    ASSERT_EQ(created.values.size(), 1u);
    ASSERT_EQ(created.completed, 1);
    const auto id = created.values[0];
    auto stored = UserAddress::getAddress(id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->uid(), account);
    EXPECT_EQ(stored->city(), "Haifa");
    EXPECT_EQ(stored->isDeliveryAvailable(), true);
    EXPECT_FALSE(stored->needUpdate());

    // The same place again is refused as existing.
    const auto again = apitest::runAndWait(addresses->create(home));
    ASSERT_TRUE(again.error);
    EXPECT_EQ(again.error->status, AddressErrorType::addressExists);

    // A local edit is pending until the server took it.
    stored->writeBlock([&] { stored->set("apartment", "4"); });
    EXPECT_TRUE(stored->needUpdate());
    EXPECT_EQ(runAndWait(addresses->update(*stored)).completed, 1);
    ASSERT_TRUE(eventually([&] { return !UserAddress::getAddress(id)->needUpdate(); }));
    EXPECT_EQ(onServer(account, "addresses")[0].at("apartment"), "4");

    // The list replaces the local addresses and hangs them on the user.
    EXPECT_EQ(runAndWait(addresses->fetchAllAddresses()).completed, 1);
    ASSERT_TRUE(eventually([&] { return Manager::DBGetCurrentUser(false)->addresses().count() == 1; }));

    // Made active: the stored user links the address and its store.
    EXPECT_EQ(runAndWait(api()->profileAPILayer()->updateActiveFields(Json{{"address", id}})).completed, 1);
    ASSERT_TRUE(eventually([&] {
        const auto active = Manager::DBGetCurrentUser(false)->getActiveAddress();
        return active && active->addressId() == id;
    }));
    const auto user = *Manager::DBGetCurrentUser(false);
    EXPECT_EQ(user.getActiveAddress()->storeId(), "2");
    ASSERT_TRUE(user.active());
    EXPECT_EQ(user.active()->address(), id);

    EXPECT_EQ(runAndWait(addresses->removeAddress(id)).completed, 1);
    ASSERT_TRUE(eventually([&] { return !UserAddress::getAddress(id); }));
    EXPECT_EQ(onServer(account, "addresses"), Json::array());
    EXPECT_FALSE(onServer(account, "profile").at("active").contains("address"));
    EXPECT_EQ(runAndWait(addresses->removeAddress(id)).error->code, 404);
}

TEST_F(UserDataEndToEndTest, FavouriteStoreIsConfirmedThenRemoved) {
    const auto account = signIn("ann@example.com");
    const auto user = loadProfile();
    FavoriteStore store;
    store.set("favoriteStoreID", "north/3");
    user.setActive(store);
    ASSERT_TRUE(eventually([&] {
        const auto favorite = Manager::getLocalDB()->object<FavoriteStore>(db::Value(std::string("north/3")));
        return favorite && !favorite->isUpdated();
    }));
    EXPECT_EQ(onServer(account, "profile").at("favoriteStores"), Json::array({"north/3"}));
    ASSERT_TRUE(user.getActiveFavoriteStore());
    EXPECT_EQ(user.getActiveFavoriteStore()->favoriteStoreID(), "north/3");

    user.removeFavoriteStore(store);
    ASSERT_TRUE(eventually([&] { return !Manager::getLocalDB()->object<FavoriteStore>(db::Value(std::string("north/3"))); }));
    EXPECT_EQ(onServer(account, "profile").at("favoriteStores"), Json::array());
    EXPECT_FALSE(user.getActiveFavoriteStore());
}

TEST_F(UserDataEndToEndTest, MembershipIsCreatedMergedAndRemoved) {
    const auto account = signIn("ann@example.com");
    const auto user = loadProfile();
    const auto card = UserMemberShip::Sync(Json{{"cardNumber", "7788"}, {"login", "ann"}, {"has_club_card", true},
                                                {"source_id", 3}},
                                           -1);
    ASSERT_TRUE(card);
    const auto localId = card->uniqLocalID();

    int calls = 0;
    bool ok = false;
    std::optional<std::int64_t> reportedId;
    Manager::serverCreateUserMemberCard(*card, std::string("club-secret"), [&](bool success, std::optional<std::int64_t> id, std::optional<PlatformError>) {
        ++calls;
        ok = success;
        reportedId = id;
    });
    ASSERT_TRUE(runUntil([&] { return calls > 0; }, kWait));
    EXPECT_TRUE(ok);
    EXPECT_EQ(reportedId, localId);
    const auto serverCards = onServer(account, "memberships");
    ASSERT_EQ(serverCards.size(), 1u);
    const auto serverId = serverCards[0].at("uc_membership_id").get<std::int64_t>();
    EXPECT_FALSE(serverCards[0].contains("pass"));

    const auto merged = user.getMemberShipWithID(localId);
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->memberCardID(), serverId);
    EXPECT_EQ(merged->uid(), account);
    EXPECT_TRUE(merged->isMember());
    EXPECT_EQ(merged->points(), 0);

    // A changed account goes to the same card on the server, not to a new one.
    localRealmWriter([&] {
        auto edited = *merged;
        edited.set("login", std::string("ann.levi"));
    });
    bool updated = false;
    Manager::serverUpdateUserMemberCard(*merged, std::string("new-secret"),
                                        [&](bool success, std::optional<PlatformError>) { updated = success; });
    ASSERT_TRUE(runUntil([&] { return updated; }, kWait));
    ASSERT_EQ(onServer(account, "memberships").size(), 1u);
    EXPECT_EQ(onServer(account, "memberships")[0].at("login"), "ann.levi");
    EXPECT_EQ(onServer(account, "memberships")[0].at("uc_membership_id"), serverId);
    EXPECT_EQ(user.getUserMemberships().count(), 1u);
    EXPECT_EQ(merged->login(), "ann.levi");

    // The full fetch finds the card by its server id instead of adding it twice.
    bool fetched = false;
    Manager::serverGetUserMemberCards([&](bool success, std::optional<PlatformError>) { fetched = success; });
    ASSERT_TRUE(runUntil([&] { return fetched; }, kWait));
    EXPECT_EQ(user.getUserMemberships().count(), 1u);

    bool removed = false;
    Manager::remove(*merged, true, [&](bool success, std::optional<PlatformError>) { removed = success; });
    ASSERT_TRUE(runUntil([&] { return removed; }, kWait));
    EXPECT_EQ(onServer(account, "memberships"), Json::array());
    EXPECT_EQ(user.getUserMemberships().count(), 0u);
}

TEST_F(UserDataEndToEndTest, RatingsCommentsAndFavouritesSyncBothWays) {
    const auto account = signIn("ann@example.com");
    const auto other = *backend->state().createUser("bob@example.com", "pw-2");
    ASSERT_EQ(callAs(other, "PUT", "products/p-1/rate", Json{{"rate", 2}})->status, 200);
    const auto user = loadProfile();

    Manager::saveUserRating("p-1", 4, true);
    Manager::setComment("Fresh", "p-2", true);
    Manager::setFavorite(true, "p-3", true);
    // The comment call's answer confirms the comment.
    ASSERT_TRUE(eventually([&] {
        const auto info = Manager::getUserRelatedInfo("p-2");
        return info && info->comment() && !info->comment()->needUpdate();
    }));
    ASSERT_TRUE(runUntil([&] { return !backend->requests("/api/products/p-3/favorite").empty(); }, kWait));
    EXPECT_EQ(onServer(account, "ratings").at("p-2").at("comment"), "Fresh");

    // The download merges the server's values and then sends what is still pending.
    EXPECT_EQ(runAndWait(api()->ratingAPILayer()->getAllRatings()).completed, 1);
    ASSERT_TRUE(eventually([&] {
        const auto rating = Manager::getUserRelatedInfo("p-1")->rating();
        const auto favorite = Manager::getUserRelatedInfo("p-3")->favorite();
        return rating && !rating->needUpdate() && favorite && !favorite->needUpdate();
    }));
    const auto ratings = onServer(account, "ratings");
    EXPECT_EQ(ratings.at("p-1").at("rate"), 4);
    EXPECT_EQ(ratings.at("p-3").at("isFavorite"), true);
    const auto info = Manager::getUserRelatedInfo("p-1");
    EXPECT_EQ(info->id(), UserRelatedInfo::makeId(user.userID(), "p-1"));
    EXPECT_EQ(info->rating()->rate(), 4);
    EXPECT_EQ(Manager::getFavoriteProductsIds(), std::vector<std::string>{"p-3"});

    // One product's answer carries the average of every user's rating.
    EXPECT_EQ(runAndWait(api()->ratingAPILayer()->getRating("p-1")).completed, 1);
    const auto one = backend->requests("/api/products/rate/p-1");
    ASSERT_EQ(one.size(), 1u);
    const auto answer = Json::parse(callAs(account, "GET", "products/rate/p-1", nullptr)->body).at("data");
    EXPECT_DOUBLE_EQ(answer.at("rateAvg").get<double>(), 3.0);
    EXPECT_EQ(answer.at("rateCount"), 2);
    Manager::getLocalDB()->refresh();
    EXPECT_EQ(Manager::getUserRelatedInfo("p-1")->rating()->rate(), 4);
}

TEST_F(UserDataEndToEndTest, CardsComeWithTheProfileAndAreDeleted) {
    const auto account = signIn("ann@example.com");
    loadProfile();
    const auto url = runAndWait(api()->creditCardAPILayer()->validateURL(std::nullopt));
    ASSERT_EQ(url.values.size(), 1u);
    // What the card page's web view does.
    auto web = test::loopbackClient(backend->baseURL());
    ASSERT_EQ(web.Get(url.values[0].substr(backend->baseURL().size()))->status, 200);

    bool done = false;
    api()->profileAPILayer()->getFullProfile({"creditCards"}, [&](bool, std::optional<KartovaUser>, std::optional<PlatformError>) {
        done = true;
    });
    ASSERT_TRUE(runUntil([&] { return done; }, kWait));
    const auto serverCard = onServer(account, "creditCards")[0];
    const auto cardId = serverCard.at("id").get<std::int64_t>();
    ASSERT_EQ(Manager::DBGetCurrentUser(false)->creditCards().count(), 1u);
    const auto latest = UserCreditCard::fetchLatestCreditCard();
    ASSERT_TRUE(latest);
    EXPECT_EQ(latest->id(), cardId);
    EXPECT_EQ(latest->lastDigits(), serverCard.at("lastDigits").get<std::string>());

    EXPECT_EQ(runAndWait(api()->creditCardAPILayer()->deleteCard(cardId)).completed, 1);
    ASSERT_TRUE(eventually([&] { return !Manager::getLocalDB()->object<UserCreditCard>(db::Value(cardId)); }));
    EXPECT_EQ(onServer(account, "creditCards"), Json::array());
}

TEST_F(UserDataEndToEndTest, ContactsThatUseTheAppAreFound) {
    signIn("ann@example.com");
    const auto bob = *backend->state().createUser("bob@example.com", "pw-2");
    backend->state().updateUser(bob, [](demo::DemoUser& account) { account.phone = "+972501234567"; });
    Contact known;
    known.set("phoneNumber", "050-123-4567");  // national form, read with the default region
    Contact stranger;
    stranger.set("phoneNumber", "052-000-0000");
    const auto users = runAndWait(api()->contactsAPILayer()->check({known, stranger}));
    ASSERT_EQ(users.values.size(), 1u);
    ASSERT_EQ(users.values[0].size(), 1u);
    EXPECT_EQ(users.values[0][0].externalUserId, std::to_string(bob));
    EXPECT_EQ(users.values[0][0].mobilePhone, "+972501234567");
}

}  // namespace
}  // namespace kartova::usertest
