#include "ui/views/ScrollView.hpp"

#include "dispatch/MainQueue.hpp"
#include "dispatch/Timer.hpp"
#include "ui/animation/MediaTimingFunction.hpp"
#include "ui/gestures/GestureRecognizer.hpp"

#include <algorithm>
#include <cmath>

namespace kartova::ui {

namespace {

double clockNow() { return dispatch::MainQueue::shared().now(); }

}  // namespace

ScrollView::ScrollView() : ScrollView(Rect{}) {}

ScrollView::ScrollView(const Rect& frame) : View(frame) {
    setClipsToBounds(true);
    pan_ = std::make_shared<PanGestureRecognizer>([this](GestureRecognizer&) { handlePan(); });
    pan_->setName("scrollView.pan");
    addGestureRecognizer(pan_);
}

ScrollView::~ScrollView() {
    if (link_) link_->invalidate();
}

void ScrollView::setScrollEnabled(bool enabled) {
    scrollEnabled_ = enabled;
    pan_->setEnabled(enabled);
}

void ScrollView::setContentSize(const Size& size) {
    if (contentSize_ == size) return;
    contentSize_ = size;
    setNeedsLayout();
}

Point ScrollView::minimumContentOffset() const { return {-contentInset_.left, -contentInset_.top}; }

Point ScrollView::maximumContentOffset() const {
    const Point min = minimumContentOffset();
    return {std::max(min.x, contentSize_.width + contentInset_.right - bounds().size.width),
            std::max(min.y, contentSize_.height + contentInset_.bottom - bounds().size.height)};
}

bool ScrollView::canScrollHorizontally() const {
    return contentSize_.width + contentInset_.left + contentInset_.right > bounds().size.width || alwaysBounceHorizontal_;
}

bool ScrollView::canScrollVertically() const {
    return contentSize_.height + contentInset_.top + contentInset_.bottom > bounds().size.height || alwaysBounceVertical_;
}

void ScrollView::moveTo(const Point& offset) {
    if (offset == contentOffset()) return;
    Rect b = bounds();
    b.origin = offset;
    setBounds(b);
    didScroll();
    if (delegate_) delegate_->scrollViewDidScroll(*this);
}

void ScrollView::setContentOffset(const Point& offset) {
    stopMotion();
    moveTo(offset);
}

void ScrollView::setContentOffset(const Point& offset, bool animated) {
    if (!animated) {
        setContentOffset(offset);
        return;
    }
    if (offset == contentOffset()) return;
    stopMotion();
    startMotion(Motion::animating, offset, kAnimatedScrollDuration);
}

Point ScrollView::rubberBanded(Point raw) const {
    const Point min = minimumContentOffset(), max = maximumContentOffset();
    const auto band = [&](double v, double lo, double hi) {
        if (v < lo) return bounces_ ? lo - (lo - v) / 2 : lo;
        if (v > hi) return bounces_ ? hi + (v - hi) / 2 : hi;
        return v;
    };
    return {band(raw.x, min.x, max.x), band(raw.y, min.y, max.y)};
}

Point ScrollView::projectedTarget(Point offset, Point velocity) const {
    const double r = decelerationRate_;
    Point target = offset + velocity * (r / (1 - r));
    const Point min = minimumContentOffset(), max = maximumContentOffset();
    if (pagingEnabled_) {
        const Size page = bounds().size;
        const Point origin = pagingOrigin();
        const auto snap = [](double projected, double start, double pageLength, double from) {
            if (pageLength <= 0) return projected;
            const double startPage = std::round((start - from) / pageLength);
            const double targetPage =
                std::clamp(std::round((projected - from) / pageLength), startPage - 1, startPage + 1);
            return from + targetPage * pageLength;
        };
        target = {snap(target.x, dragStartOffset_.x, page.width, origin.x),
                  snap(target.y, dragStartOffset_.y, page.height, origin.y)};
    }
    return {std::clamp(target.x, min.x, max.x), std::clamp(target.y, min.y, max.y)};
}

void ScrollView::handlePan() {
    using State = GestureRecognizer::State;
    switch (pan_->state()) {
        case State::began: {
            stopMotion();
            tracking_ = dragging_ = true;
            dragStartOffset_ = contentOffset();
            dragBaseTranslation_ = pan_->translationIn(this);
            if (delegate_) delegate_->scrollViewWillBeginDragging(*this);
            break;
        }
        case State::changed: {
            const Point t = pan_->translationIn(this) - dragBaseTranslation_;
            Point raw = dragStartOffset_ - t;
            if (!canScrollHorizontally()) raw.x = dragStartOffset_.x;
            if (!canScrollVertically()) raw.y = dragStartOffset_.y;
            moveTo(rubberBanded(raw));
            break;
        }
        case State::ended:
        case State::cancelled: {
            Point velocity;
            if (pan_->state() == State::ended) velocity = pan_->velocityIn(this) * (-1.0 / 1000.0);
            if (!canScrollHorizontally()) velocity.x = 0;
            if (!canScrollVertically()) velocity.y = 0;
            Point target = adjustedTargetContentOffset(projectedTarget(contentOffset(), velocity), velocity);
            if (delegate_) delegate_->scrollViewWillEndDragging(*this, velocity, target);
            const bool decelerate = !nearlyEqual(target, contentOffset(), 1e-6);
            tracking_ = dragging_ = false;
            if (delegate_) delegate_->scrollViewDidEndDragging(*this, decelerate);
            if (decelerate) {
                if (delegate_) delegate_->scrollViewWillBeginDecelerating(*this);
                const Point d = target - contentOffset();
                const double distance = std::max(std::abs(d.x), std::abs(d.y));
                const double r = decelerationRate_;
                // Milliseconds until free decay would be within half a point of the end.
                const double ms = distance > 0.5 ? std::log(0.5 / distance) / std::log(r) : 1000.0 / 60.0;
                startMotion(Motion::decelerating, target, ms / 1000.0);
            }
            break;
        }
        default:
            break;
    }
}

void ScrollView::startMotion(Motion motion, const Point& target, double duration) {
    motion_ = motion;
    motionStart_ = contentOffset();
    motionTarget_ = target;
    motionBegin_ = clockNow();
    motionDuration_ = std::max(duration, 1e-6);
    decelerating_ = motion == Motion::decelerating;
    std::weak_ptr<View> weak = weak_from_this();
    if (link_) link_->invalidate();
    link_ = dispatch::DisplayLink::create([weak](dispatch::DisplayLink&) {
        if (auto self = weak.lock()) static_cast<ScrollView*>(self.get())->tick();
    });
}

void ScrollView::tick() {
    if (motion_ == Motion::none) return;
    const double t = clockNow() - motionBegin_;
    const Motion motion = motion_;
    if (t >= motionDuration_) {
        const bool toTop = scrollingToTop_;
        stopMotion();
        moveTo(motionTarget_);
        if (!delegate_) return;
        if (motion == Motion::decelerating) {
            delegate_->scrollViewDidEndDecelerating(*this);
        } else {
            delegate_->scrollViewDidEndScrollingAnimation(*this);
            if (toTop) delegate_->scrollViewDidScrollToTop(*this);
        }
        return;
    }
    double progress;
    if (motion == Motion::decelerating) {
        const double r = decelerationRate_;
        progress = (1 - std::pow(r, t * 1000)) / (1 - std::pow(r, motionDuration_ * 1000));
    } else {
        progress = MediaTimingFunction::easeInEaseOut().solve(t / motionDuration_);
    }
    moveTo(motionStart_ + (motionTarget_ - motionStart_) * progress);
}

void ScrollView::stopMotion() {
    if (link_) {
        link_->invalidate();
        link_.reset();
    }
    motion_ = Motion::none;
    decelerating_ = false;
    scrollingToTop_ = false;
}

void ScrollView::scrollRectToVisible(const Rect& rect, bool animated) {
    const Rect visible = bounds();
    Point target = visible.origin;
    if (rect.maxX() > visible.maxX()) target.x = rect.maxX() - visible.width();
    if (rect.minX() < target.x) target.x = rect.minX();
    if (rect.maxY() > visible.maxY()) target.y = rect.maxY() - visible.height();
    if (rect.minY() < target.y) target.y = rect.minY();
    const Point min = minimumContentOffset(), max = maximumContentOffset();
    target = {std::clamp(target.x, min.x, max.x), std::clamp(target.y, min.y, max.y)};
    setContentOffset(target, animated);
}

void ScrollView::scrollToTopFromStatusBar() {
    if (!scrollsToTop_) return;
    if (delegate_ && !delegate_->scrollViewShouldScrollToTop(*this)) return;
    const Point top{contentOffset().x, minimumContentOffset().y};
    if (top == contentOffset()) return;
    setContentOffset(top, true);
    scrollingToTop_ = true;
}

}  // namespace kartova::ui
