#include "ui/controls/Control.hpp"

#include <algorithm>

namespace kartova::ui {

Control::Control() : Control(Rect{}) {}
Control::Control(const Rect& frame) : View(frame) {}

void Control::setStateBit(unsigned bit, bool on) {
    const unsigned next = on ? (state_ | bit) : (state_ & ~bit);
    if (next == state_) return;
    state_ = next;
    setNeedsDisplay();
    stateDidChange();
}

void Control::setEnabled(bool enabled) {
    setStateBit(controlStateDisabled, !enabled);
    if (!enabled && tracking_) cancelTracking(nullptr);
}
void Control::setSelected(bool selected) { setStateBit(controlStateSelected, selected); }
void Control::setHighlighted(bool highlighted) { setStateBit(controlStateHighlighted, highlighted); }

void Control::setContentHorizontalAlignment(ContentHorizontalAlignment a) {
    horizontal_ = a;
    setNeedsLayout();
}

void Control::setContentVerticalAlignment(ContentVerticalAlignment a) {
    vertical_ = a;
    setNeedsLayout();
}

void Control::addTarget(const void* target, Action action, unsigned events) {
    if (!action || events == 0) return;
    actions_.push_back({target, std::move(action), events, nextId_++});
}

void Control::removeTarget(const void* target, unsigned events) {
    for (auto& e : actions_) {
        if (!target || e.target == target) e.events &= ~events;
    }
    std::erase_if(actions_, [](const Entry& e) { return e.events == 0; });
}

unsigned Control::allControlEvents() const {
    unsigned all = 0;
    for (const auto& e : actions_) all |= e.events;
    return all;
}

void Control::sendActionsForControlEvents(unsigned events) {
    // Actions may add or remove actions (or release the control): run a snapshot, keeping
    // ourselves alive, and skip entries removed meanwhile.
    auto keepAlive = weak_from_this().lock();
    std::vector<std::pair<std::uint64_t, Action>> due;
    for (const auto& e : actions_) {
        if (e.events & events) due.emplace_back(e.id, e.action);
    }
    for (auto& [id, action] : due) {
        const bool stillThere = std::any_of(actions_.begin(), actions_.end(), [&](const Entry& e) {
            return e.id == id && (e.events & events);
        });
        if (stillThere) action(*this);
    }
}

bool Control::isInsideForTracking(const Touch& touch) const {
    const Point p = touch.locationIn(this);
    return bounds().insetBy(-kTouchSlop, -kTouchSlop).contains(p);
}

bool Control::beginTracking(const Touch&, const Event*) { return true; }
bool Control::continueTracking(const Touch&, const Event*) { return true; }
void Control::endTracking(const Touch*, const Event*) {}
void Control::cancelTracking(const Event*) {}

void Control::touchesBegan(const TouchSet& touches, const Event& event) {
    if (touches.empty() || !isEnabled()) return;
    const Touch& touch = *touches.front();
    trackedTouch_ = &touch;
    touchInside_ = true;
    setHighlighted(true);
    sendActionsForControlEvents(touch.tapCount() > 1 ? (touchDown | touchDownRepeat) : touchDown);
    tracking_ = beginTracking(touch, &event);
}

void Control::touchesMoved(const TouchSet& touches, const Event& event) {
    if (!trackedTouch_ || touches.empty()) return;
    const Touch& touch = *touches.front();
    const bool wasInside = touchInside_;
    touchInside_ = isInsideForTracking(touch);
    setHighlighted(touchInside_);
    if (wasInside != touchInside_) sendActionsForControlEvents(touchInside_ ? touchDragEnter : touchDragExit);
    sendActionsForControlEvents(touchInside_ ? touchDragInside : touchDragOutside);
    if (tracking_) tracking_ = continueTracking(touch, &event);
}

void Control::touchesEnded(const TouchSet& touches, const Event& event) {
    if (!trackedTouch_ || touches.empty()) return;
    auto keepAlive = weak_from_this().lock();
    const Touch& touch = *touches.front();
    touchInside_ = isInsideForTracking(touch);
    trackedTouch_ = nullptr;
    setHighlighted(false);
    if (tracking_) endTracking(&touch, &event);
    tracking_ = false;
    sendActionsForControlEvents(touchInside_ ? touchUpInside : touchUpOutside);
    touchInside_ = false;
}

void Control::touchesCancelled(const TouchSet&, const Event& event) {
    if (!trackedTouch_) return;
    auto keepAlive = weak_from_this().lock();
    trackedTouch_ = nullptr;
    setHighlighted(false);
    if (tracking_) cancelTracking(&event);
    tracking_ = false;
    touchInside_ = false;
    sendActionsForControlEvents(touchCancel);
}

View* Control::hitTest(const Point& point, const Event* event) {
    if (!isEnabled()) return nullptr;
    return View::hitTest(point, event);
}

}  // namespace kartova::ui
