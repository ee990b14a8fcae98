#include "UserTest.hpp"

#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/api/DefaultRatingAPILayer.hpp"
#include "kartova/user/UserRelatedInfo.hpp"

#include <gtest/gtest.h>

namespace kartova::usertest {
namespace {

class UserRelatedInfoTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        user = storeUser(12);
    }

    // Reads what other threads committed.
    static void refresh() { Manager::getLocalDB()->refresh(); }

    static std::optional<Comment> comment(const std::string& productId) {
        const auto info = Manager::getUserRelatedInfo(productId);
        return info ? info->comment() : std::nullopt;
    }
    static std::optional<Rating> rating(const std::string& productId) {
        const auto info = Manager::getUserRelatedInfo(productId);
        return info ? info->rating() : std::nullopt;
    }
    static std::optional<FavoriteProduct> favorite(const std::string& productId) {
        const auto info = Manager::getUserRelatedInfo(productId);
        return info ? info->favorite() : std::nullopt;
    }

    std::vector<Json> bulkBodies() const {
        std::vector<Json> bodies;
        for (const auto& r : requestsTo("/api/products/multi/rate")) bodies.push_back(Json::parse(r.body));
        return bodies;
    }

    std::optional<KartovaUser> user;
};

TEST_F(UserRelatedInfoTest, RatingAProductMakesOneHubAndOneRatingAndReusesThem) {
    Manager::saveUserRating("345", 4, true);
    const auto info = Manager::getUserRelatedInfo("345");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->id(), "12-345");
    ASSERT_TRUE(info->rating());
    EXPECT_EQ(info->rating()->rate(), 4);
    EXPECT_TRUE(info->rating()->needUpdate());
    EXPECT_EQ(user->userRelatedInfo().count(), 1u);

    Manager::saveUserRating("345", 2, false);
    EXPECT_EQ(rating("345")->rate(), 2);
    EXPECT_FALSE(rating("345")->needUpdate());
    EXPECT_EQ(Manager::getLocalDB()->objects<Rating>().count(), 1u);
    EXPECT_EQ(Manager::getLocalDB()->objects<UserRelatedInfo>().count(), 1u);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(UserRelatedInfoTest, ANextUserOfTheDeviceNeverSeesTheFormerUsersRating) {
    Manager::saveUserRating("345", 5, true);
    localRealmWriterWithRealm([&](db::Database& database) { database.remove(*user); });
    storeUser(13);
    EXPECT_FALSE(Manager::getUserRelatedInfo("345"));
    Manager::saveUserRating("345", 1, true);
    EXPECT_EQ(rating("345")->rate(), 1);
    const auto former = Manager::getLocalDB()->object<Rating>(db::Value(std::string("12-345")));
    ASSERT_TRUE(former);
    EXPECT_EQ(former->rate(), 5);
}

TEST_F(UserRelatedInfoTest, AStoredRecordMissingFromTheListIsFoundAndListed) {
    localRealmWriterWithRealm([&](db::Database& database) {
        database.create("UserRelatedInfo", Json{{"id", "12-9"}, {"productId", "9"}}, db::UpdatePolicy::all);
    });
    EXPECT_TRUE(user->userRelatedInfo().isEmpty());
    EXPECT_TRUE(Manager::getUserRelatedInfo("9"));
    EXPECT_EQ(user->userRelatedInfo().count(), 1u);
    EXPECT_FALSE(Manager::getUserRelatedInfo("10"));
    EXPECT_EQ(Manager::getLocalDB()->objects<UserRelatedInfo>().count(), 1u);
}

TEST_F(UserRelatedInfoTest, FavouritesListOnlyMarkedProducts) {
    Manager::setFavorite(true, "1", false);
    Manager::setFavorite(true, "2", false);
    Manager::setFavorite(false, "2", false);
    EXPECT_EQ(Manager::getFavoriteProductsIds(), std::vector<std::string>{"1"});
    EXPECT_TRUE(favorite("2"));
    EXPECT_TRUE(favorite("2")->needUpdate());
}

TEST_F(UserRelatedInfoTest, ACommentIsPendingUntilItsRequestSucceeds) {
    test::Reply slow = ok();
    slow.delay = 0.3;
    server.on("POST", "/api/products/7/comment", slow);
    Manager::setComment("tasty", "7", true);
    EXPECT_TRUE(comment("7")->needUpdate());
    EXPECT_EQ(comment("7")->text(), "tasty");
    ASSERT_TRUE(runUntil([&] { return !comment("7")->needUpdate(); }));
    const auto posts = requestsTo("/api/products/7/comment");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(Json::parse(posts[0].body), (Json{{"comment", "tasty"}}));
}

