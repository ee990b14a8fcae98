#pragma once

#include "demobackend/OrderHistoryFixtures.hpp"
#include "foundation/Log.hpp"
#include "kartova/carts/DefaultOrdersAPILayer.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/customization/KartovaService.hpp"
#include "kartova/home/tests/HomeScreenTest.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/user/UserAddress.hpp"
#include "objectdb/Database.hpp"
#include "retailers/brenmoor/customization/BrenmoorCustomizationLayer.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/WindowRoot.hpp"
#include "kartova/elements/tests/WindowShell.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace kartova::test {

/// The home page as the Brenmoor variant runs it: the variant's customization layer (its home,
/// profile and event layers), the strip events its event manager sends recorded, the SDK's log
/// read, the shopper written to the user database by the test.
class BrenmoorHomeTest : public HomeScreenTest {
protected:
    void SetUp() override {
        // The variant's layer before anything asks for the event manager: the SDK keeps the first.
        BrenmoorScreenTest::SetUp();
        layer = std::make_shared<BrenmoorCustomizationLayer>();
        CustomizationLayer::set(layer);
        events = std::make_shared<analyticstest::RecordingDelegate>();
        KovaEventManager::current()->setDelegate(events);
        catalogueReady(true);
        setAppDelegate(std::make_shared<WindowShell>(windowPtr()));
        foundation::setLogSink([this](foundation::LogLevel, std::string_view line) { logged.emplace_back(line); });
    }
    void TearDown() override {
        foundation::setLogSink(nullptr);
        setAppDelegate(nullptr);
        KartovaService::main().setPushDelegate(nullptr);
        HomeScreenTest::TearDown();
    }

    /// The current user: signed in with a profile (a first name, a picture address) or anonymous.
    void storeShopper(bool anonymous, std::optional<std::string> firstName = "Noa",
                      std::optional<std::string> avatar = std::nullopt) {
        Json profile{{"externalId", "e-7"}, {"lastName", "Levi"}};
        if (firstName) profile["firstName"] = *firstName;
        if (avatar) profile["avatar"] = *avatar;
        Json user{{"userID", 7}, {"anonymous", anonymous}, {"active", Json::object()}, {"profile", profile}};
        localRealmWriterWithRealm([&](db::Database& database) { database.create("KartovaUser", user, db::UpdatePolicy::all); });
    }

    /// A saved address made the user's active one, with the delivery answer the check gave.
    void storeActiveAddress(std::optional<bool> deliveryAvailable) {
        localRealmWriterWithRealm([&](db::Database& database) {
            auto user = *Manager::DBGetCurrentUser(false, &database);
            Json address{{"addressId", 31}, {"name", "Home"}, {"city", "Haifa"}, {"street", "Herzl"}, {"house", "12"}};
            if (deliveryAvailable) address["isDeliveryAvailable"] = *deliveryAvailable;
            user.addresses().append(UserAddress(database.create("UserAddress", address, db::UpdatePolicy::all)));
            database.create("KartovaUser", Json{{"userID", user.userID()}, {"active", {{"address", 31}}}},
                            db::UpdatePolicy::modified);
        });
    }

    /// The first `count` orders of the demo history, stored as the history answer stores them.
    void storeOrders(std::size_t count) {
        const auto history = demo::sampleOrderHistory({"100001", "100002", "100003"}, 7, 1766000000);
        std::vector<Json> orders(history.begin(), history.begin() + static_cast<long>(count));
        DefaultOrdersAPILayer::saveOrders(orders).start();
        drain();
    }

    /// The "strip_click" events the Brenmoor event manager sent, in order.
    std::vector<Json> stripClicks() const {
        std::vector<Json> found;
        const std::string prefix = "named strip_click ";
        for (const auto& line : events->calls()) {
            if (line.starts_with(prefix)) found.push_back(Json::parse(line.substr(prefix.size())));
        }
        return found;
    }

    bool loggedLine(std::string_view text) const {
        for (const auto& line : logged) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }

    std::shared_ptr<BrenmoorCustomizationLayer> layer;
    std::vector<std::string> logged;
};

}  // namespace kartova::test
