#pragma once

#include "ui/core/Geometry.hpp"
#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/views/Responder.hpp"

#include <memory>
#include <vector>

namespace kartova::ui {

class Window;

/// The recognisers taking part in the current touch sequence (see GestureRecognizer for the
/// rules it enforces).
class GestureArena {
public:
    static GestureArena& shared();

    void add(const std::shared_ptr<GestureRecognizer>& recognizer);
    void remove(const GestureRecognizer* recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& active() const { return active_; }

    /// Decides whether `r` may leave possible for `target` now (see the rules); applies it,
    /// parks it as waiting, or fails it.
    void requestTransition(GestureRecognizer& r, GestureRecognizer::State target);
    /// A recogniser failed: waiting ones may go on (or fail).
    void recognizerFailed(GestureRecognizer& r);
    /// Resets recognisers in a final state when no touch is down.
    void settle();

    void reset();

private:
    void recognize(GestureRecognizer& r, GestureRecognizer::State target);
    void reevaluateWaiting();
    std::vector<std::shared_ptr<GestureRecognizer>> active_;
};

/// Delivers touches to recognisers and views as a finger would: hit-tests at touch-down, feeds
/// the recognisers of the hit view and its ancestors first, then the view (through its responder
/// chain) unless a recogniser claimed the touches. Timestamps come from the main clock.
/// While a view with exclusive touch is touched, touches that start in other views are ignored
/// (and the other way round).
class TouchDispatcher {
public:
    static TouchDispatcher& shared();

    std::shared_ptr<Touch> touchDown(const std::shared_ptr<Window>& window, const Point& locationInWindow);
    void touchMove(const std::shared_ptr<Touch>& touch, const Point& locationInWindow);
    void touchUp(const std::shared_ptr<Touch>& touch);
    void touchCancel(const std::shared_ptr<Touch>& touch);

    /// Touches down now.
    const TouchSet& touches() const { return down_; }
    /// Cancels the views' touches of this sequence (a recogniser claimed them).
    void cancelViewTouches();

    void reset();

private:
    enum class Phase { began, moved, ended, cancelled };
    void deliver(const std::shared_ptr<Touch>& touch, Phase phase);

    TouchSet down_;
    std::shared_ptr<Touch> delivering_;
    bool viewTouchesCancelled_ = false;
    double lastUpTime_ = -1;
    Point lastUpLocation_;
    int lastTapCount_ = 0;
};

}  // namespace kartova::ui
