#pragma once

#include "maps/Geometry.hpp"

#include <functional>
#include <map>
#include <memory>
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

/// What the shopper allowed the application to do with the device's location.
enum class AuthorizationStatus { notDetermined, restricted, denied, authorizedAlways, authorizedWhenInUse };

/// Desired accuracies, in metres; the negative ones are the named levels.
inline constexpr double kLocationAccuracyBestForNavigation = -2;
inline constexpr double kLocationAccuracyBest = -1;
inline constexpr double kLocationAccuracyHundredMeters = 100;

class LocationManager;

/// Why a location could not be given.
enum class LocationError { locationUnknown, denied, network };

/// Told on the main queue about the manager's authorization and the positions it receives.
class LocationManagerDelegate {
public:
    virtual ~LocationManagerDelegate() = default;
    /// Once for the status at the manager's creation (after the current main-queue turn), then
    /// at every change of the status.
    virtual void locationManagerDidChangeAuthorization(LocationManager& /*manager*/, AuthorizationStatus /*status*/) {}
    /// New positions, oldest first; while the manager is updating, or once for a requestLocation.
    virtual void locationManagerDidUpdateLocations(LocationManager& /*manager*/, const std::vector<Location>& /*locations*/) {}
    virtual void locationManagerDidFailWithError(LocationManager& /*manager*/, LocationError /*error*/) {}
};

/// Reads the device's location services. Every manager sees the same device: the last known
/// location is what the device reported last, whatever manager asks. Main thread only for the
/// delegate, the request and the updates; the static readers work from any thread.
///
/// The device is scripted: a test (or the host) sets the status, answers the permission request
/// (answerAuthorizationRequest) and feeds positions (feedLocations); live managers hear of each
/// on the main queue.
class LocationManager {
public:
    LocationManager();
    ~LocationManager();
    LocationManager(const LocationManager&) = delete;
    LocationManager& operator=(const LocationManager&) = delete;

    /// The shopper's current answer; notDetermined until a test or the host sets one.
    static AuthorizationStatus authorizationStatus();
    /// Changes the answer; managers with a delegate are told when it differs from before.
    static void setAuthorizationStatus(AuthorizationStatus status);

    /// The last known location; none when the device has reported none.
    std::optional<Location> location() const;

    /// What the device reports (the host's location feed, or a test). None forgets the fix.
    /// Tells no delegate; see feedLocations.
    static void setDeviceLocation(std::optional<Location> location);

    std::shared_ptr<LocationManagerDelegate> delegate() const { return delegate_.lock(); }
    /// The first delegate set hears the status once, after the current main-queue turn.
    void setDelegate(std::weak_ptr<LocationManagerDelegate> delegate);

    double desiredAccuracy() const { return desiredAccuracy_; }
    void setDesiredAccuracy(double metres) { desiredAccuracy_ = metres; }

    /// Asks the shopper for when-in-use access. Only while the status is notDetermined does the
    /// question stay open until answerAuthorizationRequest; otherwise nothing happens.
    void requestWhenInUseAuthorization();

    void startUpdatingLocation();
    /// Also ends a pending requestLocation.
    void stopUpdatingLocation();
    bool isUpdatingLocation() const { return updating_; }
    /// One position: the known one after the current main-queue turn, or else the next one fed.
    void requestLocation();

    // The scripted device.

    /// How many when-in-use questions were put to the shopper (an open question is not asked twice).
    static int authorizationRequestCount();
    static bool hasPendingAuthorizationRequest();
    /// The shopper's answer to the open question; false when none is open.
    static bool answerAuthorizationRequest(AuthorizationStatus status);
    /// The device reports `locations` (oldest first): the last one becomes the known location,
    /// and every updating manager's delegate hears the list on the main queue.
    static void feedLocations(std::vector<Location> locations);
    /// The device cannot tell where it is: updating managers and pending requests hear `error`;
    /// a pending request ends.
    static void failLocation(LocationError error);

    /// How the device reaches live managers (internal).
    struct Token;

private:
    std::shared_ptr<Token> token_;
    std::weak_ptr<LocationManagerDelegate> delegate_;
    double desiredAccuracy_ = kLocationAccuracyHundredMeters;
    bool updating_ = false;
    bool requested_ = false;
    bool reportedCreation_ = false;

    void registerWithDevice();
    void notifyAuthorization(AuthorizationStatus status);
    void notifyLocations(const std::vector<Location>& locations);
    void notifyFailure(LocationError error);
    friend struct DeviceAccess;
};

/// A place as the geocoder describes it. The address dictionary holds the keys the geocoding
/// service gives ("Name", "Street", "Thoroughfare", "SubThoroughfare", "City", "SubLocality",
/// "State", "ZIP", "Country", "CountryCode"); the readers below look there.
class Placemark {
public:
    Placemark(std::optional<Location> location, std::map<std::string, std::string> addressDictionary)
        : location_(std::move(location)), address_(std::move(addressDictionary)) {}

    const std::optional<Location>& location() const { return location_; }
    const std::map<std::string, std::string>& addressDictionary() const { return address_; }

    std::optional<std::string> name() const { return value("Name"); }
    std::optional<std::string> thoroughfare() const { return value("Thoroughfare"); }
    std::optional<std::string> subThoroughfare() const { return value("SubThoroughfare"); }
    std::optional<std::string> locality() const { return value("City"); }
    std::optional<std::string> postalCode() const { return value("ZIP"); }
    std::optional<std::string> country() const { return value("Country"); }
    std::optional<std::string> isoCountryCode() const { return value("CountryCode"); }

private:
    std::optional<std::string> value(const std::string& key) const;
    std::optional<Location> location_;
    std::map<std::string, std::string> address_;
};

/// One place the geocoder knows. Forward look-ups match any of `queries` (case, surrounding
/// blanks and runs of blanks do not matter); reverse look-ups find the nearest place within
/// `radiusMeters`. `addresses` maps a locale ("" for the default) to the address dictionary in
/// that language.
struct GeocoderPlace {
    LocationCoordinate2D coordinate;
    std::vector<std::string> queries;
    std::map<std::string, std::map<std::string, std::string>> addresses;
    double radiusMeters = 150;
};

enum class GeocodeError { noResult, cancelled };

/// Turns address texts into places and places into addresses, over the device's table of known
/// places (setTable). Answers arrive on the main queue, after the current turn.
class Geocoder {
public:
    /// Placemarks (none on an error) and the error.
    using CompletionHandler =
        std::function<void(std::optional<std::vector<Placemark>> placemarks, std::optional<GeocodeError> error)>;

    Geocoder();
    ~Geocoder();
    Geocoder(const Geocoder&) = delete;
    Geocoder& operator=(const Geocoder&) = delete;

    void geocodeAddressString(const std::string& address, CompletionHandler completion);
    /// `preferredLocale` picks the language of the address ("he", "en-US"; a locale's language
    /// is tried after the full name); absent or unknown: the default.
    void reverseGeocodeLocation(const Location& location, std::optional<std::string> preferredLocale,
                                CompletionHandler completion);
    /// Every open request answers `cancelled`.
    void cancelGeocode();
    bool isGeocoding() const;

    /// The places every geocoder knows (empty on a fresh device).
    static void setTable(std::vector<GeocoderPlace> places);
    /// Every query text given to a geocoder, oldest first.
    static std::vector<std::string> forwardQueries();

private:
    struct Request;
    std::vector<std::shared_ptr<Request>> open_;
    void answer(std::optional<std::vector<Placemark>> placemarks, CompletionHandler completion);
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
