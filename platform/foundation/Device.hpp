#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kartova::foundation {

/// The hardware the application believes it runs on.
struct DeviceProfile {
    std::string modelIdentifier = "iPhone9,3";
    double screenWidth = 375;   // points
    double screenHeight = 667;  // points
    double scale = 2;           // pixels per point
    std::string systemVersion = "13.3";  // of the operating system, "major.minor[.patch]"

    bool operator==(const DeviceProfile&) const = default;
};

/// Which way up the device is held.
enum class DeviceOrientation { portrait, portraitUpsideDown, landscapeLeft, landscapeRight };

/// The current device: its profile (settable for tests) and the vendor identifier, a UUID made
/// once and kept in the library folder.
class Device {
public:
    /// Posted on the default notification centre when the vendor identifier changes; userInfo
    /// {"identifierForVendor": the new text}, payload the same std::string.
    static constexpr const char* identifierForVendorDidChangeNotification = "DeviceIdentifierForVendorDidChange";

    /// Posted on the default notification centre when the device turns; payload the new
    /// DeviceOrientation.
    static constexpr const char* orientationDidChangeNotification = "DeviceOrientationDidChange";

    static DeviceProfile profile();
    static void setProfile(DeviceProfile profile);
    /// The leading whole number of the profile's system version; 0 when it has none.
    static int systemMajorVersion();

    /// Portrait until the device turns.
    static DeviceOrientation orientation();
    /// Turns the device (as the hardware does); posts the change notification when the
    /// orientation is a new one.
    static void setOrientation(DeviceOrientation orientation);

    /// Canonical text: 36 characters, upper-case hex in groups 8-4-4-4-12. Made and saved on
    /// first use; read back from <library>/Device/identifierForVendor afterwards.
    static std::string identifierForVendor();
    /// Replaces the identifier (as the platform does when the vendor's apps are reinstalled),
    /// saves it and posts the change notification. false, and nothing changes, when `uuid` is not
    /// a UUID. Setting the current value posts nothing.
    static bool setIdentifierForVendor(std::string_view uuid);

    /// The canonical upper-case form of a UUID text, none when it is not one.
    static std::optional<std::string> canonicalUUID(std::string_view text);
    /// A new random (version 4) UUID in canonical form.
    static std::string makeUUID();
};

}  // namespace kartova::foundation