TEST_F(UserRelatedInfoTest, DeletingACommentSendsTheEmptyText) {
    Manager::deleteComment("7");
    runUntil([] { return false; }, 0.2);
    EXPECT_TRUE(server.requests().empty());

    Manager::setComment("tasty", "7", false);
    server.on("POST", "/api/products/7/comment", test::Reply::json("{}", 500));
    Manager::deleteComment("7");
    EXPECT_EQ(comment("7")->text(), "");
    ASSERT_TRUE(server.waitForCount("/api/products/7/comment", 1, 30));
    EXPECT_EQ(Json::parse(server.requests()[0].body), (Json{{"comment", ""}}));
    runUntil([] { return false; }, 0.2);
    EXPECT_TRUE(comment("7")->needUpdate());
}

TEST_F(UserRelatedInfoTest, ServerDataNeverReplacesAPendingValueWhichIsSentNext) {
    server.on("PUT", "/api/products/multi/rate", ok());
    Manager::setFavorite(false, "1", false);
    Manager::saveUserRating("1", 2, true);
    UserRelatedInfoManager::sync(Json{
        {"1", {{"rate", 4}, {"rateAvg", 3.5}, {"rateCount", 8}, {"isFavorite", 1}, {"comment", "from server"}}},
        {"2", {{"rateAvg", 1}}},
        {"3", "not an object"},
    });
    EXPECT_FALSE(favorite("1")->isFavorite());
    EXPECT_EQ(rating("1")->rate(), 2);
    EXPECT_EQ(comment("1")->text(), "from server");
    EXPECT_FALSE(comment("1")->needUpdate());
    // Without a server rating the product holds a confirmed "no rating".
    EXPECT_EQ(rating("2")->rate(), -1);
    EXPECT_FALSE(rating("2")->needUpdate());
    EXPECT_FALSE(favorite("2")->isFavorite());
    EXPECT_FALSE(Manager::getUserRelatedInfo("3"));

    ASSERT_TRUE(server.waitForCount("/api/products/multi/rate", 1, 30));
    const auto bodies = bulkBodies();
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0], (Json{{"rates", {{"1", {{"comment", "from server"}, {"rate", 2}, {"isFavorite", false}}}}}}));
}

TEST_F(UserRelatedInfoTest, NoRatingIsNeverUploadedAsMinusOne) {
    server.on("PUT", "/api/products/multi/rate", ok());
    UserRelatedInfoManager::sync(Json{{"5", Json::object()}});
    Manager::setComment("nice", "5", false);
    UserRelatedInfoManager::sendLocalDataToServer();
    ASSERT_TRUE(server.waitForCount("/api/products/multi/rate", 1, 30));
    EXPECT_EQ(bulkBodies()[0], (Json{{"rates", {{"5", {{"comment", "nice"}, {"isFavorite", false}}}}}}));
}

TEST_F(UserRelatedInfoTest, NothingPendingSendsNothingAndAnAcceptedUploadConfirmsEverything) {
    server.on("PUT", "/api/products/multi/rate", ok());
    UserRelatedInfoManager::sync(Json::object());
    runUntil([] { return false; }, 0.2);
    EXPECT_TRUE(server.requests().empty());

    Manager::setComment("good", "8", false);
    Manager::saveUserRating("8", 3, true);
    Manager::setFavorite(true, "8", false);
    UserRelatedInfoManager::sendLocalDataToServer();
    ASSERT_TRUE(runUntil([&] {
        refresh();
        return !comment("8")->needUpdate() && !rating("8")->needUpdate() && !favorite("8")->needUpdate();
    }));
    EXPECT_EQ(bulkBodies().size(), 1u);
    EXPECT_EQ(bulkBodies()[0]["rates"].size(), 1u);
}

TEST_F(UserRelatedInfoTest, AnEditMadeWhileTheBulkUploadRunsStaysPending) {
    test::Reply slow = ok();
    slow.delay = 0.5;
    server.on("PUT", "/api/products/multi/rate", slow);
    Manager::setComment("first", "8", false);
    Manager::saveUserRating("8", 3, true);
    UserRelatedInfoManager::sendLocalDataToServer();
    ASSERT_TRUE(server.waitForCount("/api/products/multi/rate", 1, 30));
    Manager::setComment("second", "8", false);  // while the upload is on its way
    ASSERT_TRUE(runUntil([&] {
        refresh();
        return !rating("8")->needUpdate();
    }));
    refresh();
    EXPECT_EQ(comment("8")->text(), "second");
    EXPECT_TRUE(comment("8")->needUpdate());
}

// --- The rating API layer ---------------------------------------------------------------------------

