#pragma once

#include "maps/Geometry.hpp"
#include "ui/core/UiForward.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kartova {

/// The navigation applications the shopper can get directions to a store with.
class NavigationApp {
public:
    enum Value { AppleMaps, GoogleMaps, Navigon, TomTom, Waze };

    constexpr NavigationApp(Value value) : value_(value) {}  // NOLINT: used like the enum
    constexpr Value value() const { return value_; }
    friend constexpr bool operator==(NavigationApp, NavigationApp) = default;

    /// Every case, in the order offered to the shopper.
    static std::vector<NavigationApp> AllValues();
    /// The cases whose scheme the platform can open, in AllValues order.
    static std::vector<NavigationApp> AvailableServices();

    /// The title shown ("Apple Maps", "Google Maps", "Navigon", "TomTom", "Waze").
    std::string_view title() const;
    /// The scheme tested for installation ("maps://", "comgooglemaps://", ...).
    std::string_view scheme() const;

    /// An action sheet with one action per available application (opening its directions to
    /// `coordinate`) and a last cancel action "Dismiss" that reports false.
    static std::shared_ptr<ui::AlertController> directionsAlertController(
        maps::LocationCoordinate2D coordinate, const std::string& name, std::optional<std::string> title,
        std::optional<std::string> message, std::function<void(bool)> completion);

    /// Opens this application's directions to `coordinate`; `completion` hears whether it opened.
    void openWithDirections(maps::LocationCoordinate2D coordinate, const std::string& name,
                            std::function<void(bool)> completion) const;

    /// The application's directions URL, the store name percent-encoded as one component (as
    /// written when it is not UTF-8). Empty for AppleMaps, which opens a map item instead.
    std::string directionsUrlString(maps::LocationCoordinate2D coordinate, const std::string& name) const;

private:
    Value value_;
};

/// The shortest text that reads back as the same double, always with a decimal point ("32.0").
std::string coordinateText(double value);
/// Percent-encodes everything a URL query may not hold; none when the text is not UTF-8.
std::optional<std::string> percentEncodedForURLQuery(std::string_view text);

}  // namespace kartova
