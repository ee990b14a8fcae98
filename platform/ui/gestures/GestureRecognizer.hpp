#pragma once

#include "ui/core/Geometry.hpp"
#include "ui/views/Responder.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kartova::ui {

class GestureRecognizer;
class View;

class GestureRecognizerDelegate {
public:
    virtual ~GestureRecognizerDelegate() = default;
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer& /*recognizer*/) { return true; }
    virtual bool shouldRecognizeSimultaneously(GestureRecognizer& /*recognizer*/, GestureRecognizer& /*other*/) {
        return false;
    }
    virtual bool shouldReceiveTouch(GestureRecognizer& /*recognizer*/, const Touch& /*touch*/) { return true; }
    virtual bool shouldRequireFailureOf(GestureRecognizer& /*recognizer*/, GestureRecognizer& /*other*/) {
        return false;
    }
};

/// Turns touches into gestures. A recogniser is attached to a view and sees every touch that
/// starts in that view or its descendants; its actions (targets) may live anywhere.
///
/// Arbitration among the recognisers that see the same touches, as this toolkit does it:
///  1. A recogniser that wants to leave `possible` (to began, or straight to ended for discrete
///     gestures) first asks its delegate's should-begin; false makes it fail.
///  2. If it requires another to fail (requireToFail, or its delegate's should-require-failure)
///     and that one is still possible, it waits; it goes on when that one fails and fails when
///     that one recognises.
///  3. If another recogniser already recognised (began, changed or ended) and neither delegate
///     allows the pair to recognise simultaneously, it fails: the first to recognise wins.
///  4. Otherwise it recognises; every other possible recogniser not allowed to run alongside it
///     fails. With cancelsTouchesInView (the default) the views' touches are cancelled and they
///     get no further touches of this sequence.
/// A recogniser in a final state (ended, cancelled, failed) is reset to possible once no touch is
/// down. Disabling a recogniser cancels (began/changed) or fails (possible) it at once.
class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
public:
    enum class State { possible, began, changed, ended, cancelled, failed };
    using Action = std::function<void(GestureRecognizer&)>;

    explicit GestureRecognizer(Action action = nullptr);
    virtual ~GestureRecognizer();
    GestureRecognizer(const GestureRecognizer&) = delete;
    GestureRecognizer& operator=(const GestureRecognizer&) = delete;

    virtual const char* typeName() const { return "GestureRecognizer"; }

    /// Adds an action; returns an id for removeTarget.
    std::uint64_t addTarget(Action action);
    void removeTarget(std::uint64_t id);

    State state() const { return state_; }
    View* view() const { return view_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool cancels) { cancelsTouchesInView_ = cancels; }
    GestureRecognizerDelegate* delegate() const { return delegate_; }
    void setDelegate(GestureRecognizerDelegate* delegate) { delegate_ = delegate; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    /// This recogniser waits for `other` to fail before it recognises.
    void requireToFail(const std::shared_ptr<GestureRecognizer>& other);

    /// The centroid of the tracked touches (the last one's position after they lifted), in
    /// `view`'s coordinates (nullptr: the window's).
    Point locationIn(const View* view) const;
    std::size_t numberOfTouches() const { return touches_.size(); }
    Point locationOfTouch(std::size_t index, const View* view) const;

    // --- Fed by the touch dispatcher ----------------------------------------------------
    virtual void touchesBegan(const TouchSet& touches, const Event& event);
    virtual void touchesMoved(const TouchSet& touches, const Event& event);
    virtual void touchesEnded(const TouchSet& touches, const Event& event);
    virtual void touchesCancelled(const TouchSet& touches, const Event& event);
    /// Back to possible with no touches.
    virtual void reset();

    // Called by View::addGestureRecognizer / removeGestureRecognizer.
    void attachToView(View* view) { view_ = view; }
    void detachFromView(View* view);

    bool isWaiting() const { return pendingState_ != State::possible; }
    bool hasRecognized() const { return state_ == State::began || state_ == State::changed || state_ == State::ended; }
    bool requiresFailureOf(GestureRecognizer& other);
    bool canRunAlongside(GestureRecognizer& other);
    /// Runs the actions (for began, changed, ended and cancelled).
    void fireActions();

protected:
    /// Subclasses move the state here; arbitration above applies when leaving possible.
    void setState(State state);
    /// Touches this recogniser tracks (began and not yet ended).
    const TouchSet& trackedTouches() const { return touches_; }
    /// Main-clock time now.
    static double now();
    /// Runs `block` after `delay` seconds on the main clock unless reset() comes first.
    void after(double delay, std::function<void()> block);
    void cancelTimers();

private:
    friend class GestureArena;
    void track(const TouchSet& touches);
    void untrack(const TouchSet& touches);

    State state_ = State::possible;
    State pendingState_ = State::possible;
    View* view_ = nullptr;
    bool enabled_ = true;
    bool cancelsTouchesInView_ = true;
    GestureRecognizerDelegate* delegate_ = nullptr;
    std::string name_;
    std::vector<std::pair<std::uint64_t, Action>> actions_;
    std::uint64_t nextActionId_ = 1;
    std::vector<std::weak_ptr<GestureRecognizer>> requiredToFail_;
    TouchSet touches_;
    Point lastLocationInWindow_;
    std::shared_ptr<int> timerToken_;
};

