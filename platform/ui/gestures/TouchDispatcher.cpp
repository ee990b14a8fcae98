#include "ui/gestures/TouchDispatcher.hpp"

#include "dispatch/MainQueue.hpp"
#include "ui/app/Window.hpp"
#include "ui/text/Keyboard.hpp"

#include <algorithm>

namespace kartova::ui {

// --- GestureArena --------------------------------------------------------------------------

GestureArena& GestureArena::shared() {
    static GestureArena* arena = new GestureArena();
    return *arena;
}

void GestureArena::add(const std::shared_ptr<GestureRecognizer>& r) {
    if (std::find(active_.begin(), active_.end(), r) == active_.end()) active_.push_back(r);
}

void GestureArena::remove(const GestureRecognizer* r) {
    active_.erase(std::remove_if(active_.begin(), active_.end(), [&](const auto& a) { return a.get() == r; }),
                  active_.end());
}

void GestureArena::requestTransition(GestureRecognizer& r, GestureRecognizer::State target) {
    using State = GestureRecognizer::State;
    if (r.delegate_ && !r.delegate_->gestureRecognizerShouldBegin(r)) {
        r.pendingState_ = State::possible;
        r.state_ = State::failed;
        recognizerFailed(r);
        return;
    }
    for (const auto& other : std::vector<std::shared_ptr<GestureRecognizer>>(active_)) {
        if (other.get() == &r || !r.requiresFailureOf(*other)) continue;
        if (other->hasRecognized()) {
            r.pendingState_ = State::possible;
            r.state_ = State::failed;
            recognizerFailed(r);
            return;
        }
        if (other->state() == State::possible) {
            r.pendingState_ = target;  // wait for it to fail
            return;
        }
    }
    for (const auto& other : active_) {
        if (other.get() != &r && other->hasRecognized() && !r.canRunAlongside(*other)) {
            r.pendingState_ = State::possible;
            r.state_ = State::failed;
            recognizerFailed(r);
            return;
        }
    }
    recognize(r, target);
}

void GestureArena::recognize(GestureRecognizer& r, GestureRecognizer::State target) {
    using State = GestureRecognizer::State;
    r.pendingState_ = State::possible;
    r.state_ = target;
    const auto keep = r.shared_from_this();
    for (const auto& other : std::vector<std::shared_ptr<GestureRecognizer>>(active_)) {
        if (other.get() == &r || other->state() != State::possible || r.canRunAlongside(*other)) continue;
        other->pendingState_ = State::possible;
        other->state_ = State::failed;
        other->cancelTimers();
    }
    if (r.cancelsTouchesInView()) TouchDispatcher::shared().cancelViewTouches();
    r.fireActions();
    reevaluateWaiting();
    settle();
}

void GestureArena::recognizerFailed(GestureRecognizer& r) {
    r.cancelTimers();
    reevaluateWaiting();
    settle();
}

void GestureArena::reevaluateWaiting() {
    using State = GestureRecognizer::State;
    for (const auto& w : std::vector<std::shared_ptr<GestureRecognizer>>(active_)) {
        if (w->state() != State::possible || !w->isWaiting()) continue;
        bool stillWaiting = false;
        for (const auto& other : active_) {
            if (other != w && w->requiresFailureOf(*other) && other->state() == State::possible) stillWaiting = true;
        }
        if (!stillWaiting) requestTransition(*w, w->pendingState_);
    }
}

void GestureArena::settle() {
    if (!TouchDispatcher::shared().touches().empty()) return;
    using State = GestureRecognizer::State;
    for (const auto& r : std::vector<std::shared_ptr<GestureRecognizer>>(active_)) {
        const State s = r->state();
        if (s == State::ended || s == State::cancelled || s == State::failed) {
            r->reset();
            remove(r.get());
        }
    }
}

void GestureArena::reset() { active_.clear(); }

// --- TouchDispatcher -----------------------------------------------------------------------

TouchDispatcher& TouchDispatcher::shared() {
    static TouchDispatcher* dispatcher = new TouchDispatcher();
    return *dispatcher;
}

std::shared_ptr<Touch> TouchDispatcher::touchDown(const std::shared_ptr<Window>& target, const Point& p) {
    const double now = dispatch::MainQueue::shared().now();
    // The keyboard window lies over every window at the same screen coordinates: a finger on
    // the keyboard or its accessory touches that, wherever the driver aimed.
    std::shared_ptr<Window> window = target;
    View* hit = nullptr;
    if (auto keyboard = Keyboard::shared().window(); keyboard && keyboard != target) {
        if ((hit = keyboard->hitTest(p))) window = keyboard;
    }
    auto touch = std::make_shared<Touch>(window, p, now);
    if (!hit) hit = window->hitTest(p);
    // An exclusive-touch view being touched keeps other views from getting touches, and the
    // other way round; such a touch goes nowhere.
    for (const auto& other : down_) {
        View* v = other->view();
        if (hit && v && v != hit && (v->isExclusiveTouch() || hit->isExclusiveTouch())) return touch;
    }
    if (hit) touch->setView(hit->shared_from_this());

    const bool continuesTaps = lastUpTime_ >= 0 && now - lastUpTime_ <= TapGestureRecognizer::kMultiTapWindow &&
                               p.distanceTo(lastUpLocation_) <= TapGestureRecognizer::kSlop;
    touch->setTapCount(continuesTaps ? lastTapCount_ + 1 : 1);

    std::vector<std::shared_ptr<GestureRecognizer>> recognizers;
    for (View* v = hit; v; v = v->superview()) {
        for (const auto& r : v->gestureRecognizers()) {
            if (!r->isEnabled()) continue;
            if (r->delegate() && !r->delegate()->shouldReceiveTouch(*r, *touch)) continue;
            recognizers.push_back(r);
        }
    }
    touch->setRecognizers(recognizers);
    if (down_.empty()) viewTouchesCancelled_ = false;
    down_.push_back(touch);
    for (const auto& r : recognizers) GestureArena::shared().add(r);
    deliver(touch, Phase::began);
    return touch;
}

void TouchDispatcher::touchMove(const std::shared_ptr<Touch>& touch, const Point& p) {
    touch->moveTo(p, dispatch::MainQueue::shared().now(), Touch::Phase::moved);
    deliver(touch, Phase::moved);
}

void TouchDispatcher::touchUp(const std::shared_ptr<Touch>& touch) {
    const double now = dispatch::MainQueue::shared().now();
    touch->moveTo(touch->locationInWindow(), now, Touch::Phase::ended);
    down_.erase(std::remove(down_.begin(), down_.end(), touch), down_.end());
    lastUpTime_ = now;
    lastUpLocation_ = touch->locationInWindow();
    lastTapCount_ = touch->tapCount();
    deliver(touch, Phase::ended);
    GestureArena::shared().settle();
}

void TouchDispatcher::touchCancel(const std::shared_ptr<Touch>& touch) {
    touch->moveTo(touch->locationInWindow(), dispatch::MainQueue::shared().now(), Touch::Phase::cancelled);
    down_.erase(std::remove(down_.begin(), down_.end(), touch), down_.end());
    deliver(touch, Phase::cancelled);
    GestureArena::shared().settle();
}

void TouchDispatcher::deliver(const std::shared_ptr<Touch>& touch, Phase phase) {
    delivering_ = touch;
    const TouchSet touches{touch};
    Event event;
    event.timestamp = touch->timestamp();
    event.allTouches = down_;
    if (phase == Phase::ended || phase == Phase::cancelled) event.allTouches.push_back(touch);
    using State = GestureRecognizer::State;
    for (const auto& r : touch->gestureRecognizers()) {
        const auto& active = GestureArena::shared().active();
        if (std::find(active.begin(), active.end(), r) == active.end()) continue;
        if (!r->isEnabled()) continue;
        const State s = r->state();
        if (s != State::possible && s != State::began && s != State::changed) continue;
        switch (phase) {
            case Phase::began: r->touchesBegan(touches, event); break;
            case Phase::moved: r->touchesMoved(touches, event); break;
            case Phase::ended: r->touchesEnded(touches, event); break;
            case Phase::cancelled: r->touchesCancelled(touches, event); break;
        }
    }
    delivering_.reset();
    View* view = touch->view();
    if (!view || viewTouchesCancelled_) return;
    switch (phase) {
        case Phase::began: view->touchesBegan(touches, event); break;
        case Phase::moved: view->touchesMoved(touches, event); break;
        case Phase::ended: view->touchesEnded(touches, event); break;
        case Phase::cancelled: view->touchesCancelled(touches, event); break;
    }
}

void TouchDispatcher::cancelViewTouches() {
    if (viewTouchesCancelled_) return;
    viewTouchesCancelled_ = true;
    Event event;
    event.timestamp = dispatch::MainQueue::shared().now();
    TouchSet touches = down_;
    if (delivering_ && std::find(touches.begin(), touches.end(), delivering_) == touches.end()) {
        touches.push_back(delivering_);  // the touch being delivered, already lifted
    }
    event.allTouches = touches;
    for (const auto& touch : touches) {
        if (View* view = touch->view()) view->touchesCancelled({touch}, event);
    }
}

void TouchDispatcher::reset() {
    down_.clear();
    viewTouchesCancelled_ = false;
    lastUpTime_ = -1;
    lastTapCount_ = 0;
    GestureArena::shared().reset();
}

}  // namespace kartova::ui
