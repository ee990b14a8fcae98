#pragma once

#include "ui/core/Geometry.hpp"

#include <cstdint>
#include <memory>

namespace kartova::ui {

class Responder;
class View;
class Window;

/// What a keyboard notification carries (also as userInfo under the keys below, frames as
/// [x, y, width, height]).
struct KeyboardInfo {
    Rect frameBegin;
    Rect frameEnd;
    double animationDuration = 0;
    /// The toolkit's private keyboard curve.
    int animationCurve = 7;
};

/// The software keyboard, simulated. When a responder with input views becomes first responder
/// (a text input always has one: the keyboard itself, or its input view) the keyboard posts
/// will-change-frame and will-show (frames from the device profile: it rises from below the
/// screen to its bottom edge, 0.25 s, curve 7), then did-change-frame and did-show 0.25 s later
/// on the main clock. Resigning posts will-change-frame and will-hide, then did-change-frame and
/// did-hide. Moving between inputs, or reloading the input views, posts the show sequence again
/// (the keyboard stays). The height is the device's keyboard height, or the input view's, plus
/// the input accessory view's; a responder that edits no text and has no input view shows its
/// accessory alone. A text input without an accessory of its own takes that of the nearest
/// responder up its chain that has one (a bar the screen docks rides on the field's keyboard). Notifications go to the default centre with no object.
///
/// What it shows lives in the keyboard window: a full-screen window above every other, whose
/// hit test passes through everywhere but the input views, so finders, taps (the touch
/// dispatcher sends touches on them to it) and screen renders reach them. The stand-in for the
/// system keyboard is drawn but takes no touches (type with the keyboard driver): its caps are
/// lettered in the layout of the first installed keyboard (TextInputMode; English QWERTY, or the
/// Hebrew layout), a number pad for the number types, dark for a dark keyboard appearance.
class Keyboard {
public:
    static constexpr const char* willShowNotification = "KeyboardWillShowNotification";
    static constexpr const char* didShowNotification = "KeyboardDidShowNotification";
    static constexpr const char* willHideNotification = "KeyboardWillHideNotification";
    static constexpr const char* didHideNotification = "KeyboardDidHideNotification";
    static constexpr const char* willChangeFrameNotification = "KeyboardWillChangeFrameNotification";
    static constexpr const char* didChangeFrameNotification = "KeyboardDidChangeFrameNotification";
    static constexpr const char* frameBeginKey = "KeyboardFrameBeginUserInfoKey";
    static constexpr const char* frameEndKey = "KeyboardFrameEndUserInfoKey";
    static constexpr const char* durationKey = "KeyboardAnimationDurationUserInfoKey";
    static constexpr const char* curveKey = "KeyboardAnimationCurveUserInfoKey";
    static constexpr double kDuration = 0.25;
    static constexpr int kCurve = 7;
    /// Above alerts and status-bar windows.
    static constexpr double kWindowLevel = 10000000;

    static Keyboard& shared();

    /// On screen (from will-show until will-hide).
    bool isVisible() const { return visible_; }
    /// Where it is (or would be) on screen.
    Rect frame() const { return frame_; }
    /// The keyboard window while the keyboard shows something, else null.
    std::shared_ptr<Window> window() const;
    /// The view standing for the system keyboard, while it shows (not with an input view).
    View* systemKeyboardView() const { return systemKeyboard_.get(); }

    /// Shows `responder`'s input views, or hides the keyboard when it has none.
    void show(Responder& responder);
    void hide();
    /// The responder whose input views show.
    const Responder* owner() const { return visible_ ? owner_ : nullptr; }

    /// Focus passing from one responder to another: the old one's resign does not hide.
    void beginFocusMove() { ++focusMoves_; }
    void endFocusMove() { --focusMoves_; }
    bool isFocusMoving() const { return focusMoves_ > 0; }

    void reset();

private:
    Keyboard() = default;
    void post(const char* name, const KeyboardInfo& info);
    void place(const std::shared_ptr<View>& input, const std::shared_ptr<View>& accessory, const Rect& below);
    void clearHost();

    bool visible_ = false;
    Rect frame_;
    const Responder* owner_ = nullptr;
    std::uint64_t generation_ = 0;
    int focusMoves_ = 0;
    std::shared_ptr<Window> window_;
    std::shared_ptr<View> host_;
    std::shared_ptr<View> systemKeyboard_;
};

}  // namespace kartova::ui
