#pragma once

#include "kartova/api/tests/ApiTestSupport.hpp"
#include "kartova/storage/tests/StorageTest.hpp"

#include "kartova/customization/DefaultDataCustomizationLayer.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/KartovaUserRules.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "security/Keychain.hpp"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>

namespace kartova::usertest {

/// The default data layer, or one that answers like a retailer's (anonymous users flagged), or
/// one without a user database.
class TestDataLayer : public DefaultDataCustomizationLayer {
public:
    bool anonymousByDefault = false;
    bool noDatabase = false;
    /// Rules of a retailer's user type, when set.
    std::shared_ptr<const KartovaUserRules> rules;
    bool defaultValueForAnonimus() const override { return anonymousByDefault; }
    std::shared_ptr<const KartovaUserRules> userRules() const override {
        return rules ? rules : DefaultDataCustomizationLayer::userRules();
    }
    std::optional<db::Configuration> getRealmConfig(bool reconfig) override {
        if (noDatabase) return std::nullopt;
        return DefaultDataCustomizationLayer::getRealmConfig(reconfig);
    }
};

class TestLayer : public apitest::TestCustomizationLayer {
public:
    TestLayer() {
        data = std::make_shared<TestDataLayer>();
        dataCustomizationLayer_ = data;
    }
    std::shared_ptr<TestDataLayer> data;
};

/// A backend at "<server>/api/", the settings lists and a fresh user database per test.
class UserTest : public test::StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        layer = std::make_shared<TestLayer>();
        CustomizationLayer::set(layer);
        Constants::setURL_API(server.url("/api/"));
    }

    /// Waits generously: the answers come from real sockets on a busy machine.
    bool runUntil(const std::function<bool()>& predicate, dispatch::TimeInterval wallTimeout = 30) {
        return KartovaTest::runUntil(predicate, wallTimeout);
    }

    /// The envelope of a good answer.
    static test::Reply ok(const Json& data = Json::object()) {
        return test::Reply::json(Json{{"responseType", "success"}, {"data", data}}.dump());
    }

    /// A signed-in user with a profile, stored.
    KartovaUser storeUser(std::int64_t id = 7, Json fields = Json::object()) {
        fields["userID"] = id;
        if (!fields.contains("profile")) fields["profile"] = {{"externalId", "e-" + std::to_string(id)}, {"firstName", "Dana"}};
        if (!fields.contains("active")) fields["active"] = Json::object();
        std::optional<KartovaUser> user;
        localRealmWriterWithRealm([&](db::Database& database) {
            user = KartovaUser(database.create("KartovaUser", fields, db::UpdatePolicy::all));
        });
        return *user;
    }

    std::vector<test::RecordedRequest> requestsTo(const std::string& path) const {
        std::vector<test::RecordedRequest> found;
        for (const auto& r : server.requests()) {
            if (r.path == path) found.push_back(r);
        }
        return found;
    }

    test::LoopbackServer server;
    std::shared_ptr<TestLayer> layer;
};

}  // namespace kartova::usertest
