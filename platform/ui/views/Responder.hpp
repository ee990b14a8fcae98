#pragma once

#include "ui/core/Geometry.hpp"

#include <memory>
#include <vector>

namespace kartova::ui {

class GestureRecognizer;
class View;
class Window;

/// One finger on the screen, from touch-down to lift or cancel.
class Touch {
public:
    enum class Phase { began, moved, stationary, ended, cancelled };

    Touch(std::shared_ptr<Window> window, Point locationInWindow, double timestamp);

    Phase phase() const { return phase_; }
    /// The view the touch started in (the hit-test result at touch-down).
    View* view() const { return view_.get(); }
    std::shared_ptr<View> viewPtr() const { return view_; }
    Window* window() const { return window_.get(); }
    int tapCount() const { return tapCount_; }
    double timestamp() const { return timestamp_; }
    /// Location in `view`'s coordinates (nullptr: the window's).
    Point locationIn(const View* view) const;
    Point previousLocationIn(const View* view) const;
    Point locationInWindow() const { return location_; }
    /// Pressure, 1 being an average touch; always 0 on a screen without force touch.
    double force() const { return force_; }
    /// The largest force a touch reports (0 without force touch).
    double maximumPossibleForce() const;
    /// Clamped to 0...maximumPossibleForce.
    void setForce(double force);

    /// Recognisers that receive this touch (the hit view's and its ancestors').
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }

    // Driven by the touch dispatcher.
    void setView(std::shared_ptr<View> view) { view_ = std::move(view); }
    void setTapCount(int count) { tapCount_ = count; }
    void moveTo(Point locationInWindow, double timestamp, Phase phase);
    void setRecognizers(std::vector<std::shared_ptr<GestureRecognizer>> r) { recognizers_ = std::move(r); }

private:
    std::shared_ptr<Window> window_;
    std::shared_ptr<View> view_;
    Point location_;
    Point previous_;
    double timestamp_;
    Phase phase_ = Phase::began;
    int tapCount_ = 1;
    double force_ = 0;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
};

using TouchSet = std::vector<std::shared_ptr<Touch>>;

/// The event a set of touches belongs to.
struct Event {
    double timestamp = 0;
    TouchSet allTouches;
};

/// The responder chain: a view passes what it does not handle to its controller, else to its
/// superview. Default touch handlers forward to the next responder.
class Responder {
public:
    /// A first responder that goes away leaves no focus behind it.
    virtual ~Responder();

    virtual Responder* nextResponder() const { return nullptr; }

    virtual void touchesBegan(const TouchSet& touches, const Event& event);
    virtual void touchesMoved(const TouchSet& touches, const Event& event);
    virtual void touchesEnded(const TouchSet& touches, const Event& event);
    virtual void touchesCancelled(const TouchSet& touches, const Event& event);

    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool canResignFirstResponder() const { return true; }
    /// True when this became (or already was) the first responder.
    virtual bool becomeFirstResponder();
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;
    /// The responder that holds first-responder status now, if any.
    static Responder* currentFirstResponder();
    static void resetFirstResponder();

    /// Shown in the keyboard window while this is the first responder: the input view in place
    /// of the keyboard, the accessory view docked above it (or alone at the bottom of the screen
    /// for a responder that does not edit text). Subclasses may compute them.
    virtual std::shared_ptr<View> inputView() const { return inputView_; }
    void setInputView(std::shared_ptr<View> view) { inputView_ = std::move(view); }
    virtual std::shared_ptr<View> inputAccessoryView() const { return inputAccessoryView_; }
    void setInputAccessoryView(std::shared_ptr<View> view) { inputAccessoryView_ = std::move(view); }
    /// Puts this first responder's current input views in the keyboard window again.
    void reloadInputViews();

    /// A view this responder owns (a controller's root view) entered or left a window.
    virtual void ownedViewDidMoveToWindow(Window* /*window*/) {}
    /// Around the layoutSubviews of a view this responder owns.
    virtual void ownedViewWillLayoutSubviews() {}
    virtual void ownedViewDidLayoutSubviews() {}

protected:
    Responder() = default;

private:
    std::shared_ptr<View> inputView_;
    std::shared_ptr<View> inputAccessoryView_;
};

}  // namespace kartova::ui
