#pragma once

#include "ui/core/Geometry.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/gestures/GestureRecognizer.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace kartova {

enum class VerticalDrawerState { closed, halfClosed, opened, middle };

class VerticalViewDrawer;

/// Told about a drawer's states and moves; the drawer comes first.
class VerticalViewDrawerDelegate {
public:
    virtual ~VerticalViewDrawerDelegate() = default;
    /// A released drag decided to close the drawer; the closing animation follows.
    virtual void verticalViewDrawerWillChangedState(VerticalViewDrawer&, VerticalDrawerState /*from*/,
                                                    VerticalDrawerState /*to*/) {}
    /// After every assignment of the drawer's state.
    virtual void verticalViewDrawerDidChangedState(VerticalViewDrawer&, VerticalDrawerState /*from*/,
                                                   VerticalDrawerState /*to*/) {}
    /// A movement animation is about to start.
    virtual void verticalViewDrawerWillAnimateToPositionY(VerticalViewDrawer&, ui::Float /*y*/, double /*dampingRatio*/,
                                                          double /*duration*/) {}
};

/// A view a drawer moves, with the scroll view inside it that shares the drag.
class VerticalViewDrawerView {
public:
    virtual ~VerticalViewDrawerView() = default;
    virtual std::shared_ptr<ui::ScrollView> internalScrollView() = 0;
};

/// Turns a view into a bottom drawer between an opened (upper) and a closed (lower) y. The user
/// drags it; a flick or a release past a threshold snaps it to a side. The scroll view inside
/// hands the drag over at its top edge: pulling the list down at its first row moves the
/// drawer, and pushing a drawer that is not fully open up opens it before the list scrolls.
/// Only the y of the view's frame changes. Main thread only.
class VerticalViewDrawer : public std::enable_shared_from_this<VerticalViewDrawer> {
public:
    /// Faster releases than this (points per second) are flicks.
    static constexpr double kFlickVelocity = 500;
    /// From closed, a slow release opens from this progress on; from opened it stays open from
    /// the upper threshold on.
    static constexpr double kOpenThreshold = 0.1;
    static constexpr double kStayOpenThreshold = 0.9;
    /// Seconds for the whole distance.
    static constexpr double kFullDistanceDuration = 0.6;

    /// Installs the pan handlers on the view and on the scroll view's own pan recognizer.
    static std::shared_ptr<VerticalViewDrawer> make(std::shared_ptr<ui::View> view,
                                                    std::shared_ptr<ui::ScrollView> internalScrollView,
                                                    ui::Float openedY, ui::Float closedY);
    VerticalViewDrawer(std::shared_ptr<ui::View> view, std::shared_ptr<ui::ScrollView> internalScrollView,
                       ui::Float openedY, ui::Float closedY);
    ~VerticalViewDrawer();
    VerticalViewDrawer(const VerticalViewDrawer&) = delete;
    VerticalViewDrawer& operator=(const VerticalViewDrawer&) = delete;

    const std::shared_ptr<ui::View>& view() const { return view_; }
    const std::shared_ptr<ui::ScrollView>& internalScrollView() const { return scrollView_; }

    /// Animates to the state's position (closed or opened), then assigns the state and calls
    /// `completion`. An interrupted move drops both.
    void setState(VerticalDrawerState state, std::function<void()> completion = nullptr);
    VerticalDrawerState state() const { return state_; }

    ui::Float openedY = 0;
    ui::Float halfClosedY = 200;
    ui::Float closedY = 0;
    std::weak_ptr<VerticalViewDrawerDelegate> delegate;
    /// False: pans neither move the drawer nor change its state.
    bool isUserInteractionEnabled = true;
    /// Seconds the scroll view takes back to offset zero during a hand-over.
    double animTime = 0.3;

    /// 0 at the closed position, 1 at the opened one.
    double progress() const;
    /// The side a released drag snaps to: `vy` is the release's vertical velocity (down is
    /// positive), `progress` where it was released. None: it stays where it is.
    static std::optional<VerticalDrawerState> releaseDecision(VerticalDrawerState previousState, double progress,
                                                              double vy);
    /// The spring's damping ratio for a move at `velocity` points per second.
    static double dampingRatio(double velocity);

private:
    void handleAnimation(double toProgress, double velocity, std::function<void()> completion);
    void animateListView(ui::Float y, double duration, double velocity, std::function<void()> completion);
    void handleViewPan(ui::PanGestureRecognizer& gesture);
    void handleScrollPan(ui::PanGestureRecognizer& gesture);
    void handleMovement(ui::PanGestureRecognizer& gesture, ui::Float additionalOffset);
    void assignState(VerticalDrawerState state);
    bool atTop() const;

    std::shared_ptr<ui::View> view_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::PanGestureRecognizer> viewPan_;
    std::uint64_t scrollPanTarget_ = 0;
    bool lockInternalScroll_ = false;
    std::shared_ptr<ui::ViewPropertyAnimator> viewAnimator_;
    VerticalDrawerState previousState_ = VerticalDrawerState::closed;
    VerticalDrawerState state_ = VerticalDrawerState::closed;
    std::function<void(bool)> animTimeReset_;
};

}  // namespace kartova
