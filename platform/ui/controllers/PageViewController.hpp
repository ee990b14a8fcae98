#pragma once

#include "ui/controllers/ViewController.hpp"

#include <functional>
#include <memory>
#include <vector>

namespace kartova::ui {

class PageViewController;

class PageViewControllerDataSource {
public:
    virtual ~PageViewControllerDataSource() = default;
    virtual std::shared_ptr<ViewController> viewControllerBefore(PageViewController& pages, ViewController& current) = 0;
    virtual std::shared_ptr<ViewController> viewControllerAfter(PageViewController& pages, ViewController& current) = 0;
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
    void setDataSource(PageViewControllerDataSource* source) { dataSource_ = source; }
    PageViewControllerDelegate* delegate() const { return delegate_; }
    void setDelegate(PageViewControllerDelegate* delegate) { delegate_ = delegate; }
    bool isTransitioning() const { return transitioning_; }

    /// A shopper's swipe to the next or previous page; false when there is none.
    bool swipeForward();
    bool swipeReverse();

    void loadView() override;
    void layoutPages();

private:
    void transition(std::vector<std::shared_ptr<ViewController>> next, NavigationDirection direction, bool animated,
                    std::function<void(bool)> done);
    bool swipe(NavigationDirection direction);

    TransitionStyle style_;
    NavigationOrientation orientation_;
    std::vector<std::shared_ptr<ViewController>> pages_;
    PageViewControllerDataSource* dataSource_ = nullptr;
    PageViewControllerDelegate* delegate_ = nullptr;
    bool transitioning_ = false;
};

}  // namespace kartova::ui
