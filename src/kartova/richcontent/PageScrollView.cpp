#include "kartova/richcontent/PageScrollView.hpp"

#include "kartova/analytics/BrowsingEvents.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/shelfparts/strip/ShelfScrollView.hpp"
#include "kartova/storage/ContentManager.hpp"

#include "dispatch/MainQueue.hpp"
#include "ui/controls/PageControl.hpp"
#include "ui/gestures/GestureRecognizer.hpp"

#include <cmath>

namespace kartova {

namespace {

constexpr double kPageScrollEndPause = 0.3;
constexpr double kPageScrollControlHeight = 25;

std::int64_t pageScrollFocusedContentId() {
    const auto& focused = ContentManager::main().focusedContent;
    return focused ? focused->contentId() : -1;
}

}  // namespace

PageScrollView::PageScrollView() : PageScrollView(ui::Rect{}) {}

PageScrollView::PageScrollView(const ui::Rect& frame) : ui::View(frame) { setupView(); }

PageScrollView::~PageScrollView() {
    *alive_ = false;
    cancelScrollEnd();
    if (scrollView) scrollView->setDelegate(nullptr);
}

void PageScrollView::setupView() {
    scrollView = ui::View::make<ui::ScrollView>(bounds());
    pageControl = ui::View::make<ui::PageControl>();
    addSubview(scrollView);
    addSubview(pageControl);
    pageControl->setHidden(true);
    scrollView->setPagingEnabled(true);
    scrollView->setAlwaysBounceHorizontal(false);
    scrollView->setBounces(false);
    scrollView->setShowsHorizontalScrollIndicator(false);
    scrollView->setShowsVerticalScrollIndicator(false);
    scrollView->setDelegate(this);
    pageControl->setNumberOfPages(numberOfItems);
    pageControl->setCurrentPage(0);
    pageControl->setPageIndicatorTintColor(ui::Color::lightGray());
    pageControl->setCurrentPageIndicatorTintColor(ui::Color::greenColor());
    reloadData();
}

void PageScrollView::layoutSubviews() {
    ui::View::layoutSubviews();
    const auto b = bounds();
    // The scroll view fills the view; the page control sits along its bottom edge.
    scrollView->setFrame({0, 0, b.size.width, b.size.height});
    pageControl->setFrame({0, b.size.height - kPageScrollControlHeight, b.size.width, kPageScrollControlHeight});
    scrollView->setContentSize({b.size.width * numberOfItems, b.size.height});
    for (const auto& [slot, view] : itemViews) {
        // A page keeps its place when the view is resized.
        const double width = view->frame().size.width;
        const int page = width > 0 ? static_cast<int>(std::lround(view->frame().origin.x / width)) : slot;
        setFrameForView(*view, page);
    }
}

void PageScrollView::reset() {
    currentPosition = 0;
    centerIndex = 0;
    prevContentOffsetX = 0;
    startScrollingContentId = -1;
    scrollView->setContentOffset({scrollView->bounds().size.width, scrollView->contentOffset().y}, false);
}

void PageScrollView::reloadData() {
    if (const auto source = dataSource.lock()) numberOfItems = source->numberOfViews() + 2;
    pageControl->setNumberOfPages(numberOfItems);
    itemViews.clear();
    for (const auto& subview : std::vector(scrollView->subviews())) subview->removeFromSuperview();
    std::weak_ptr<bool> alive = alive_;
    dispatch::MainQueue::shared().async([this, alive] {
        const auto live = alive.lock();
        if (!live || !*live) return;
        scrollView->setContentSize({scrollView->bounds().size.width * numberOfItems, scrollView->bounds().size.height});
        reloadViews(0);
    });
}

void PageScrollView::loadViewAtIndex(int index, std::optional<int> poolIndex) {
    const int count = std::max(1, reusebleViewsCount);
    const int slot = poolIndex.value_or(index) % count;
    const auto found = itemViews.find(slot);
    const std::shared_ptr<ui::View> inSlot = found == itemViews.end() ? nullptr : found->second;
    std::shared_ptr<ui::View> view;
    if (const auto source = dataSource.lock()) view = source->viewAtIndex(*this, index, inSlot);
    if (!view) view = ui::View::make<ui::View>();
    setFrameForView(*view, index);
    if (inSlot) {
        itemViews[slot] = view;
        return;
    }
    itemViews[slot] = view;
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    std::weak_ptr<bool> alive = alive_;
    tap->addTarget([this, alive](ui::GestureRecognizer&) {
        const auto live = alive.lock();
        if (live && *live) handleTapSubView();
    });
    view->addGestureRecognizer(tap);
    scrollView->addSubview(view);
}

void PageScrollView::reloadViews(int center) {
    for (int page = center - 1; page <= center + 1; ++page) {
        if (page >= 0 && page < numberOfItems) loadViewAtIndex(page, std::nullopt);
    }
}

void PageScrollView::setFrameForView(ui::View& view, int index) {
    const auto size = scrollView->bounds().size;
    view.setFrame({size.width * index, 0, size.width, size.height});
}

void PageScrollView::handleTapSubView() {
    if (const auto source = dataSource.lock()) source->tapForFullOpen();
}

void PageScrollView::scrollToPage(int page, bool animated) {
    if (page < 1 || page > numberOfItems) return;
    scrollView->setContentOffset({scrollView->bounds().size.width * page, 0}, animated);
    pageControl->setCurrentPage(page);
    reloadViews(page);
    currentPosition = page;
    centerIndex = page;
}

void PageScrollView::moveToNextPage() {
    if (currentPosition < 1 || currentPosition > numberOfItems) return;
    scrollToPage(currentPosition, true);
    currentPosition = currentPosition + 1 > numberOfItems ? 1 : currentPosition + 1;
}

std::optional<int> PageScrollView::pageOfOffset(double x) const {
    const double width = scrollView->frame().size.width;
    const float quotient = static_cast<float>(x / width);
    if (width <= 0 || !std::isfinite(quotient)) return std::nullopt;
    return static_cast<int>(std::lround(quotient));
}

void PageScrollView::cancelScrollEnd() {
    if (scrollEnd_) {
        auto cancel = std::move(scrollEnd_);
        scrollEnd_ = nullptr;
        cancel(true);
    }
}

void PageScrollView::scrollViewWillBeginDragging(ui::ScrollView&) {
    const auto source = dataSource.lock();
    if (!source || dataSourceOnly) return;
    source->pauseVideos();
    startScrollingContentId = pageScrollFocusedContentId();
}

void PageScrollView::scrollViewDidScroll(ui::ScrollView& scroll) {
    cancelScrollEnd();
    const double x = scroll.contentOffset().x;
    const auto page = pageOfOffset(x);
    if (page && *page != currentPosition) {
        const double previous = prevContentOffsetX;
        pageControl->setCurrentPage(*page);
        currentPosition = static_cast<int>(pageControl->currentPage());
        reloadViews(*page);
        if (const auto source = dataSource.lock(); source && !dataSourceOnly) {
            source->didChangeCenter(currentPosition,
                                    x < previous ? ShelfScrollVector::fromRightToLeft : ShelfScrollVector::fromLeftToRight);
        }
    }
    prevContentOffsetX = x;
    std::weak_ptr<bool> alive = alive_;
    scrollEnd_ = Utilities::delay(kPageScrollEndPause, [this, alive] {
        const auto live = alive.lock();
        if (live && *live) scrollViewDidEndScrollingAnimation(*scrollView);
    });
}

void PageScrollView::scrollViewWillBeginDecelerating(ui::ScrollView&) { reportSwipe(); }

void PageScrollView::reportSwipe() {
    const ContentActionEvent event(
        ContentActionEvent::Swipe{ContentActionEvent::SwipeActionEventParams(std::to_string(startScrollingContentId),
                                                                             std::to_string(pageScrollFocusedContentId()))},
        KovaEventInfo::make(std::nullopt));
    KovaEventManager::current()->reportEvent(event);
}

void PageScrollView::scrollViewDidEndScrollingAnimation(ui::ScrollView& scroll) {
    cancelScrollEnd();
    if (const auto page = pageOfOffset(scroll.contentOffset().x)) scrollToPage(*page, true);
}

// ---- The endless carousel ----------------------------------------------------------------------

void InfinitePageScrollView::layoutSubviews() {
    PageScrollView::layoutSubviews();
    if (pageControl->numberOfPages() >= 2 && scrollView->contentOffset().x == 0) {
        currentPosition = 1;
        scrollView->setContentOffset({scrollView->bounds().size.width, 0}, false);
    }
}

void InfinitePageScrollView::reloadViews(int center, std::optional<ShelfScrollVector> vector) {
    PageScrollView::reloadViews(center);
    if (const auto source = dataSource.lock(); source && !dataSourceOnly) {
        source->didChangeCenter(currentPosition, vector.value_or(ShelfScrollVector::fromLeftToRight));
    }
}

void InfinitePageScrollView::scrollViewWillBeginDragging(ui::ScrollView& scroll) {
    isAnimating = true;
    PageScrollView::scrollViewWillBeginDragging(scroll);
}

void InfinitePageScrollView::scrollViewDidScroll(ui::ScrollView& scroll) {
    cancelScrollEnd();
    const double x = scroll.contentOffset().x;
    const auto page = pageOfOffset(x);
    if (page && *page != currentPosition) {
        bool backwards = x < prevContentOffsetX;
        if (Utilities::isRTL()) backwards = !backwards;
        pageControl->setCurrentPage(*page);
        currentPosition = static_cast<int>(pageControl->currentPage());
        reloadViews(*page, backwards ? ShelfScrollVector::fromRightToLeft : ShelfScrollVector::fromLeftToRight);
    }
    prevContentOffsetX = x;
}

void InfinitePageScrollView::scrollViewDidEndScrollingAnimation(ui::ScrollView& scroll) {
    PageScrollView::scrollViewDidEndScrollingAnimation(scroll);
    isAnimating = false;
}

void InfinitePageScrollView::scrollViewDidEndDecelerating(ui::ScrollView& scroll) {
    isAnimating = false;
    const double width = scroll.bounds().size.width;
    const double n = numberOfItems;
    const double x = scroll.contentOffset().x;
    if (x >= width * (n - 1)) {
        scroll.setContentOffset({x - width * (n - 2), 0}, false);
    } else if (x < width) {
        scroll.setContentOffset({x + width * (n - 2), 0}, false);
    }
}

}  // namespace kartova
