#include "kartova/storage/NavigationApp.hpp"

#include "kartova/storage/URLText.hpp"
#include "kartova/util/Utilities.hpp"

#include "foundation/Utf8.hpp"
#include "location/Location.hpp"
#include "ui/app/Application.hpp"
#include "ui/controllers/AlertController.hpp"

#include <charconv>
#include <cmath>

namespace kartova {
namespace {

// "%" and the byte's two hex digits.
void appendPercentEscape(std::string& out, unsigned char c) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out.push_back('%');
    out.push_back(kHex[c >> 4]);
    out.push_back(kHex[c & 0x0F]);
}

// Waze's web link for navigation; the application takes it over when installed.
constexpr std::string_view kWazeWebAddress = "https://waze.com/";

bool isQueryAllowed(unsigned char c) {
    if (std::isalnum(c)) return true;
    switch (c) {
        case '-': case '.': case '_': case '~': case '!': case '$': case '&': case '\'': case '(': case ')':
        case '*': case '+': case ',': case ';': case '=': case ':': case '@': case '/': case '?':
            return true;
        default: return false;
    }
}

/// Encodes text as one URL component: besides what a query may not hold, the delimiters a query
/// keeps ("&", "=", "/", "?", ...) so a store name cannot end its field or add one. The text as
/// written when it cannot be encoded.
std::string encodedComponent(const std::string& text) {
    const auto query = percentEncodedForURLQuery(text);
    if (!query) return text;
    std::string out;
    out.reserve(query->size());
    for (const char ch : *query) {
        const auto c = static_cast<unsigned char>(ch);
        // Every "%" left is the start of an escape made above.
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '%') {
            out.push_back(ch);
        } else {
            appendPercentEscape(out, c);
        }
    }
    return out;
}

}  // namespace

std::string coordinateText(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    if (std::isfinite(value) && text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

std::optional<std::string> percentEncodedForURLQuery(std::string_view text) {
    if (!foundation::isValidUtf8(text)) return std::nullopt;
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (isQueryAllowed(c)) {
            out.push_back(ch);
        } else {
            appendPercentEscape(out, c);
        }
    }
    return out;
}

std::vector<NavigationApp> NavigationApp::AllValues() { return {AppleMaps, GoogleMaps, Navigon, TomTom, Waze}; }

std::vector<NavigationApp> NavigationApp::AvailableServices() {
    std::vector<NavigationApp> available;
    for (const auto app : AllValues()) {
        if (ui::Application::shared().canOpenURL(std::string(app.scheme()))) available.push_back(app);
    }
    return available;
}

std::string_view NavigationApp::title() const {
    switch (value_) {
        case AppleMaps: return "Apple Maps";
        case GoogleMaps: return "Google Maps";
        case Navigon: return "Navigon";
        case TomTom: return "TomTom";
        case Waze: return "Waze";
    }
    return {};
}

std::string_view NavigationApp::scheme() const {
    switch (value_) {
        case AppleMaps: return "maps://";
        case GoogleMaps: return "comgooglemaps://";
        case Navigon: return "navigon://";
        case TomTom: return "tomtomhome://";
        case Waze: return "waze://";
    }
    return {};
}

std::string NavigationApp::directionsUrlString(maps::LocationCoordinate2D coordinate, const std::string& name) const {
    const std::string latitude = coordinateText(coordinate.latitude);
    const std::string longitude = coordinateText(coordinate.longitude);
    // Each piece is encoded on its own; encoding the assembled text would keep a name's "&" or "/".
    switch (value_) {
        case AppleMaps: return {};
        case GoogleMaps:
            return std::string(scheme()) + "?saddr=&daddr=" + latitude + "," + longitude + "&directionsmode=driving";
        case Navigon:
            // Navigon takes the longitude first.
            return std::string(scheme()) + "coordinate/" + encodedComponent(name) + "/" + longitude + "/" + latitude;
        case TomTom:
            return std::string(scheme()) + "geo:action=navigateto&lat=" + latitude + "&long=" + longitude +
                   "&name=" + encodedComponent(name);
        case Waze:
            return std::string(kWazeWebAddress) + "ul?ll=" + latitude + "," + longitude + "&navigate=yes";
    }
    return {};
}

void NavigationApp::openWithDirections(maps::LocationCoordinate2D coordinate, const std::string& name,
                                       std::function<void(bool)> completion) const {
    if (value_ == AppleMaps) {
        location::MapItem item(coordinate);
        item.setName(name);
        const bool opened = item.openInMaps(location::DirectionsMode::driving);
        if (completion) completion(opened);
        return;
    }
    const auto url = parseURL(directionsUrlString(coordinate, name));
    if (!url) {
        if (completion) completion(false);
        return;
    }
    const std::string absolute = url->text;
    ui::Application::shared().openURL(absolute, [absolute, completion = std::move(completion)](bool opened) {
        Utilities::print("Open " + absolute + ": " + (opened ? "true" : "false"));
        if (completion) completion(opened);
    });
}

std::shared_ptr<ui::AlertController> NavigationApp::directionsAlertController(
    maps::LocationCoordinate2D coordinate, const std::string& name, std::optional<std::string> title,
    std::optional<std::string> message, std::function<void(bool)> completion) {
    auto sheet = ui::AlertController::make(std::move(title), std::move(message), ui::AlertController::Style::actionSheet);
    for (const auto app : AvailableServices()) {
        sheet->addAction(ui::AlertAction::make(std::string(app.title()), ui::AlertAction::Style::defaultStyle,
                                               [app, coordinate, name, completion](ui::AlertAction&) {
                                                   app.openWithDirections(coordinate, name, completion);
                                               }));
    }
    sheet->addAction(ui::AlertAction::make("Dismiss", ui::AlertAction::Style::cancel, [completion](ui::AlertAction&) {
        if (completion) completion(false);
    }));
    return sheet;
}

}  // namespace kartova
