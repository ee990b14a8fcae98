#pragma once

#include "ui/views/View.hpp"

#include <cstdint>
#include <functional>
#include <vector>

namespace kartova::ui {

/// Control states with the toolkit's bit values; normal is no bit.
enum ControlState : unsigned {
    controlStateNormal = 0,
    controlStateHighlighted = 1 << 0,
    controlStateDisabled = 1 << 1,
    controlStateSelected = 1 << 2,
    controlStateFocused = 1 << 3,
};

/// Control events with the toolkit's bit values.
enum ControlEvents : unsigned {
    touchDown = 1 << 0,
    touchDownRepeat = 1 << 1,
    touchDragInside = 1 << 2,
    touchDragOutside = 1 << 3,
    touchDragEnter = 1 << 4,
    touchDragExit = 1 << 5,
    touchUpInside = 1 << 6,
    touchUpOutside = 1 << 7,
    touchCancel = 1 << 8,
    valueChanged = 1 << 12,
    primaryActionTriggered = 1 << 13,
    editingDidBegin = 1 << 16,
    editingChanged = 1 << 17,
    editingDidEnd = 1 << 18,
    editingDidEndOnExit = 1 << 19,
    allTouchEvents = 0x0FFF,
    allEditingEvents = 0x000F0000,
    allEvents = 0xFFFFFFFF,
};

enum class ContentHorizontalAlignment { center, left, right, fill };
enum class ContentVerticalAlignment { center, top, bottom, fill };

/// A view that turns touches into events for its targets.
///
/// Tracking: a touch that starts in the control asks beginTracking; while it moves,
/// continueTracking (stopping when it returns false); at the end endTracking, or cancelTracking
/// when the touch is cancelled. The control is highlighted while the finger is "inside", which,
/// as on the phone, reaches 70 points past the bounds once tracking has begun.
///
/// Actions run synchronously in the order they were added. A target is any address the caller
/// uses to remove its actions again (usually the owning object).
class Control : public View {
public:
    using Action = std::function<void(Control& sender)>;
    static constexpr Float kTouchSlop = 70;

    Control();
    explicit Control(const Rect& frame);

    const char* typeName() const override { return "Control"; }

    bool isEnabled() const { return !(state_ & controlStateDisabled); }
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return state_ & controlStateSelected; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return state_ & controlStateHighlighted; }
    virtual void setHighlighted(bool highlighted);
    unsigned state() const { return state_; }

    ContentHorizontalAlignment contentHorizontalAlignment() const { return horizontal_; }
    void setContentHorizontalAlignment(ContentHorizontalAlignment a);
    ContentVerticalAlignment contentVerticalAlignment() const { return vertical_; }
    void setContentVerticalAlignment(ContentVerticalAlignment a);

    void addTarget(const void* target, Action action, unsigned events);
    /// Removes `target`'s actions for any of `events` (nullptr target: everyone's).
    void removeTarget(const void* target, unsigned events = allEvents);
    /// Events some action listens for.
    unsigned allControlEvents() const;
    bool hasActions(unsigned events) const { return allControlEvents() & events; }
    /// Runs the actions registered for any of `events`.
    void sendActionsForControlEvents(unsigned events);

    bool isTracking() const { return tracking_; }
    bool isTouchInside() const { return touchInside_; }

    virtual bool beginTracking(const Touch& touch, const Event* event);
    virtual bool continueTracking(const Touch& touch, const Event* event);
    virtual void endTracking(const Touch* touch, const Event* event);
    virtual void cancelTracking(const Event* event);

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;
    /// Disabled controls take no touches.
    View* hitTest(const Point& point, const Event* event = nullptr) override;

protected:
    /// Called after enabled, selected or highlighted changed.
    virtual void stateDidChange() {}

private:
    void setStateBit(unsigned bit, bool on);
    bool isInsideForTracking(const Touch& touch) const;

    struct Entry {
        const void* target;
        Action action;
        unsigned events;
        std::uint64_t id;
    };
    std::vector<Entry> actions_;
    std::uint64_t nextId_ = 1;
    unsigned state_ = controlStateNormal;
    ContentHorizontalAlignment horizontal_ = ContentHorizontalAlignment::center;
    ContentVerticalAlignment vertical_ = ContentVerticalAlignment::center;
    bool tracking_ = false;
    bool touchInside_ = false;
    const Touch* trackedTouch_ = nullptr;
};

}  // namespace kartova::ui
