#include "ui/gestures/GestureRecognizer.hpp"

#include "dispatch/MainQueue.hpp"
#include "ui/gestures/TouchDispatcher.hpp"
#include "ui/views/View.hpp"

#include <algorithm>
#include <cmath>

namespace kartova::ui {

const char* toString(GestureRecognizer::State state) {
    switch (state) {
        case GestureRecognizer::State::possible: return "possible";
        case GestureRecognizer::State::began: return "began";
        case GestureRecognizer::State::changed: return "changed";
        case GestureRecognizer::State::ended: return "ended";
        case GestureRecognizer::State::cancelled: return "cancelled";
        case GestureRecognizer::State::failed: return "failed";
    }
    return "possible";
}

GestureRecognizer::GestureRecognizer(Action action) {
    if (action) addTarget(std::move(action));
}

GestureRecognizer::~GestureRecognizer() = default;

std::uint64_t GestureRecognizer::addTarget(Action action) {
    const auto id = nextActionId_++;
    actions_.emplace_back(id, std::move(action));
    return id;
}

void GestureRecognizer::removeTarget(std::uint64_t id) {
    actions_.erase(std::remove_if(actions_.begin(), actions_.end(), [&](const auto& a) { return a.first == id; }),
                   actions_.end());
}

void GestureRecognizer::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (enabled) return;
    const auto keep = shared_from_this();
    if (state_ == State::began || state_ == State::changed) {
        state_ = State::cancelled;
        fireActions();
    } else if (state_ == State::possible) {
        state_ = State::failed;
    }
    GestureArena::shared().recognizerFailed(*this);
    reset();
    GestureArena::shared().remove(this);
}

void GestureRecognizer::requireToFail(const std::shared_ptr<GestureRecognizer>& other) {
    if (other && other.get() != this) requiredToFail_.push_back(other);
}

bool GestureRecognizer::requiresFailureOf(GestureRecognizer& other) {
    for (const auto& w : requiredToFail_) {
        if (w.lock().get() == &other) return true;
    }
    return delegate_ && delegate_->shouldRequireFailureOf(*this, other);
}

bool GestureRecognizer::canRunAlongside(GestureRecognizer& other) {
    return (delegate_ && delegate_->shouldRecognizeSimultaneously(*this, other)) ||
           (other.delegate_ && other.delegate_->shouldRecognizeSimultaneously(other, *this));
}

void GestureRecognizer::fireActions() {
    if (state_ == State::failed || state_ == State::possible) return;
    const auto keep = shared_from_this();
    for (const auto& [id, action] : std::vector<std::pair<std::uint64_t, Action>>(actions_)) action(*this);
}

void GestureRecognizer::setState(State target) {
    if (state_ == State::possible && (target == State::began || target == State::ended)) {
        GestureArena::shared().requestTransition(*this, target);
        return;
    }
    if (target == State::failed) {
        if (state_ != State::possible) return;
        pendingState_ = State::possible;
        state_ = State::failed;
        GestureArena::shared().recognizerFailed(*this);
        return;
    }
    if (state_ == State::possible) return;  // changed/cancelled only follow a began
    if (state_ == State::ended || state_ == State::cancelled || state_ == State::failed) return;
    state_ = target;
    fireActions();
}

Point GestureRecognizer::locationIn(const View* view) const {
    Point windowPoint = lastLocationInWindow_;
    if (!touches_.empty()) {
        windowPoint = {};
        for (const auto& t : touches_) windowPoint = windowPoint + t->locationInWindow();
        windowPoint = windowPoint * (1.0 / double(touches_.size()));
    }
    if (!view) return windowPoint;
    return view->convertPointFrom(windowPoint, nullptr);
}

Point GestureRecognizer::locationOfTouch(std::size_t index, const View* view) const {
    if (index >= touches_.size()) return {};
    return touches_[index]->locationIn(view);
}

void GestureRecognizer::track(const TouchSet& touches) {
    for (const auto& t : touches) {
        if (std::find(touches_.begin(), touches_.end(), t) == touches_.end()) touches_.push_back(t);
        lastLocationInWindow_ = t->locationInWindow();
    }
}

void GestureRecognizer::untrack(const TouchSet& touches) {
    for (const auto& t : touches) {
        lastLocationInWindow_ = t->locationInWindow();
        touches_.erase(std::remove(touches_.begin(), touches_.end(), t), touches_.end());
    }
}

void GestureRecognizer::touchesBegan(const TouchSet& touches, const Event&) { track(touches); }

void GestureRecognizer::touchesMoved(const TouchSet& touches, const Event&) {
    for (const auto& t : touches) lastLocationInWindow_ = t->locationInWindow();
}

void GestureRecognizer::touchesEnded(const TouchSet& touches, const Event&) { untrack(touches); }

void GestureRecognizer::touchesCancelled(const TouchSet& touches, const Event&) {
    untrack(touches);
    if (state_ == State::began || state_ == State::changed) {
        setState(State::cancelled);
    } else {
        setState(State::failed);
    }
}

