#include "location/Location.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "foundation/SharedInstances.hpp"

#include <algorithm>
#include <cctype>
#include <limits>
#include <mutex>

namespace kartova::location {

// Lets a live manager be reached from the device after the manager is gone: the device holds
// weak tokens, and a token's owner is cleared when its manager dies. Main thread only.
struct LocationManager::Token {
    LocationManager* owner = nullptr;
};

namespace {

// The device as the stand-in sees it; read from any thread.
struct Device {
    std::mutex mutex;
    std::optional<Location> location;
    bool mapsAvailable = true;
    AuthorizationStatus authorization = AuthorizationStatus::notDetermined;
    std::vector<MapItem::Opened> opened;
    std::vector<std::weak_ptr<LocationManager::Token>> managers;
    int authorizationRequests = 0;
    bool requestPending = false;
    std::vector<GeocoderPlace> places;
    std::vector<std::string> forwardQueries;
};

Device& device() {
    static Device* instance = [] {
        auto* made = new Device;
        foundation::registerSharedInstanceReset("kartova.location.Device", [made] {
            std::lock_guard lock(made->mutex);
            made->location.reset();
            made->mapsAvailable = true;
            made->authorization = AuthorizationStatus::notDetermined;
            made->opened.clear();
            made->managers.clear();
            made->authorizationRequests = 0;
            made->requestPending = false;
            made->places.clear();
            made->forwardQueries.clear();
        });
        return made;
    }();
    return *instance;
}

std::vector<std::shared_ptr<LocationManager::Token>> liveManagers(Device& d) {
    std::vector<std::shared_ptr<LocationManager::Token>> live;
    std::erase_if(d.managers, [](const auto& weak) { return weak.expired(); });
    for (const auto& weak : d.managers) {
        if (auto token = weak.lock()) live.push_back(std::move(token));
    }
    return live;
}

}  // namespace

// Private notifications of a manager, called from the device's main-queue tasks.
struct DeviceAccess {
    static void authorizationChanged(AuthorizationStatus status) {
        std::vector<std::shared_ptr<LocationManager::Token>> live;
        {
            auto& d = device();
            std::lock_guard lock(d.mutex);
            live = liveManagers(d);
        }
        for (auto& token : live) {
            dispatch::DispatchQueue::main().async([weak = std::weak_ptr(token), status] {
                const auto token = weak.lock();
                if (token && token->owner) token->owner->notifyAuthorization(status);
            });
        }
    }
};

LocationManager::LocationManager() : token_(std::make_shared<Token>()) { token_->owner = this; }

LocationManager::~LocationManager() { token_->owner = nullptr; }

std::optional<Location> LocationManager::location() const {
    auto& d = device();
    std::lock_guard lock(d.mutex);
    return d.location;
}

void LocationManager::setDeviceLocation(std::optional<Location> location) {
    auto& d = device();
    std::lock_guard lock(d.mutex);
    d.location = std::move(location);
}

AuthorizationStatus LocationManager::authorizationStatus() {
    auto& d = device();
    std::lock_guard lock(d.mutex);
    return d.authorization;
}

void LocationManager::setAuthorizationStatus(AuthorizationStatus status) {
    {
        auto& d = device();
        std::lock_guard lock(d.mutex);
        if (d.authorization == status) return;
        d.authorization = status;
    }
    DeviceAccess::authorizationChanged(status);
}

void LocationManager::setDelegate(std::weak_ptr<LocationManagerDelegate> delegate) {
    delegate_ = std::move(delegate);
    if (reportedCreation_ || delegate_.expired()) return;
    reportedCreation_ = true;
    registerWithDevice();
    // The status at creation, read when the report runs: a change meanwhile is reported once.
    dispatch::DispatchQueue::main().async([weak = std::weak_ptr(token_)] {
        const auto token = weak.lock();
        if (token && token->owner) token->owner->notifyAuthorization(authorizationStatus());
    });
}

void LocationManager::registerWithDevice() {
    // Only managers with a delegate hear from the device, so managers made on other threads to
    // read the last fix are never touched from the main queue.
    auto& d = device();
    std::lock_guard lock(d.mutex);
    if (std::none_of(d.managers.begin(), d.managers.end(), [&](const auto& w) { return w.lock() == token_; })) {
        d.managers.push_back(token_);
    }
}

void LocationManager::notifyAuthorization(AuthorizationStatus status) {
    if (const auto d = delegate()) d->locationManagerDidChangeAuthorization(*this, status);
}

void LocationManager::notifyLocations(const std::vector<Location>& locations) {
    if (!updating_ && !requested_) return;
    requested_ = false;
    if (const auto d = delegate()) d->locationManagerDidUpdateLocations(*this, locations);
}

void LocationManager::notifyFailure(LocationError error) {
    if (!updating_ && !requested_) return;
    requested_ = false;
    if (const auto d = delegate()) d->locationManagerDidFailWithError(*this, error);
}

void LocationManager::requestWhenInUseAuthorization() {
    auto& d = device();
    std::lock_guard lock(d.mutex);
    if (d.authorization != AuthorizationStatus::notDetermined || d.requestPending) return;
    d.requestPending = true;
    ++d.authorizationRequests;
}

void LocationManager::startUpdatingLocation() { updating_ = true; }

void LocationManager::stopUpdatingLocation() {
    updating_ = false;
    requested_ = false;
}

void LocationManager::requestLocation() {
    requested_ = true;
    registerWithDevice();
    const auto known = location();
    if (!known) return;
    dispatch::DispatchQueue::main().async([weak = std::weak_ptr(token_), fix = *known] {
        const auto token = weak.lock();
        if (token && token->owner) token->owner->notifyLocations({fix});
    });
}

void LocationManager::failLocation(LocationError error) {
    std::vector<std::shared_ptr<Token>> live;
    {
        auto& d = device();
        std::lock_guard lock(d.mutex);
        live = liveManagers(d);
    }
    for (auto& token : live) {
        dispatch::DispatchQueue::main().async([weak = std::weak_ptr(token), error] {
            const auto token = weak.lock();
            if (token && token->owner) token->owner->notifyFailure(error);
        });
    }
}

int LocationManager::authorizationRequestCount() {
    auto& d = device();
    std::lock_guard lock(d.mutex);
    return d.authorizationRequests;
}

bool LocationManager::hasPendingAuthorizationRequest() {
    auto& d = device();
    std::lock_guard lock(d.mutex);
    return d.requestPending;
}

bool LocationManager::answerAuthorizationRequest(AuthorizationStatus status) {
    {
        auto& d = device();
        std::lock_guard lock(d.mutex);
        if (!d.requestPending) return false;
        d.requestPending = false;
    }
    setAuthorizationStatus(status);
    return true;
}

void LocationManager::feedLocations(std::vector<Location> locations) {
    if (locations.empty()) return;
    std::vector<std::shared_ptr<Token>> live;
    {
        auto& d = device();
        std::lock_guard lock(d.mutex);
        d.location = locations.back();
        live = liveManagers(d);
    }
    for (auto& token : live) {
        dispatch::DispatchQueue::main().async([weak = std::weak_ptr(token), locations] {
            const auto token = weak.lock();
            if (token && token->owner) token->owner->notifyLocations(locations);
        });
    }
}

// Geocoder

std::optional<std::string> Placemark::value(const std::string& key) const {
    const auto it = address_.find(key);
    if (it == address_.end()) return std::nullopt;
    return it->second;
}

struct Geocoder::Request {
    bool cancelled = false;
    bool done = false;
};

namespace {

// Lower case, blanks trimmed and runs of blanks made one, so typed variants match the table.
std::string normalizedQuery(const std::string& text) {
    std::string out;
    bool blank = false;
    for (const unsigned char c : text) {
        if (std::isspace(c)) {
            blank = !out.empty();
            continue;
        }
        if (blank) out.push_back(' ');
        blank = false;
        out.push_back(static_cast<char>(std::tolower(c)));
    }
    return out;
}

const std::map<std::string, std::string>& addressFor(const GeocoderPlace& place,
                                                     const std::optional<std::string>& locale) {
    static const std::map<std::string, std::string> none;
    if (locale) {
        if (const auto it = place.addresses.find(*locale); it != place.addresses.end()) return it->second;
        const auto language = locale->substr(0, locale->find_first_of("-_"));
        if (const auto it = place.addresses.find(language); it != place.addresses.end()) return it->second;
    }
    if (const auto it = place.addresses.find(""); it != place.addresses.end()) return it->second;
    return place.addresses.empty() ? none : place.addresses.begin()->second;
}

}  // namespace

Geocoder::Geocoder() = default;

Geocoder::~Geocoder() = default;

bool Geocoder::isGeocoding() const {
    return std::any_of(open_.begin(), open_.end(), [](const auto& r) { return !r->done; });
}

void Geocoder::cancelGeocode() {
    for (auto& request : open_) request->cancelled = true;
}

void Geocoder::answer(std::optional<std::vector<Placemark>> placemarks, CompletionHandler completion) {
    std::erase_if(open_, [](const auto& r) { return r->done; });
    auto request = std::make_shared<Request>();
    open_.push_back(request);
    // The answer outlives the geocoder, as a service's answer would.
    dispatch::DispatchQueue::main().async(
        [request, placemarks = std::move(placemarks), completion = std::move(completion)]() mutable {
            request->done = true;
            if (!completion) return;
            if (request->cancelled) {
                completion(std::nullopt, GeocodeError::cancelled);
            } else if (!placemarks || placemarks->empty()) {
                completion(std::nullopt, GeocodeError::noResult);
            } else {
                completion(std::move(placemarks), std::nullopt);
            }
        });
}

void Geocoder::geocodeAddressString(const std::string& address, CompletionHandler completion) {
    std::vector<Placemark> found;
    {
        auto& d = device();
        std::lock_guard lock(d.mutex);
        d.forwardQueries.push_back(address);
        const auto wanted = normalizedQuery(address);
        for (const auto& place : d.places) {
            const bool matches = std::any_of(place.queries.begin(), place.queries.end(),
                                             [&](const auto& q) { return normalizedQuery(q) == wanted; });
            if (matches) found.emplace_back(Location(place.coordinate), addressFor(place, std::nullopt));
        }
    }
    answer(std::move(found), std::move(completion));
}

void Geocoder::reverseGeocodeLocation(const Location& location, std::optional<std::string> preferredLocale,
                                      CompletionHandler completion) {
    std::vector<Placemark> found;
    {
        auto& d = device();
        std::lock_guard lock(d.mutex);
        const GeocoderPlace* nearest = nullptr;
        double best = std::numeric_limits<double>::infinity();
        for (const auto& place : d.places) {
            const double metres = maps::distance(place.coordinate, location.coordinate());
            if (metres <= place.radiusMeters && metres < best) {
                best = metres;
                nearest = &place;
            }
        }
        if (nearest) found.emplace_back(Location(nearest->coordinate), addressFor(*nearest, preferredLocale));
    }
    answer(std::move(found), std::move(completion));
}

void Geocoder::setTable(std::vector<GeocoderPlace> places) {
    auto& d = device();
    std::lock_guard lock(d.mutex);
    d.places = std::move(places);
}

std::vector<std::string> Geocoder::forwardQueries() {
    auto& d = device();
    std::lock_guard lock(d.mutex);
    return d.forwardQueries;
}

// Maps application

bool MapItem::openInMaps(std::optional<DirectionsMode> directionsMode) const {
    auto& d = device();
    std::lock_guard lock(d.mutex);
    if (!d.mapsAvailable) return false;
    d.opened.push_back({coordinate_, name_, directionsMode});
    return true;
}

std::vector<MapItem::Opened> MapItem::openedItems() {
    auto& d = device();
    std::lock_guard lock(d.mutex);
    return d.opened;
}

void MapItem::setMapsApplicationAvailable(bool available) {
    auto& d = device();
    std::lock_guard lock(d.mutex);
    d.mapsAvailable = available;
}

}  // namespace kartova::location
