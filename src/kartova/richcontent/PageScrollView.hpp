#pragma once

#include "kartova/util/Utilities.hpp"

#include "ui/core/UiForward.hpp"
#include "ui/views/ScrollView.hpp"
#include "ui/views/View.hpp"

#include <map>
#include <memory>
#include <optional>

namespace kartova {

enum class ShelfScrollVector : int;
class PageScrollView;

/// Who fills a page scroll view and hears what it does.
class PageScrollViewDataSource {
public:
    virtual ~PageScrollViewDataSource() = default;
    /// The number of items; the view keeps two more pages than this.
    virtual int numberOfViews() = 0;
    /// The view of page `index`; `view` is the one now in that page's pool slot, which the
    /// data source hands back for a filled slot.
    virtual std::shared_ptr<ui::View> viewAtIndex(PageScrollView& scrollView, int index, std::shared_ptr<ui::View> view) = 0;
    virtual void didChangeCenter(int newCenter, ShelfScrollVector vector) = 0;
    virtual void pauseVideos() = 0;
    virtual void tapForFullOpen() = 0;
};

/// Pages horizontally, one page per width, with a small pool of page views reused by position
/// (page p takes slot p mod reusebleViewsCount). Only the pages around the centre are loaded.
/// Main thread.
class PageScrollView : public ui::View, public ui::ScrollViewDelegate {
public:
    PageScrollView();
    explicit PageScrollView(const ui::Rect& frame);
    ~PageScrollView() override;
    const char* typeName() const override { return "PageScrollView"; }
    void layoutSubviews() override;

    std::shared_ptr<ui::PageControl> pageControl;
    std::shared_ptr<ui::ScrollView> scrollView;
    int currentPosition = 0;
    int centerIndex = 0;
    double prevContentOffsetX = 0;
    std::int64_t startScrollingContentId = -1;
    int reusebleViewsCount = 5;
    bool dataSourceOnly = false;
    /// Held weakly: the data source owns the view.
    std::weak_ptr<PageScrollViewDataSource> dataSource;
    int numberOfItems = 0;
    std::map<int, std::shared_ptr<ui::View>> itemViews;

    virtual void reset();
    virtual void reloadData();
    virtual void loadViewAtIndex(int index, std::optional<int> poolIndex);
    virtual void reloadViews(int center);
    virtual void setFrameForView(ui::View& view, int index);
    virtual void handleTapSubView();
    /// Nothing for a page outside 1 ... numberOfItems.
    void scrollToPage(int page, bool animated);
    void moveToNextPage();
    /// The page of an offset: the quotient rounded half away from zero; none for a zero width.
    std::optional<int> pageOfOffset(double x) const;

    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewWillBeginDecelerating(ui::ScrollView& scrollView) override;
    void scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) override;

protected:
    void cancelScrollEnd();
    void reportSwipe();

private:
    void setupView();
    Utilities::CancelCallback scrollEnd_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

/// The endless carousel: n items on pages 1 ... n, page 0 repeating the last and page n + 1 the
/// first; a swipe that settles on a repeat page jumps to the page it copies.
class InfinitePageScrollView : public PageScrollView {
public:
    using PageScrollView::PageScrollView;
    const char* typeName() const override { return "InfinitePageScrollView"; }
    void layoutSubviews() override;

    /// From a drag's start to the end of its deceleration or of an animated scroll.
    bool isAnimating = false;

    void reloadViews(int center, std::optional<ShelfScrollVector> vector);
    using PageScrollView::reloadViews;

    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
};

}  // namespace kartova
