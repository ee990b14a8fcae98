#pragma once

#include "ui/views/View.hpp"

#include <memory>

namespace kartova::dispatch {
class DisplayLink;
}

namespace kartova::ui {

class PanGestureRecognizer;
class ScrollView;

/// Told what the scroll view does, in this order for a drag: will-begin-dragging, did-scroll
/// (each move), will-end-dragging (may rewrite the target), did-end-dragging (with whether it
/// will decelerate), will-begin-decelerating, did-scroll (each frame), did-end-decelerating.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView& /*scrollView*/) {}
    virtual void scrollViewWillBeginDragging(ScrollView& /*scrollView*/) {}
    /// `velocity` in points per millisecond (positive: content offset growing).
    virtual void scrollViewWillEndDragging(ScrollView& /*scrollView*/, Point /*velocity*/, Point& /*targetOffset*/) {}
    virtual void scrollViewDidEndDragging(ScrollView& /*scrollView*/, bool /*willDecelerate*/) {}
    virtual void scrollViewWillBeginDecelerating(ScrollView& /*scrollView*/) {}
    virtual void scrollViewDidEndDecelerating(ScrollView& /*scrollView*/) {}
    virtual void scrollViewDidEndScrollingAnimation(ScrollView& /*scrollView*/) {}
    virtual bool scrollViewShouldScrollToTop(ScrollView& /*scrollView*/) { return true; }
    virtual void scrollViewDidScrollToTop(ScrollView& /*scrollView*/) {}
};

/// A view whose bounds origin (the content offset) moves over a larger content.
///
/// Physics, as this toolkit does it:
///  - While dragging, the offset follows the finger from where the drag began; past an edge it
///    moves half the finger's distance (when bouncing) or stops at the edge.
///  - On release the velocity v (points per millisecond, over the last 100 ms) projects a target
///    offset + v * r / (1 - r) with r the deceleration rate; it is clamped to the content, or,
///    with paging, snapped to the nearest page no more than one page from the page the drag
///    began on. The delegate's will-end-dragging may rewrite it. The view decelerates when the
///    target differs from the offset.
///  - Deceleration follows the exponential decay of rate r per millisecond, normalised to land
///    exactly on the target when the remaining distance would drop below half a point, ticking
///    on the display link (60 Hz on the main clock).
///  - setContentOffset animated moves over 0.3 s ease-in-out with did-scroll each frame, then
///    did-end-scrolling-animation; nothing happens when the target is the current offset.
///    Not animated, it stops any deceleration or animation without their end calls.
class ScrollView : public View {
public:
    static constexpr double kDecelerationNormal = 0.998;
    static constexpr double kDecelerationFast = 0.99;
    static constexpr double kAnimatedScrollDuration = 0.3;

    ScrollView();
    explicit ScrollView(const Rect& frame);
    ~ScrollView() override;

    const char* typeName() const override { return "ScrollView"; }

    Point contentOffset() const { return bounds().origin; }
    void setContentOffset(const Point& offset);
    void setContentOffset(const Point& offset, bool animated);
    const Size& contentSize() const { return contentSize_; }
    void setContentSize(const Size& size);
    const EdgeInsets& contentInset() const { return contentInset_; }
    void setContentInset(const EdgeInsets& insets) { contentInset_ = insets; }
    /// The insets the offset limits use (the content inset; no automatic adjustment).
    EdgeInsets adjustedContentInset() const { return contentInset_; }
    const EdgeInsets& scrollIndicatorInsets() const { return indicatorInsets_; }
    void setScrollIndicatorInsets(const EdgeInsets& insets) { indicatorInsets_ = insets; }
    bool showsVerticalScrollIndicator() const { return showsVertical_; }
    void setShowsVerticalScrollIndicator(bool shows) { showsVertical_ = shows; }
    bool showsHorizontalScrollIndicator() const { return showsHorizontal_; }
    void setShowsHorizontalScrollIndicator(bool shows) { showsHorizontal_ = shows; }

    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled);
    bool bounces() const { return bounces_; }
    void setBounces(bool bounces) { bounces_ = bounces; }
    bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
    void setAlwaysBounceVertical(bool b) { alwaysBounceVertical_ = b; }
    bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
    void setAlwaysBounceHorizontal(bool b) { alwaysBounceHorizontal_ = b; }
    double decelerationRate() const { return decelerationRate_; }
    void setDecelerationRate(double rate) { decelerationRate_ = rate; }
    bool isPagingEnabled() const { return pagingEnabled_; }
    void setPagingEnabled(bool paging) { pagingEnabled_ = paging; }
    bool scrollsToTop() const { return scrollsToTop_; }
    void setScrollsToTop(bool s) { scrollsToTop_ = s; }

    bool isTracking() const { return tracking_; }
    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return decelerating_; }

    ScrollViewDelegate* delegate() const { return delegate_; }
    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }
    const std::shared_ptr<PanGestureRecognizer>& panGestureRecognizer() const { return pan_; }

    /// Smallest and largest offsets inside the content.
    Point minimumContentOffset() const;
    Point maximumContentOffset() const;
    /// Scrolls the least needed to show `rect` (content coordinates).
    void scrollRectToVisible(const Rect& rect, bool animated);
    /// A tap on the status bar: scrolls to the top when allowed.
    void scrollToTopFromStatusBar();

    /// Target of a release at `velocity` (points per millisecond) from `offset`.
    Point projectedTarget(Point offset, Point velocity) const;

protected:
    /// Called whenever the offset changed (before the delegate).
    virtual void didScroll() {}
    /// Where a released drag settles before the delegate may rewrite it (subclasses snap here).
    virtual Point adjustedTargetContentOffset(const Point& proposed, const Point& /*velocity*/) { return proposed; }
    /// An offset that is a page boundary when paging (pages are a bounds size apart from it).
    virtual Point pagingOrigin() const { return {}; }

private:
    enum class Motion { none, decelerating, animating };
    void handlePan();
    void moveTo(const Point& offset);
    void startMotion(Motion motion, const Point& target, double duration);
    void tick();
    void stopMotion();
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;
    Point rubberBanded(Point raw) const;

    Size contentSize_;
    EdgeInsets contentInset_;
    EdgeInsets indicatorInsets_;
    bool showsVertical_ = true;
    bool showsHorizontal_ = true;
    bool scrollEnabled_ = true;
    bool bounces_ = true;
    bool alwaysBounceVertical_ = false;
    bool alwaysBounceHorizontal_ = false;
    double decelerationRate_ = kDecelerationNormal;
    bool pagingEnabled_ = false;
    bool scrollsToTop_ = true;
    bool tracking_ = false;
    bool dragging_ = false;
    bool decelerating_ = false;
    ScrollViewDelegate* delegate_ = nullptr;
    std::shared_ptr<PanGestureRecognizer> pan_;

    Point dragStartOffset_;
    Point dragBaseTranslation_;

    Motion motion_ = Motion::none;
    Point motionStart_;
    Point motionTarget_;
    double motionBegin_ = 0;
    double motionDuration_ = 0;
    bool scrollingToTop_ = false;
    std::shared_ptr<dispatch::DisplayLink> link_;
};

}  // namespace kartova::ui
