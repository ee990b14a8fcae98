#pragma once

#include "retailers/brenmoor/user/BrenmoorUser.hpp"
#include "retailers/brenmoor/user/BrenmoorUserRules.hpp"

#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/analytics/tests/AnalyticsTestSupport.hpp"
#include "kartova/storage/tests/CatalogTest.hpp"
#include "kartova/user/tests/UserTest.hpp"

#include "kartova/common/Constants.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/user/FavoriteStore.hpp"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace kartova::brenmoortest {

/// A data layer whose user type is the Brenmoor user, with its rules.
class BrenmoorTestDataLayer : public usertest::TestDataLayer {
public:
    const db::ObjectSchema& getUserType() const override { return BrenmoorUser::schema(); }
    std::shared_ptr<const KartovaUserRules> userRules() const override { return BrenmoorUserRules::shared(); }
};

class BrenmoorTestLayer : public apitest::TestCustomizationLayer {
public:
    BrenmoorTestLayer() {
        data = std::make_shared<BrenmoorTestDataLayer>();
        dataCustomizationLayer_ = data;
    }
    std::shared_ptr<BrenmoorTestDataLayer> data;
};

/// A fresh catalogue and user database per test, the Brenmoor user type, a loopback server at
/// "<server>/api/" and a receiver of the analytics user properties.
class BrenmoorUserTest : public test::CatalogTest {
protected:
    void SetUp() override {
        CatalogTest::SetUp();
        layer = std::make_shared<BrenmoorTestLayer>();
        CustomizationLayer::set(layer);
        Constants::setURL_API(server.url("/api/"));
        analytics = std::make_shared<analyticstest::RecordingDelegate>();
        KovaEventManager::current()->setDelegate(analytics);
    }

    bool runUntil(const std::function<bool()>& predicate, dispatch::TimeInterval wallTimeout = 30) {
        return KartovaTest::runUntil(predicate, wallTimeout);
    }

    static test::Reply ok(const Json& data = Json::object()) {
        return test::Reply::json(Json{{"responseType", "success"}, {"data", data}}.dump());
    }

    /// A catalogue store.
    void catalogStore(const std::string& id) { create("Store", {{"storeId", id}, {"storeName", "Store " + id}}); }

    /// The stored current user as a Brenmoor user.
    static std::optional<BrenmoorUser> storedUser() {
        if (const auto database = Manager::getLocalDB()) database->refresh();
        return BrenmoorUser::from(Manager::DBGetCurrentUser(false));
    }

    static std::optional<FavoriteStore> storedFavorite(const std::string& id) {
        return Manager::getLocalDB()->object<FavoriteStore>(db::Value(id));
    }

    /// The ids of the user's favourites, in list order.
    static std::vector<std::string> favoriteIds(const BrenmoorUser& user) {
        std::vector<std::string> ids;
        for (const auto& store : user.getFavoriteStores()) ids.push_back(store.favoriteStoreID());
        return ids;
    }

    std::size_t requestCount(const std::string& method, const std::string& path) const {
        std::size_t count = 0;
        for (const auto& r : server.requests()) {
            if (r.method == method && r.path == path) ++count;
        }
        return count;
    }

    /// The user-property lines the analytics receiver got.
    std::vector<std::string> userProperties() const {
        std::vector<std::string> lines;
        for (const auto& line : analytics->calls()) {
            if (line.starts_with("property ")) lines.push_back(line);
        }
        return lines;
    }

    test::LoopbackServer server;
    std::shared_ptr<BrenmoorTestLayer> layer;
    std::shared_ptr<analyticstest::RecordingDelegate> analytics;
};

}  // namespace kartova::brenmoortest