/// One or more taps of one finger. A tap fails when the finger moves more than 10 pt from where
/// it went down, or when the next tap of a multi-tap does not begin within 0.35 s of the
/// previous lift.
class TapGestureRecognizer : public GestureRecognizer {
public:
    static constexpr double kSlop = 10;
    static constexpr double kMultiTapWindow = 0.35;

    using GestureRecognizer::GestureRecognizer;
    const char* typeName() const override { return "TapGestureRecognizer"; }

    int numberOfTapsRequired() const { return tapsRequired_; }
    void setNumberOfTapsRequired(int taps) { tapsRequired_ = taps < 1 ? 1 : taps; }

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;
    void reset() override;

private:
    int tapsRequired_ = 1;
    int taps_ = 0;
    Point downLocation_;
};

/// Begins once a finger stayed down for minimumPressDuration (0.5 s) without moving more than
/// allowableMovement (10 pt); then reports changed on moves and ended on lift.
class LongPressGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    const char* typeName() const override { return "LongPressGestureRecognizer"; }

    double minimumPressDuration() const { return minimumPressDuration_; }
    void setMinimumPressDuration(double seconds) { minimumPressDuration_ = seconds; }
    double allowableMovement() const { return allowableMovement_; }
    void setAllowableMovement(double points) { allowableMovement_ = points; }

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;
    void reset() override;

private:
    double minimumPressDuration_ = 0.5;
    double allowableMovement_ = 10;
    Point downLocation_;
};

/// Dragging with one finger. Begins once the finger moved more than 10 pt; translation is
/// measured from where the finger went down (or from the last setTranslation), velocity over
/// the last 100 ms of movement in points per second. A second finger before it begins makes it
/// fail; after it begins extra fingers are ignored.
class PanGestureRecognizer : public GestureRecognizer {
public:
    static constexpr double kHysteresis = 10;
    static constexpr double kVelocityWindow = 0.1;

    using GestureRecognizer::GestureRecognizer;
    const char* typeName() const override { return "PanGestureRecognizer"; }

    Point translationIn(const View* view) const;
    void setTranslation(const Point& translation, const View* view);
    Point velocityIn(const View* view) const;

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;
    void reset() override;

private:
    struct Sample {
        double time;
        Point location;  // window coordinates
    };
    std::shared_ptr<Touch> touch_;
    Point origin_;  // window coordinates the translation is measured from
    std::vector<Sample> samples_;
    double endTime_ = -1;
};

/// Two fingers; scale is the current distance between them over the distance when the second
/// went down. Begins once the distance changed by more than 5 pt.
class PinchGestureRecognizer : public GestureRecognizer {
public:
    static constexpr double kHysteresis = 5;

    using GestureRecognizer::GestureRecognizer;
    const char* typeName() const override { return "PinchGestureRecognizer"; }

    double scale() const { return scale_; }
    void setScale(double scale);
    /// Scale change per second over the last two moves.
    double velocity() const { return velocity_; }

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;
    void reset() override;

private:
    double currentDistance() const;
    double initialDistance_ = 0;
    double scaleBase_ = 1;
    double scale_ = 1;
    double velocity_ = 0;
    double lastTime_ = 0;
};

const char* toString(GestureRecognizer::State state);

}  // namespace kartova::ui