TEST_F(UserRelatedInfoTest, TheRatingLayerSendsEachCallAsItsRequest) {
    struct Case {
        DefaultRatingRequests request;
        const char* method;
        const char* path;
        Json body;
        bool cacheable = false;  // only reads may come from the cache
    };
    const Case cases[] = {
        {DefaultRatingRequests::getAllRatings(), "GET", "products/rate", nullptr, true},
        {DefaultRatingRequests::getRating("p 1"), "GET", "products/rate/p%201", nullptr, true},
        {DefaultRatingRequests::updateRating(4, "p1"), "PUT", "products/p1/rate", Json{{"rate", 4}}},
        {DefaultRatingRequests::updateComment(std::nullopt, "p1"), "POST", "products/p1/comment", Json{{"comment", ""}}},
        {DefaultRatingRequests::favor("p1"), "GET", "products/p1/favorite", nullptr},
        {DefaultRatingRequests::disfavor("p1"), "DELETE", "products/p1/favorite", nullptr},
        {DefaultRatingRequests::multiUpdate(Json{{"rates", Json::object()}}), "PUT", "products/multi/rate",
         Json{{"rates", Json::object()}}},
    };
    for (const auto& c : cases) {
        const auto request = c.request.asURLRequest();
        EXPECT_EQ(net::toString(request.method), c.method) << c.path;
        EXPECT_EQ(request.cachePolicy == net::CachePolicy::useProtocolCachePolicy, c.cacheable) << c.path;
        EXPECT_EQ(request.url, Constants::URL_API() + c.path);
        EXPECT_EQ(request.timeout, 60);
        if (c.body.is_null()) {
            EXPECT_TRUE(request.body.empty()) << c.path;
        } else {
            EXPECT_EQ(Json::parse(request.body), c.body) << c.path;
        }
    }
    EXPECT_EQ(DefaultRatingAPILayer::uniqueRatingToMultiStructure(Json{{"rate", 1}}).begin().key(), "-1");
    EXPECT_EQ(DefaultRatingAPILayer::uniqueRatingToMultiStructure(Json{{"objectId", 5}}).begin().key(), "-1");
    EXPECT_EQ(DefaultRatingAPILayer::uniqueRatingToMultiStructure(Json{{"objectId", "p9"}}).begin().key(), "p9");
}

TEST_F(UserRelatedInfoTest, ARepeatedFavouriteReachesTheServerEvenWhenItSendsCacheHeaders) {
    auto cached = ok();
    cached.headers = {{"Cache-Control", "max-age=600"}};
    server.on("GET", "/api/products/p1/favorite", cached);
    const auto layer = CustomizationLayer::current()->apiCustomizationLayer()->ratingAPILayer();
    for (int round = 1; round <= 2; ++round) {
        bool completed = false;
        layer->favor("p1").startWithCompleted([&] { completed = true; });
        ASSERT_TRUE(runUntil([&] { return completed; })) << round;
    }
    EXPECT_EQ(server.count("/api/products/p1/favorite"), 2u);
}

TEST_F(UserRelatedInfoTest, DownloadedRatingsAreMergedAndFailuresTouchNothing) {
    server.on("GET", "/api/products/rate", ok(Json{{"p1", {{"rate", 3}}}}));
    server.on("GET", "/api/products/rate/p2", test::Reply::json(R"({"message":"down"})", 500));
    const auto layer = CustomizationLayer::current()->apiCustomizationLayer()->ratingAPILayer();
    ASSERT_TRUE(layer);

    struct Result {
        std::mutex mutex;
        std::optional<KovaError> error;
        bool completed = false;
        int values = 0;
    };
    const auto run = [](const rx::SignalProducer<rx::Unit, KovaError>& producer) {
        auto result = std::make_shared<Result>();
        producer.start(rx::Observer<rx::Unit, KovaError>([result](const rx::Event<rx::Unit, KovaError>& event) {
            std::lock_guard lock(result->mutex);
            if (event.isValue()) ++result->values;
            if (event.isFailed()) result->error = event.error();
            if (event.isCompleted()) result->completed = true;
        }));
        return result;
    };
    const auto all = run(layer->getAllRatings());
    ASSERT_TRUE(runUntil([&] {
        std::lock_guard lock(all->mutex);
        return all->completed || all->error;
    }));
    refresh();
    EXPECT_TRUE(all->completed);
    EXPECT_EQ(all->values, 0);
    EXPECT_EQ(rating("p1")->rate(), 3);

    const auto one = run(layer->getRating("p2"));
    ASSERT_TRUE(runUntil([&] {
        std::lock_guard lock(one->mutex);
        return one->completed || one->error;
    }));
    ASSERT_TRUE(one->error);
    EXPECT_EQ(one->error->code, 500);
    EXPECT_FALSE(Manager::getUserRelatedInfo("p2"));
}

}  // namespace
}  // namespace kartova::usertest
