#include "kartova/storage/catalog/Store.hpp"

#include "kartova/storage/NavigationApp.hpp"
#include "kartova/storage/URLText.hpp"

#include "ui/app/Application.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/AlertController.hpp"

#include <cctype>
#include <cmath>

namespace kartova {

void Store::makeACall() const {
    std::string digits;
    for (char c : storePhone()) {
        if (std::isalnum(static_cast<unsigned char>(c))) digits.push_back(c);
    }
    const auto url = parseURL("tel://" + digits);
    if (!url) return;
    auto& application = ui::Application::shared();
    if (application.canOpenURL(url->text)) application.openURL(url->text);
}

void Store::direction() const {
    const double latitude = storeLatitude();
    const double longitude = storeLongitude();
    if (std::isnan(latitude) || std::isnan(longitude)) return;
    auto sheet = NavigationApp::directionsAlertController({latitude, longitude}, storeName(), "Directions Using",
                                                          std::nullopt, nullptr);
    auto* window = ui::Application::shared().keyWindow();
    if (!window) return;
    auto root = std::dynamic_pointer_cast<ui::ViewController>(window->rootViewController());
    if (!root) return;
    root->present(sheet, true);
}

}  // namespace kartova
