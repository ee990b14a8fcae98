#pragma once

#include "ui/controllers/ViewController.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kartova::ui {

class PageControl;
class PageViewController;
class PanGestureRecognizer;

class PageViewControllerDataSource {
public:
    virtual ~PageViewControllerDataSource() = default;
    virtual std::shared_ptr<ViewController> viewControllerBefore(PageViewController& pages, ViewController& current) = 0;
    virtual std::shared_ptr<ViewController> viewControllerAfter(PageViewController& pages, ViewController& current) = 0;
    /// The page indicator shows only when both are answered.
    virtual std::optional<long> presentationCount(PageViewController& /*pages*/) { return std::nullopt; }
    virtual std::optional<long> presentationIndex(PageViewController& /*pages*/) { return std::nullopt; }
};

class PageViewControllerDelegate {
public:
    virtual ~PageViewControllerDelegate() = default;
    virtual void willTransitionTo(PageViewController& /*pages*/,
                                  const std::vector<std::shared_ptr<ViewController>>& /*pending*/) {}
    virtual void didFinishAnimating(PageViewController& /*pages*/, bool /*finished*/,
                                    const std::vector<std::shared_ptr<ViewController>>& /*previous*/,
                                    bool /*completed*/) {}
};

/// Pages of controllers, one on screen at a time. Setting pages from code (animated: the new page
/// slides in from the side the direction gives, 0.3 s) tells the delegate nothing; a shopper's
/// swipe (swipeForward / swipeReverse) asks the data source for the neighbour and reports
/// will-transition and did-finish-animating. Appearance calls follow the platform's order
/// (old will-disappear, new will-appear, old did-disappear, new did-appear). Requests during a
/// transition are ignored. Data source and delegate are not owned.
///
/// Dragging (scroll style): the pages follow the finger along the navigation orientation. When
/// the drag first reveals a neighbour the data source gives it, the delegate hears
/// will-transition and the appearance calls begin; a drag past half the page, or a fling of more
/// than 300 pt/s towards the neighbour, settles on it, anything else springs back (the neighbour
/// disappears again, the old page reappears). Settling takes the rest of 0.3 s in proportion to
/// the distance left; then the appearance calls end and did-finish-animating reports whether the
/// page changed. With no neighbour the page does not move. Without a data source, or with
/// scrolling turned off, the shopper cannot page at all.
///
/// When the data source answers both a presentation count and index, a page indicator at the
/// bottom shows them; it is asked again after every change of page.
class PageViewController : public ViewController {
public:
    enum class TransitionStyle { scroll, pageCurl };
    enum class NavigationOrientation { horizontal, vertical };
    enum class NavigationDirection { forward, reverse };
    static constexpr double kDuration = 0.3;

    explicit PageViewController(TransitionStyle style = TransitionStyle::scroll,
                                NavigationOrientation orientation = NavigationOrientation::horizontal);

    const char* typeName() const override { return "PageViewController"; }

    TransitionStyle transitionStyle() const { return style_; }
    NavigationOrientation navigationOrientation() const { return orientation_; }
    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return pages_; }
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, NavigationDirection direction,
                            bool animated, std::function<void(bool finished)> completion = nullptr);
    PageViewControllerDataSource* dataSource() const { return dataSource_; }
    void setDataSource(PageViewControllerDataSource* source);
    PageViewControllerDelegate* delegate() const { return delegate_; }
    void setDelegate(PageViewControllerDelegate* delegate) { delegate_ = delegate; }
    bool isTransitioning() const { return transitioning_; }
    /// Off: neither drags nor swipes change pages (code still can).
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled);
    /// The page indicator (hidden unless the data source answers count and index).
    PageControl& pageControl();
    /// Asks the data source for count and index again.
    void updatePageIndicator();
    static constexpr double kFlingVelocity = 300;

    /// A shopper's swipe to the next or previous page; false when there is none.
    bool swipeForward();
    bool swipeReverse();

    void loadView() override;
    void layoutPages();

private:
    void transition(std::vector<std::shared_ptr<ViewController>> next, NavigationDirection direction, bool animated,
                    std::function<void(bool)> done);
    bool swipe(NavigationDirection direction);
    void handlePan(PanGestureRecognizer& pan);
    void updatePanEnabled();
    Float dragOffset(PanGestureRecognizer& pan);
    void beginDrag(NavigationDirection direction);
    void placeDrag(Float offset);
    void settleDrag(bool complete, Float offset);
    Float pageLength();

    TransitionStyle style_;
    NavigationOrientation orientation_;
    std::vector<std::shared_ptr<ViewController>> pages_;
    PageViewControllerDataSource* dataSource_ = nullptr;
    PageViewControllerDelegate* delegate_ = nullptr;
    bool transitioning_ = false;
    bool scrollEnabled_ = true;
    bool dragging_ = false;
    std::shared_ptr<ViewController> pending_;
    NavigationDirection pendingDirection_ = NavigationDirection::forward;
    std::shared_ptr<PanGestureRecognizer> pan_;
    std::shared_ptr<PageControl> pageControl_;
};

}  // namespace kartova::ui
