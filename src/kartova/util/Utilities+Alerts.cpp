#include "kartova/util/PermissionSettings.hpp"
#include "kartova/util/Utilities.hpp"

#include "location/Location.hpp"
#include "media/Authorization.hpp"
#include "ui/app/Application.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/AlertController.hpp"

namespace kartova {
namespace {

// The SDK's window is the application's key window until the host facade owns one.
std::shared_ptr<ui::ViewController> rootController() {
    auto* window = ui::Application::shared().keyWindow();
    if (!window) return nullptr;
    return std::dynamic_pointer_cast<ui::ViewController>(window->rootViewController());
}

const char* stateText(media::AuthorizationStatus status) {
    switch (status) {
        case media::AuthorizationStatus::notDetermined: return "notDetermined";
        case media::AuthorizationStatus::restricted: return "restricted";
        case media::AuthorizationStatus::denied: return "denied";
        case media::AuthorizationStatus::authorized: return "authorized";
        case media::AuthorizationStatus::limited: return "limited";
    }
    return "";
}

void logAndOpenUnlessAuthorized(const char* prefix, media::AuthorizationStatus status) {
    Utilities::print(std::string(prefix) + stateText(status));
    if (status != media::AuthorizationStatus::authorized) Utilities::openSettings("");
}

}  // namespace

void Utilities::showAlert(std::shared_ptr<ui::AlertController> alertController, std::function<void()> completion) {
    auto root = rootController();
    if (!root || !alertController) {
        print("Can't show alert, ViewController not exist");
        return;
    }
    root->present(std::move(alertController), true, std::move(completion));
}

void Utilities::openSettings(std::string_view /*path*/) {
    ui::Application::shared().openURL(ui::Application::openSettingsURLString, [](bool) {});
}

void openSettingsForCameraPerm() {
    logAndOpenUnlessAuthorized("Video capture: ", media::CaptureDevice::authorizationStatus(media::MediaType::video));
}

void openSettingsForPhotosPerm() {
    logAndOpenUnlessAuthorized("Photos library: ", media::PhotoLibrary::authorizationStatus());
}

void openSettingsForLocationPerm() {
    using Status = location::AuthorizationStatus;
    const auto status = location::LocationManager::authorizationStatus();
    const char* text = "";
    switch (status) {
        case Status::notDetermined: text = "notDetermined"; break;
        case Status::restricted: text = "restricted"; break;
        case Status::denied: text = "denied"; break;
        case Status::authorizedAlways: text = "authorizedAlways"; break;
        case Status::authorizedWhenInUse: text = "authorizedWhenInUse"; break;
    }
    Utilities::print(std::string("location status: ") + text);
    if (status != Status::authorizedAlways && status != Status::authorizedWhenInUse) Utilities::openSettings("");
}

}  // namespace kartova
