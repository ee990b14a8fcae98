#include "location/Location.hpp"

#include "foundation/SharedInstances.hpp"

#include <mutex>

namespace kartova::location {
namespace {

// The device as the stand-in sees it; read from any thread.
struct Device {
    std::mutex mutex;
    std::optional<Location> location;
    bool mapsAvailable = true;
    AuthorizationStatus authorization = AuthorizationStatus::notDetermined;
    std::vector<MapItem::Opened> opened;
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
        });
        return made;
    }();
    return *instance;
}

}  // namespace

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
    auto& d = device();
    std::lock_guard lock(d.mutex);
    d.authorization = status;
}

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
