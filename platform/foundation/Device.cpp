#include "foundation/Device.hpp"

#include "foundation/FileLocations.hpp"
#include "foundation/Log.hpp"
#include "foundation/NotificationCenter.hpp"
#include "foundation/SharedInstances.hpp"

#include <nlohmann/json.hpp>

#include <any>
#include <array>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>

namespace kartova::foundation {

namespace fs = std::filesystem;

namespace {

struct DeviceState {
    std::mutex mutex;
    DeviceProfile profile;
    DeviceOrientation orientation = DeviceOrientation::portrait;
    std::optional<std::string> vendorId;  // loaded or made on first use
};

DeviceState& deviceState() {
    static auto* state = [] {
        auto* made = new DeviceState;  // never destroyed
        registerSharedInstanceReset("foundation.Device", [made] {
            std::lock_guard lock(made->mutex);
            made->profile = DeviceProfile{};
            made->orientation = DeviceOrientation::portrait;
            made->vendorId.reset();  // read again from the (possibly new) library folder
        });
        return made;
    }();
    return *state;
}

fs::path vendorIdFile() { return FileLocations::library() / "Device" / "identifierForVendor"; }

std::optional<std::string> readVendorId() {
    std::ifstream in(vendorIdFile());
    if (!in) return std::nullopt;
    std::string text;
    std::getline(in, text);
    return Device::canonicalUUID(text);
}

bool saveVendorId(const std::string& id) {
    if (auto error = writeFileAtomically(vendorIdFile(), id + "\n")) {
        log(LogLevel::error, "Device: cannot save the vendor identifier: " + error.message());
        return false;
    }
    return true;
}

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

}  // namespace

DeviceProfile Device::profile() {
    auto& state = deviceState();
    std::lock_guard lock(state.mutex);
    return state.profile;
}

int Device::systemMajorVersion() {
    const std::string version = profile().systemVersion;
    int major = 0;
    for (const char c : version) {
        if (c < '0' || c > '9') break;
        if (major > 100000) return major;  // no system is numbered that high; stop before overflow
        major = major * 10 + (c - '0');
    }
    return major;
}

void Device::setProfile(DeviceProfile profile) {
    auto& state = deviceState();
    std::lock_guard lock(state.mutex);
    state.profile = std::move(profile);
}

DeviceOrientation Device::orientation() {
    auto& state = deviceState();
    std::lock_guard lock(state.mutex);
    return state.orientation;
}

void Device::setOrientation(DeviceOrientation orientation) {
    {
        auto& state = deviceState();
        std::lock_guard lock(state.mutex);
        if (state.orientation == orientation) return;
        state.orientation = orientation;
    }
    // Posted without the lock: observers may read the orientation.
    NotificationCenter::defaultCenter().post(Notification(orientationDidChangeNotification, nullptr, Json(), orientation));
}

std::string Device::identifierForVendor() {
    auto& state = deviceState();
    std::lock_guard lock(state.mutex);
    if (!state.vendorId) {
        state.vendorId = readVendorId();
        if (!state.vendorId) {
            state.vendorId = makeUUID();
            saveVendorId(*state.vendorId);
        }
    }
    return *state.vendorId;
}

bool Device::setIdentifierForVendor(std::string_view uuid) {
    auto canonical = canonicalUUID(uuid);
    if (!canonical) return false;
    {
        auto& state = deviceState();
        std::lock_guard lock(state.mutex);
        if (!state.vendorId) state.vendorId = readVendorId();
        if (state.vendorId == canonical) return true;
        state.vendorId = canonical;
        saveVendorId(*canonical);
    }
    // Posted without the lock: observers may read the identifier.
    NotificationCenter::defaultCenter().post(Notification(identifierForVendorDidChangeNotification, nullptr,
                                                          Json{{"identifierForVendor", *canonical}}, *canonical));
    return true;
}

std::optional<std::string> Device::canonicalUUID(std::string_view text) {
    if (text.size() != 36) return std::nullopt;
    std::string out(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? out[i] != '-' : !isHex(out[i])) return std::nullopt;
        if (out[i] >= 'a' && out[i] <= 'f') out[i] = static_cast<char>(out[i] - 'a' + 'A');
    }
    return out;
}

std::string Device::makeUUID() {
    // Straight from the system's entropy source: a seeded engine would make identifiers of
    // different installs collide far too often.
    std::random_device source;
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        const std::uint32_t word = source();
        for (std::size_t k = 0; k < 4; ++k) bytes[i + k] = static_cast<std::uint8_t>(word >> (8 * k));
    }
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x40);  // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
    char text[37];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", bytes[0],
                  bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
                  bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

}  // namespace kartova::foundation
