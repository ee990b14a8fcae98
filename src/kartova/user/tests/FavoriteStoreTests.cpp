#include "UserTest.hpp"

#include "foundation/Date.hpp"
#include "kartova/user/FavoriteStore.hpp"

#include <gtest/gtest.h>

namespace kartova::usertest {
namespace {

class FavoriteStoreTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        user = storeUser();
    }

    static FavoriteStore newStore(const std::string& id) {
        FavoriteStore store;
        store.set("favoriteStoreID", id);
        return store;
    }

    std::optional<KartovaUser> user;
};

TEST_F(FavoriteStoreTest, ANewActiveStoreIsAddedOnTheServerAndConfirmed) {
    server.on("POST", "/api/profile/store", ok());
    const auto store = newStore("s1");
    user->setActive(store);
    EXPECT_EQ(user->getFavoriteStores().count(), 1u);
    ASSERT_TRUE(user->getActiveFavoriteStore());
    EXPECT_EQ(user->getActiveFavoriteStore()->favoriteStoreID(), "s1");
    EXPECT_TRUE(store.isUpdated());
    // The change's stamp is ISO 8601 with milliseconds, whatever the device's language and zone.
    ASSERT_TRUE(store.updatedAt());
    const auto stamp = foundation::parseISO8601(*store.updatedAt());
    ASSERT_TRUE(stamp) << *store.updatedAt();
    EXPECT_NEAR(stamp->secondsSince1970, foundation::Date::now().secondsSince1970, 60);
    EXPECT_NE(store.updatedAt()->find('.'), std::string::npos) << *store.updatedAt();

    ASSERT_TRUE(runUntil([&] { return !store.isUpdated(); }));
    const auto posts = requestsTo("/api/profile/store");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(Json::parse(posts[0].body), (Json{{"store_id", "s1"}}));
}

TEST_F(FavoriteStoreTest, ActivatingAStoreThatIsAlreadyAFavouriteSendsNothing) {
    server.on("POST", "/api/profile/store", ok());
    const auto store = newStore("s1");
    user->setActive(store);
    ASSERT_TRUE(runUntil([&] { return !store.isUpdated(); }));
    user->setActive(store);
    runUntil([] { return false; }, 0.2);
    EXPECT_EQ(server.count("/api/profile/store"), 1u);
    EXPECT_TRUE(store.isUpdated());
    EXPECT_EQ(user->getFavoriteStores().count(), 1u);
}

TEST_F(FavoriteStoreTest, AnAddConfirmedAfterAnotherActivationLeavesTheStorePending) {
    test::Reply slow = ok();
    slow.delay = 0.4;
    server.on("POST", "/api/profile/store", slow);
    const auto store = newStore("s1");
    user->setActive(store);
    user->setActive(store);  // a second local change while the add runs
    ASSERT_TRUE(server.waitForCount("/api/profile/store", 1, 30));
    runUntil([] { return false; }, 1.0);
    EXPECT_TRUE(store.isUpdated());
}

TEST_F(FavoriteStoreTest, ARefusedRemovalStaysFlaggedAndIsSentAgainLater) {
    server.on("POST", "/api/profile/store", ok());
    const auto store = newStore("s1");
    user->setActive(store);
    ASSERT_TRUE(runUntil([&] { return !store.isUpdated(); }));

    server.onSequence("DELETE", "/api/profile/store/s1", {test::Reply::json("{}", 404), ok()});
    test::LogLines log;
    user->removeFavoriteStore(newStore("s1"));
    ASSERT_TRUE(server.waitForCount("/api/profile/store/s1", 1, 30));
    runUntil([] { return false; }, 0.3);
    EXPECT_TRUE(store.deleted());
    EXPECT_TRUE(store.isUpdated());
    EXPECT_FALSE(user->getActiveFavoriteStore());
    EXPECT_TRUE(KartovaUser::getFavoriteStore("s1"));
    bool logged = false;
    for (const auto& line : log.lines()) logged |= line.find("serverRemoveFavoriteStoreBy") != std::string::npos;
    EXPECT_TRUE(logged);

    Manager::retryPendingFavoriteStoreRemovals();
    ASSERT_TRUE(runUntil([&] { return user->getFavoriteStores().isEmpty(); }));
    EXPECT_FALSE(user->favoriteStore());
}

TEST_F(FavoriteStoreTest, RemovingAStoreThatIsNoFavouriteSendsNothing) {
    user->removeFavoriteStore(newStore("nope"));
    runUntil([] { return false; }, 0.2);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(FavoriteStoreTest, TheStoreIdIsOnePathSegmentOfTheRemoval) {
    server.on("POST", "/api/profile/store", ok());
    server.on("DELETE", "/api/profile/store/a/b?c", ok());
    const auto store = newStore("a/b?c");
    user->setActive(store);
    ASSERT_TRUE(runUntil([&] { return !store.isUpdated(); }));
    user->removeFavoriteStore(store);
    ASSERT_TRUE(runUntil([&] { return server.requests().size() == 2; }));
    const auto removal = server.requests()[1];
    EXPECT_EQ(removal.method, "DELETE");
    EXPECT_EQ(removal.target, "/api/profile/store/a%2Fb%3Fc");
}

TEST_F(FavoriteStoreTest, ARemovalConfirmedAfterTheStoreWasChosenAgainKeepsIt) {
    server.on("POST", "/api/profile/store", ok());
    const auto store = newStore("s1");
    user->setActive(store);
    ASSERT_TRUE(runUntil([&] { return !store.isUpdated(); }));
    test::Reply slow = ok();
    slow.delay = 0.4;
    server.on("DELETE", "/api/profile/store/s1", slow);
    user->removeFavoriteStore(store);
    user->setActive(store);
    ASSERT_TRUE(server.waitForCount("/api/profile/store/s1", 1, 30));
    runUntil([] { return false; }, 1.0);
    EXPECT_FALSE(store.isInvalidated());
    EXPECT_FALSE(store.deleted());
    EXPECT_TRUE(user->getActiveFavoriteStore());
}

TEST_F(FavoriteStoreTest, FavouriteContentsKeepDuplicatesAndRemoveOneAtATime) {
    user->addContentFavorite(5);
    user->addContentFavorite(5);
    user->removeContentFavorite(5);
    EXPECT_TRUE(KartovaUser::isFavorite(5));
    EXPECT_EQ(KartovaUser::getFavoriteContent(5), 5);
    user->removeContentFavorite(5);
    EXPECT_FALSE(KartovaUser::isFavorite(5));
    user->removeContentFavorite(5);
    EXPECT_TRUE(user->kartovaUserFavoriteContent().isEmpty());
}

}  // namespace
}  // namespace kartova::usertest
