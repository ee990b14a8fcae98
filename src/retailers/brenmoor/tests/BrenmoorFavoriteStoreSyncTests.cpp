// The favourite-store synchronisation against the demo backend on loopback: server stores are
// adopted, local removals, additions and the active choice travel to the server, and a settled
// state sends nothing more.
#include "BrenmoorUserTest.hpp"

#include "demobackend/TestBackend.hpp"
#include "foundation/Device.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "net/Request.hpp"
#include "net/TransfersInFlight.hpp"
#include "security/Keychain.hpp"
#include "support/WallTime.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

namespace kartova::brenmoortest {
namespace {

class BrenmoorFavoriteStoreSyncTest : public BrenmoorUserTest {
protected:
    void SetUp() override {
        BrenmoorUserTest::SetUp();
        Constants::setURL_API(backend->apiURL());
        ExtractedLogic::setPlatformID(PlatformId::brenmoor);
        foundation::Device::setIdentifierForVendor("6F9619FF-8B86-D011-B42D-00C04FC964FF");
        account = *backend->state().createUser("noa@example.com", "pw-1");
        Manager::getKeychain().set(backend->state().issueToken(account), "userToken");
        for (const auto* id : {"A", "B", "C", "D", "E"}) catalogStore(id);
    }

    /// The signed-in shopper, stored, with favourites of the given ids and flags.
    BrenmoorUser storeUser(const std::vector<std::tuple<std::string, bool, bool>>& favorites,
                           std::optional<std::string> active = std::nullopt) {
        BrenmoorUser user;
        user.set("userID", account);
        localRealmWriterWithRealm([&](db::Database& database) {
            database.add(user, db::UpdatePolicy::all);
            for (const auto& [id, deleted, isUpdated] : favorites) {
                FavoriteStore store;
                store.set("favoriteStoreID", id);
                store.set("deleted", deleted);
                store.set("isUpdated", isUpdated);
                user.brenmoorUserFavoriteStores().append(store);
                if (active == id) user.setLink("favoriteStore", store);
            }
        });
        return user;
    }