void GestureRecognizer::reset() {
    cancelTimers();
    state_ = State::possible;
    pendingState_ = State::possible;
    touches_.clear();
}

void GestureRecognizer::detachFromView(View* view) {
    if (view_ != view) return;
    view_ = nullptr;
    cancelTimers();
    GestureArena::shared().remove(this);
    state_ = State::possible;
    pendingState_ = State::possible;
    touches_.clear();
}

double GestureRecognizer::now() { return dispatch::MainQueue::shared().now(); }

void GestureRecognizer::after(double delay, std::function<void()> block) {
    if (!timerToken_) timerToken_ = std::make_shared<int>(0);
    std::weak_ptr<int> token = timerToken_;
    std::weak_ptr<GestureRecognizer> self = weak_from_this();
    dispatch::MainQueue::shared().asyncAfter(delay, [token, self, block = std::move(block)] {
        if (token.expired() || self.expired()) return;
        block();
    });
}

void GestureRecognizer::cancelTimers() { timerToken_.reset(); }

// --- Tap -----------------------------------------------------------------------------------

void TapGestureRecognizer::touchesBegan(const TouchSet& touches, const Event& event) {
    GestureRecognizer::touchesBegan(touches, event);
    cancelTimers();  // the next tap came in time
    if (trackedTouches().size() > 1) {
        setState(State::failed);
        return;
    }
    downLocation_ = touches.front()->locationInWindow();
}

void TapGestureRecognizer::touchesMoved(const TouchSet& touches, const Event& event) {
    GestureRecognizer::touchesMoved(touches, event);
    if (touches.front()->locationInWindow().distanceTo(downLocation_) > kSlop) setState(State::failed);
}

void TapGestureRecognizer::touchesEnded(const TouchSet& touches, const Event& event) {
    GestureRecognizer::touchesEnded(touches, event);
    if (state() != State::possible) return;
    ++taps_;
    if (taps_ >= tapsRequired_) {
        setState(State::ended);
        return;
    }
    after(kMultiTapWindow, [this] {
        if (state() == State::possible) setState(State::failed);
    });
}

void TapGestureRecognizer::touchesCancelled(const TouchSet& touches, const Event& event) {
    GestureRecognizer::touchesCancelled(touches, event);
}

void TapGestureRecognizer::reset() {
    GestureRecognizer::reset();
    taps_ = 0;
}

// --- Long press ----------------------------------------------------------------------------

void LongPressGestureRecognizer::touchesBegan(const TouchSet& touches, const Event& event) {
    GestureRecognizer::touchesBegan(touches, event);
    if (trackedTouches().size() > 1) {
        if (state() == State::possible) setState(State::failed);
        return;
    }
    downLocation_ = touches.front()->locationInWindow();
    after(minimumPressDuration_, [this] {
        if (state() == State::possible && !trackedTouches().empty()) setState(State::began);
    });
}

void LongPressGestureRecognizer::touchesMoved(const TouchSet& touches, const Event& event) {
    GestureRecognizer::touchesMoved(touches, event);
    if (state() == State::possible) {
        if (touches.front()->locationInWindow().distanceTo(downLocation_) > allowableMovement_) {
            setState(State::failed);
        }
    } else {
        setState(State::changed);
    }
}

void LongPressGestureRecognizer::touchesEnded(const TouchSet& touches, const Event& event) {
    GestureRecognizer::touchesEnded(touches, event);
    if (state() == State::began || state() == State::changed) {
        setState(State::ended);
    } else if (state() == State::possible && !isWaiting()) {
        setState(State::failed);
    }
}

void LongPressGestureRecognizer::touchesCancelled(const TouchSet& touches, const Event& event) {
    GestureRecognizer::touchesCancelled(touches, event);
}

void LongPressGestureRecognizer::reset() { GestureRecognizer::reset(); }

// --- Pan -----------------------------------------------------------------------------------

namespace {

// Converts a window-space vector into `view`'s space (rotation and scale, no translation).
Point vectorIn(const View* view, const Point& v) {
    if (!view) return v;
    const Point a = view->convertPointFrom({0, 0}, nullptr);
    const Point b = view->convertPointFrom(v, nullptr);
    return b - a;
}

Point vectorToWindow(const View* view, const Point& v) {
    if (!view) return v;
    const Point a = view->convertPointTo({0, 0}, nullptr);
    const Point b = view->convertPointTo(v, nullptr);
    return b - a;
}

}  // namespace

void PanGestureRecognizer::touchesBegan(const TouchSet& touches, const Event& event) {
    if (touch_) {
        // One finger only: a second one before the pan began ends its chances.
        if (state() == State::possible) setState(State::failed);
        return;
    }
    GestureRecognizer::touchesBegan(touches, event);
    touch_ = touches.front();
    origin_ = touch_->locationInWindow();
    samples_ = {{now(), origin_}};
}

