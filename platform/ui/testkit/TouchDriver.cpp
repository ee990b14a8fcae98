#include "ui/testkit/TouchDriver.hpp"

#include "dispatch/MainQueue.hpp"
#include "ui/app/Window.hpp"
#include "ui/gestures/TouchDispatcher.hpp"

#include <algorithm>
#include <cmath>

namespace kartova::ui {

namespace {

Point lerp(const Point& a, const Point& b, double t) { return a + (b - a) * t; }

}  // namespace

TouchDriver::TouchDriver(std::shared_ptr<Window> window) : window_(std::move(window)) {}

Point TouchDriver::centerOf(const View& view) {
    const Rect b = view.bounds();
    return view.convertPointTo(b.center(), nullptr);
}

void TouchDriver::wait(double seconds) {
    auto& queue = dispatch::MainQueue::shared();
    if (seconds > 0) {
        queue.advance(seconds);
    } else {
        queue.drain();
    }
}

std::shared_ptr<Touch> TouchDriver::down(const Point& point) {
    auto touch = TouchDispatcher::shared().touchDown(window_, point);
    dispatch::MainQueue::shared().drain();
    return touch;
}

void TouchDriver::move(const std::shared_ptr<Touch>& touch, const Point& point) {
    TouchDispatcher::shared().touchMove(touch, point);
    dispatch::MainQueue::shared().drain();
}

void TouchDriver::press(const std::shared_ptr<Touch>& touch, double force) {
    touch->setForce(force);
    move(touch, touch->locationInWindow());
}

void TouchDriver::up(const std::shared_ptr<Touch>& touch) {
    TouchDispatcher::shared().touchUp(touch);
    dispatch::MainQueue::shared().drain();
}

void TouchDriver::cancel(const std::shared_ptr<Touch>& touch) {
    TouchDispatcher::shared().touchCancel(touch);
    dispatch::MainQueue::shared().drain();
}

void TouchDriver::tap(const Point& point) {
    auto touch = down(point);
    wait(kTapHold);
    up(touch);
}

void TouchDriver::tap(const View& view) { tap(centerOf(view)); }

void TouchDriver::doubleTap(const Point& point) {
    tap(point);
    wait(0.1);
    tap(point);
}

void TouchDriver::doubleTap(const View& view) { doubleTap(centerOf(view)); }

void TouchDriver::longPress(const Point& point, double duration) {
    auto touch = down(point);
    wait(duration);
    up(touch);
}

void TouchDriver::longPress(const View& view, double duration) { longPress(centerOf(view), duration); }

void TouchDriver::pan(const Point& from, const Point& to, double duration, double holdBeforeRelease) {
    auto touch = down(from);
    const int steps = std::max(1, static_cast<int>(std::lround(duration / kFrame)));
    for (int i = 1; i <= steps; ++i) {
        wait(duration / steps);
        move(touch, lerp(from, to, double(i) / steps));
    }
    if (holdBeforeRelease > 0) wait(holdBeforeRelease);
    up(touch);
}

void TouchDriver::fling(const Point& from, const Point& to, double duration) { pan(from, to, duration, 0); }

void TouchDriver::pinch(const Point& center, double fromDistance, double toDistance, double duration) {
    const auto at = [&](double distance, int side) { return Point{center.x + side * distance / 2, center.y}; };
    auto a = down(at(fromDistance, -1));
    auto b = down(at(fromDistance, 1));
    const int steps = std::max(1, static_cast<int>(std::lround(duration / kFrame)));
    for (int i = 1; i <= steps; ++i) {
        wait(duration / steps);
        const double d = fromDistance + (toDistance - fromDistance) * double(i) / steps;
        move(a, at(d, -1));
        move(b, at(d, 1));
    }
    up(a);
    up(b);
}

}  // namespace kartova::ui
