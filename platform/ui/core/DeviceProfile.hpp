#pragma once

#include "ui/core/Geometry.hpp"

#include <string>
#include <vector>

namespace kartova::ui {

enum class ForceTouchCapability { unknown, unavailable, available };

/// The shape of a phone the headless toolkit pretends to be. Screen sizes are in points.
struct DeviceProfile {
    std::string name;
    Size screenSize;
    double scale = 2;
    double statusBarHeight = 20;
    /// Insets of a full-screen window (top includes the status bar on devices that have insets).
    EdgeInsets safeAreaInsets;
    /// Height of the software keyboard in portrait, including any bottom inset.
    double keyboardHeight = 260;
    /// Whether touches report their pressure.
    ForceTouchCapability forceTouchCapability = ForceTouchCapability::unavailable;

    /// 375 x 667 at 2x, 20 pt status bar, 260 pt keyboard. The default.
    static DeviceProfile standard();
    /// 375 x 812 at 3x with a 44 pt top and 34 pt bottom safe area.
    static DeviceProfile tall();
    /// 320 x 568 at 2x.
    static DeviceProfile compact();
    /// 414 x 896 at 2x with a 44 pt top and 34 pt bottom safe area.
    static DeviceProfile large();
    /// 390 x 844 at 3x with a 47 pt top and 34 pt bottom safe area: a home-indicator phone of a
    /// width between the others.
    static DeviceProfile medium();
    static std::vector<DeviceProfile> all();

    Rect bounds() const { return {0, 0, screenSize.width, screenSize.height}; }
    Rect statusBarFrame() const { return {0, 0, screenSize.width, statusBarHeight}; }
    friend bool operator==(const DeviceProfile&, const DeviceProfile&) = default;
};

/// The device's screen. One per process; tests switch the profile and reset it.
class Screen {
public:
    static Screen& main();

    const DeviceProfile& profile() const { return profile_; }
    Rect bounds() const { return profile_.bounds(); }
    double scale() const { return profile_.scale; }
    double nativeScale() const { return profile_.scale; }

    /// Takes effect for windows made afterwards (existing windows keep their frames).
    void setProfile(DeviceProfile profile) { profile_ = std::move(profile); }
    /// Back to the standard profile.
    void reset() { profile_ = DeviceProfile::standard(); }

private:
    Screen() : profile_(DeviceProfile::standard()) {}
    DeviceProfile profile_;
};

}  // namespace kartova::ui
