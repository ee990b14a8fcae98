#pragma once

#include "ui/core/Geometry.hpp"

#include <cstdint>

namespace kartova::ui {

class View;

/// What a keyboard notification carries (also as userInfo under the keys below, frames as
/// [x, y, width, height]).
struct KeyboardInfo {
    Rect frameBegin;
    Rect frameEnd;
    double animationDuration = 0;
    /// The toolkit's private keyboard curve.
    int animationCurve = 7;
};

/// The software keyboard, simulated. When a text input becomes first responder the keyboard
/// posts will-show (frames from the device profile: it rises from below the screen to its
/// bottom edge, 0.25 s, curve 7) and did-show 0.25 s later on the main clock. Resigning posts
/// will-hide and, 0.25 s later, did-hide. Moving between inputs posts will-show and did-show
/// again (the keyboard stays). The height is the device's keyboard height, or the input view's,
/// plus the input accessory view's. Notifications go to the default centre with no object.
class Keyboard {
public:
    static constexpr const char* willShowNotification = "KeyboardWillShowNotification";
    static constexpr const char* didShowNotification = "KeyboardDidShowNotification";
    static constexpr const char* willHideNotification = "KeyboardWillHideNotification";
    static constexpr const char* didHideNotification = "KeyboardDidHideNotification";
    static constexpr const char* frameBeginKey = "KeyboardFrameBeginUserInfoKey";
    static constexpr const char* frameEndKey = "KeyboardFrameEndUserInfoKey";
    static constexpr const char* durationKey = "KeyboardAnimationDurationUserInfoKey";
    static constexpr const char* curveKey = "KeyboardAnimationCurveUserInfoKey";
    static constexpr double kDuration = 0.25;
    static constexpr int kCurve = 7;

    static Keyboard& shared();

    /// On screen (from will-show until will-hide).
    bool isVisible() const { return visible_; }
    /// Where it is (or would be) on screen.
    Rect frame() const { return frame_; }

    /// Called by text inputs.
    void show(const View* inputView, const View* accessoryView);
    void hide();

    void reset();

private:
    Keyboard() = default;
    void post(const char* name, const KeyboardInfo& info);

    bool visible_ = false;
    Rect frame_;
    std::uint64_t generation_ = 0;
};

}  // namespace kartova::ui
