#pragma once

#include "maps/Geometry.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kartova::location {

using maps::LocationCoordinate2D;

/// A fix of the device's position.
class Location {
public:
    Location(double latitude, double longitude) : coordinate_{latitude, longitude} {}
    explicit Location(LocationCoordinate2D coordinate) : coordinate_(coordinate) {}

    const LocationCoordinate2D& coordinate() const { return coordinate_; }
    /// Great-circle distance in metres.
    double distance(const Location& from) const { return maps::distance(from.coordinate_, coordinate_); }

private:
    LocationCoordinate2D coordinate_;
};

/// Reads the device's location services. Every manager sees the same device: the last known
/// location is what the device reported last, whatever manager asks. Asking asks no permission.
/// What the shopper allowed the application to do with the device's location.
enum class AuthorizationStatus { notDetermined, restricted, denied, authorizedAlways, authorizedWhenInUse };

class LocationManager {
public:
    /// The shopper's current answer; notDetermined until a test or the host sets one.
    static AuthorizationStatus authorizationStatus();
    static void setAuthorizationStatus(AuthorizationStatus status);

    /// The last known location; none when the device has reported none.
    std::optional<Location> location() const;

    /// What the device reports (the host's location feed, or a test). None forgets the fix.
    static void setDeviceLocation(std::optional<Location> location);
};

enum class DirectionsMode { driving, walking, transit };

/// A point for the platform's maps application, with the name shown on its pin.
class MapItem {
public:
    explicit MapItem(LocationCoordinate2D coordinate) : coordinate_(coordinate) {}

    const LocationCoordinate2D& coordinate() const { return coordinate_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    /// Opens the maps application at this item, with directions to it when a mode is given.
    /// Returns whether the application opened (see setMapsApplicationAvailable).
    bool openInMaps(std::optional<DirectionsMode> directionsMode = std::nullopt) const;

    struct Opened {
        LocationCoordinate2D coordinate;
        std::string name;
        std::optional<DirectionsMode> directionsMode;
    };
    /// Every item the maps application was opened with, oldest first.
    static std::vector<Opened> openedItems();
    /// Whether the maps application opens (true on a fresh device).
    static void setMapsApplicationAvailable(bool available);

private:
    LocationCoordinate2D coordinate_;
    std::string name_;
};

}  // namespace kartova::location