    void setServer(const Json& favorites, const std::string& activeStore) {
        backend->state().updateUser(account, [&](demo::DemoUser& user) {
            user.data["profile"]["favoriteStores"] = favorites;
            user.data["profile"]["active"]["store"] = activeStore;
        });
    }
    Json serverProfile() { return backend->state().user(account)->data.value("profile", Json::object()); }
    /// The server's favourites, sorted (the calls of one synchronisation may arrive in any order).
    std::vector<std::string> serverFavorites() {
        auto ids = serverProfile().value("favoriteStores", Json::array()).get<std::vector<std::string>>();
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    /// Synchronises with what the server holds now, as a parse of its user JSON would.
    void syncWithServer(const BrenmoorUser& user) {
        const auto profile = serverProfile();
        user.syncStores(profile.value("favoriteStores", Json::array()),
                        profile.value("active", Json::object()).value("store", std::string()));
    }

    std::size_t sent(const std::string& method, std::string_view pathPrefix) {
        std::size_t count = 0;
        for (const auto& r : backend->requests()) {
            if (r.method == method && r.path.starts_with(pathPrefix)) ++count;
        }
        return count;
    }
    std::size_t writesSent() {
        return sent("POST", "/api/profile/store") + sent("DELETE", "/api/profile/store") +
               sent("PUT", "/api/profile/appdata");
    }

    bool eventually(const std::function<bool()>& predicate) {
        return runUntil([&] {
            Manager::getLocalDB()->refresh();
            return predicate();
        });
    }

    /// Lets every answer arrive and be handled, with the requests and answers those start, except
    /// the answers the backend holds back on `heldPath`.
    void settle(std::string_view heldPath = {}) {
        const auto counted = [heldPath](const net::Request& request) {
            return heldPath.empty() || !request.url.ends_with(heldPath);
        };
        do {
            ASSERT_TRUE(net::waitUntilNoTransferInFlight(test::wallTime(10), counted));
        } while (drain() > 0);
    }

    demo::TestBackend backend;
    std::int64_t account = 0;
};

/// A store made active on this device and not on the server yet is sent as an addition and a
/// make-active at once; each case holds one answer back while the other arrives, then fails it.
class BrenmoorActiveStoreAnswersTest : public BrenmoorFavoriteStoreSyncTest,
                                       public ::testing::WithParamInterface<const char*> {};

// Its mark stands for both: whichever answers first, it stays until the server confirmed both,
// so a failed one is sent again and the shopper's choice reaches the server.
TEST_P(BrenmoorActiveStoreAnswersTest, TheStoreStaysPendingUntilTheServerConfirmedBoth) {
    const std::string held = GetParam();
    const auto user = storeUser({{"A", false, false}, {"E", false, true}}, "E");
    setServer(Json{"A"}, "A");
    backend->holdAnswers(held);
    syncWithServer(user);
    ASSERT_TRUE(eventually([&] { return backend->requests(held).size() == 1; }));
    settle(held);
    EXPECT_EQ(writesSent(), 2u);
    EXPECT_TRUE(storedFavorite("E")->isUpdated());

    backend->failAnswers(held, 500);
    backend->releaseAnswers();
    settle();
    EXPECT_TRUE(storedFavorite("E")->isUpdated());

    backend->answersRestored();
    syncWithServer(user);
    settle();
    EXPECT_EQ(serverFavorites(), (std::vector<std::string>{"A", "E"}));
    EXPECT_EQ(serverProfile().at("active").at("store"), "E");
    EXPECT_FALSE(storedFavorite("E")->isUpdated());
    EXPECT_EQ(user.getActiveFavoriteStore()->favoriteStoreID(), "E");
}

INSTANTIATE_TEST_SUITE_P(EitherAnswerFirst, BrenmoorActiveStoreAnswersTest,
                         ::testing::Values("/api/profile/store", "/api/profile/appdata"));

TEST_F(BrenmoorFavoriteStoreSyncTest, ServerStoresAreAdoptedOnceWithoutAnyCall) {
    const auto user = storeUser({});
    // "A" twice is one favourite; "Z" is no catalogue store.
    user.syncStores(Json{"A", "B", "A", "Z"}, "");
    EXPECT_EQ(favoriteIds(user), (std::vector<std::string>{"A", "B"}));
    for (const auto* id : {"A", "B"}) {
        EXPECT_FALSE(storedFavorite(id)->isUpdated() || storedFavorite(id)->deleted()) << id;
    }
    EXPECT_FALSE(user.getActiveFavoriteStore());
    drain();
    EXPECT_EQ(writesSent(), 0u);
}

TEST_F(BrenmoorFavoriteStoreSyncTest, LocalChangesReachTheServerAndASettledStateSendsNothing) {
    // C removed locally, D added locally, E made active locally; the server still lists C.
    const auto user = storeUser({{"C", true, true}, {"D", false, true}, {"E", false, true}}, "E");
    setServer(Json{"C", "A"}, "A");
    syncWithServer(user);
    EXPECT_EQ(favoriteIds(user), (std::vector<std::string>{"C", "D", "E", "A"}));  // C until confirmed
    ASSERT_TRUE(eventually([&] {
        return !storedFavorite("C") && !storedFavorite("D")->isUpdated() && !storedFavorite("E")->isUpdated();
    }));
    EXPECT_EQ(favoriteIds(user), (std::vector<std::string>{"D", "E", "A"}));
    EXPECT_EQ(serverFavorites(), (std::vector<std::string>{"A", "D", "E"}));
    // The local choice won over the server's, and the server was told.
    EXPECT_EQ(user.getActiveFavoriteStore()->favoriteStoreID(), "E");
    EXPECT_EQ(serverProfile().at("active").at("store"), "E");
    EXPECT_EQ(sent("PUT", "/api/profile/appdata"), 1u);

    // Once the server agrees, synchronising again sends nothing.
    const auto before = writesSent();
    syncWithServer(user);
    syncWithServer(user);
    drain();
    EXPECT_EQ(writesSent(), before);

    // The server's choice of another favourite is adopted, told back once, then settled.
    setServer(Json{"A", "D", "E"}, "A");
    syncWithServer(user);
    EXPECT_EQ(user.getActiveFavoriteStore()->favoriteStoreID(), "A");
    EXPECT_TRUE(storedFavorite("A")->isUpdated());
    EXPECT_EQ(user.activeField(), "store");
    syncWithServer(user);
    ASSERT_TRUE(eventually([&] { return !storedFavorite("A")->isUpdated(); }));
    EXPECT_EQ(sent("PUT", "/api/profile/appdata"), 2u);
    syncWithServer(user);
    drain();
    EXPECT_EQ(sent("PUT", "/api/profile/appdata"), 2u);
}

TEST_F(BrenmoorFavoriteStoreSyncTest, ANewActiveStoreIsPostedAndItsChoiceSentAtTheNextSync) {
    const auto user = storeUser({{"A", false, false}}, "A");
    setServer(Json{"A"}, "A");
    FavoriteStore picked;
    picked.set("favoriteStoreID", std::string("B"));
    user.setActive(picked);
    EXPECT_EQ(favoriteIds(user), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(user.getActiveFavoriteStore()->favoriteStoreID(), "B");
    ASSERT_TRUE(eventually([&] { return serverFavorites() == std::vector<std::string>{"A", "B"}; }));
    drain();
    // The addition is confirmed, the choice is not yet: the server still has "A" active.
    EXPECT_TRUE(storedFavorite("B")->isUpdated());
    EXPECT_FALSE(storedFavorite("B")->updatedAt()->empty());

    syncWithServer(user);
    ASSERT_TRUE(eventually([&] { return !storedFavorite("B")->isUpdated(); }));
    EXPECT_EQ(serverProfile().at("active").at("store"), "B");
    EXPECT_EQ(user.getActiveFavoriteStore()->favoriteStoreID(), "B");

    // Making the active store active again only refreshes its marks.
    user.setActive(*storedFavorite("B"));
    EXPECT_EQ(favoriteIds(user), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(storedFavorite("B")->isUpdated());
    drain();
    EXPECT_EQ(sent("POST", "/api/profile/store"), 1u);
}

// A failing server leaves every local change pending, to be sent again next time.
TEST_F(BrenmoorUserTest, FailedCallsLeaveTheChangesPending) {
    for (const auto* id : {"C", "D"}) catalogStore(id);
    const auto refused = test::Reply::json(R"({"responseType":"error","message":"refused"})", 400);
    server.on("DELETE", "/api/profile/store/C", refused);
    server.on("POST", "/api/profile/store", refused);
    BrenmoorUser user;
    user.set("userID", std::int64_t{3});
    localRealmWriterWithRealm([&](db::Database& database) {
        database.add(user, db::UpdatePolicy::all);
        for (const auto& [id, deleted] : {std::pair{"C", true}, std::pair{"D", false}}) {
            FavoriteStore store;
            store.set("favoriteStoreID", std::string(id));
            store.set("deleted", deleted);
            store.set("isUpdated", true);
            user.brenmoorUserFavoriteStores().append(store);
        }
    });
    apitest::LogCapture logs;
    user.syncStores(Json::array(), "");
    const auto logged = [&](std::string_view text) {
        const auto lines = logs.lines();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    // Both failures have been handled once they are logged.
    ASSERT_TRUE(runUntil([&] { return logged("serverRemoveFavoriteStoreBy") && logged("Create favorite store"); }));
    drain();
    EXPECT_EQ(favoriteIds(user), (std::vector<std::string>{"C", "D"}));
    EXPECT_TRUE(storedFavorite("C")->deleted());
    EXPECT_TRUE(storedFavorite("D")->isUpdated());
}

}  // namespace
}  // namespace kartova::brenmoortest