void PanGestureRecognizer::touchesMoved(const TouchSet& touches, const Event& event) {
    if (!touch_ || touches.front() != touch_) return;
    GestureRecognizer::touchesMoved(touches, event);
    const Point p = touch_->locationInWindow();
    const double t = now();
    samples_.push_back({t, p});
    // Keep the newest sample older than the window: it anchors the velocity.
    while (samples_.size() > 2 && t - samples_[1].time > kVelocityWindow + 1e-9) samples_.erase(samples_.begin());
    if (state() == State::possible) {
        if (p.distanceTo(origin_) > kHysteresis && !isWaiting()) setState(State::began);
    } else {
        setState(State::changed);
    }
}

void PanGestureRecognizer::touchesEnded(const TouchSet& touches, const Event& event) {
    if (!touch_ || touches.front() != touch_) return;
    GestureRecognizer::touchesEnded(touches, event);
    endTime_ = now();
    touch_.reset();
    if (state() == State::began || state() == State::changed) {
        setState(State::ended);
    } else if (state() == State::possible) {
        setState(State::failed);
    }
}

void PanGestureRecognizer::touchesCancelled(const TouchSet& touches, const Event& event) {
    if (!touch_ || touches.front() != touch_) return;
    touch_.reset();
    GestureRecognizer::touchesCancelled(touches, event);
}

void PanGestureRecognizer::reset() {
    GestureRecognizer::reset();
    touch_.reset();
    samples_.clear();
    endTime_ = -1;
}

Point PanGestureRecognizer::translationIn(const View* view) const {
    const Point current = touch_ ? touch_->locationInWindow() : (samples_.empty() ? origin_ : samples_.back().location);
    return vectorIn(view, current - origin_);
}

void PanGestureRecognizer::setTranslation(const Point& translation, const View* view) {
    const Point current = touch_ ? touch_->locationInWindow() : (samples_.empty() ? origin_ : samples_.back().location);
    origin_ = current - vectorToWindow(view, translation);
}

Point PanGestureRecognizer::velocityIn(const View* view) const {
    if (samples_.empty()) return {};
    // Movement over the last 100 ms up to now: a finger that stopped has no velocity.
    const double t = touch_ ? now() : (endTime_ >= 0 ? endTime_ : samples_.back().time);
    const Sample* anchor = &samples_.front();
    for (const auto& s : samples_) {
        if (s.time <= t - kVelocityWindow + 1e-9) anchor = &s;
    }
    const double dt = t - anchor->time;
    if (dt <= 0) return {};
    return vectorIn(view, (samples_.back().location - anchor->location) * (1.0 / dt));
}

// --- Pinch ---------------------------------------------------------------------------------

double PinchGestureRecognizer::currentDistance() const {
    const auto& t = trackedTouches();
    if (t.size() < 2) return 0;
    return t[0]->locationInWindow().distanceTo(t[1]->locationInWindow());
}

void PinchGestureRecognizer::touchesBegan(const TouchSet& touches, const Event& event) {
    GestureRecognizer::touchesBegan(touches, event);
    if (trackedTouches().size() == 2) {
        initialDistance_ = currentDistance();
        lastTime_ = now();
    }
}

void PinchGestureRecognizer::touchesMoved(const TouchSet& touches, const Event& event) {
    GestureRecognizer::touchesMoved(touches, event);
    if (trackedTouches().size() < 2 || initialDistance_ <= 0) return;
    const double distance = currentDistance();
    const double newScale = scaleBase_ * distance / initialDistance_;
    const double t = now();
    if (t > lastTime_) velocity_ = (newScale - scale_) / (t - lastTime_);
    lastTime_ = t;
    if (state() == State::possible) {
        if (std::abs(distance - initialDistance_) > kHysteresis && !isWaiting()) {
            scale_ = newScale;
            setState(State::began);
        }
        return;
    }
    scale_ = newScale;
    setState(State::changed);
}

void PinchGestureRecognizer::touchesEnded(const TouchSet& touches, const Event& event) {
    GestureRecognizer::touchesEnded(touches, event);
    if (state() == State::began || state() == State::changed) {
        if (trackedTouches().size() < 2) setState(State::ended);
    } else if (state() == State::possible && trackedTouches().size() < 2) {
        setState(State::failed);
    }
}

void PinchGestureRecognizer::touchesCancelled(const TouchSet& touches, const Event& event) {
    GestureRecognizer::touchesCancelled(touches, event);
}

void PinchGestureRecognizer::setScale(double scale) {
    // Rebase so the current finger distance means `scale`.
    const double distance = currentDistance();
    if (distance > 0) {
        initialDistance_ = distance;
        scaleBase_ = scale;
    }
    scale_ = scale;
}

void PinchGestureRecognizer::reset() {
    GestureRecognizer::reset();
    initialDistance_ = 0;
    scaleBase_ = 1;
    scale_ = 1;
    velocity_ = 0;
}

}  // namespace kartova::ui
