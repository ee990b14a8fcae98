#pragma once

#include "ui/core/Geometry.hpp"
#include "ui/views/Responder.hpp"

#include <memory>

namespace kartova::ui {

class View;
class Window;

/// Drives touches into a window as a shopper's finger would, moving the main queue's manual
/// clock between events (it needs a ManualClock installed). Points are window coordinates; the
/// View overloads use the centre of the view as it is on screen. Each gesture ends with the main
/// queue drained.
class TouchDriver {
public:
    static constexpr double kFrame = 1.0 / 60.0;
    static constexpr double kTapHold = 0.05;

    explicit TouchDriver(std::shared_ptr<Window> window);

    static Point centerOf(const View& view);

    void tap(const Point& point);
    void tap(const View& view);
    /// Two taps 0.1 s apart.
    void doubleTap(const Point& point);
    void doubleTap(const View& view);
    void longPress(const Point& point, double duration = 0.8);
    void longPress(const View& view, double duration = 0.8);
    /// Moves from `from` to `to` at constant speed over `duration`, one move per frame, then
    /// holds still for `holdBeforeRelease` seconds and lifts.
    void pan(const Point& from, const Point& to, double duration = 0.5, double holdBeforeRelease = 0);
    /// A quick swipe released while still moving.
    void fling(const Point& from, const Point& to, double duration = 0.1);
    /// Two fingers on a horizontal line through `center`, from `fromDistance` apart to
    /// `toDistance` apart over `duration`.
    void pinch(const Point& center, double fromDistance, double toDistance, double duration = 0.3);

    // Single steps, for gestures the helpers above do not cover.
    std::shared_ptr<Touch> down(const Point& point);
    void move(const std::shared_ptr<Touch>& touch, const Point& point);
    /// Presses harder or softer where the finger is (a move in place with the new force; the
    /// force stays 0 on a screen without force touch).
    void press(const std::shared_ptr<Touch>& touch, double force);
    void up(const std::shared_ptr<Touch>& touch);
    void cancel(const std::shared_ptr<Touch>& touch);
    void wait(double seconds);

private:
    std::shared_ptr<Window> window_;
};

}  // namespace kartova::ui
