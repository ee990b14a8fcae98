#include "kartova/config/ManagerRelogin.hpp"

#include "kartova/config/PlatformGetters.hpp"
#include "kartova/config/PlatformHooks.hpp"
#include "kartova/config/ServerErrorHooks.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "kartova/util/Utilities.hpp"
#include "net/Session.hpp"
#include "security/Keychain.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/AlertController.hpp"

#include <nlohmann/json.hpp>

#include <string>

namespace kartova::Manager {
namespace {

constexpr std::string_view kNoValue = "-999";

std::string presence(bool present) { return std::string(present ? kStoredValueMask : kNoValue); }

}  // namespace

std::shared_ptr<ui::AlertController> showAlertWithRelogin() {
    auto alert = ui::AlertController::make(PlatformHooks::localizedString(kReloginTitleKeyPath),
                                           PlatformHooks::localizedString(kReloginMessageKeyPath),
                                           ui::AlertController::Style::alert);
    // Requests in flight are cancelled only once the shopper has agreed to sign in again.
    alert->addAction(ui::AlertAction::make(std::string(kReloginActionTitle), ui::AlertAction::Style::cancel,
                                           [](ui::AlertAction&) {
                                               net::Session::shared().cancelAllTasks();
                                               ServerErrorHooks::signOut();
                                           }));
    const auto window = ServerErrorHooks::window();
    auto root = window ? std::dynamic_pointer_cast<ui::ViewController>(window->rootViewController()) : nullptr;
    if (root) root->present(alert, true);
    return alert;
}

Json loginCrashRecord() {
    auto& keychain = getKeychain();
    const auto additionalKey = ServerErrorHooks::additionalToken().tokenKey;
    const Json inner = {
        {"pushToken", presence(!ServerErrorHooks::pushToken().empty())},
        {"udid", presence(!Utilities::getDeviceID().empty())},
        {"userID", ServerErrorHooks::currentUserId()},
        {"kv_token", presence(keychain.get("userToken").has_value())},
        {"secretCode", presence(keychain.get(additionalKey).has_value())},
    };
    return Json{
        {"app_id", PlatformApplicationId()},
        {"event_type", "666"},
        {"context_type", "1"},
        {"context_id", 0},
        {"action_type", 0},
        {"product_id", "-999"},
        {"stay_time", 0},
        {"text", inner.dump()},
    };
}

void sendLoginCrashEvent() { Utilities::print("Login crash event: " + loginCrashRecord().dump()); }

}  // namespace kartova::Manager
