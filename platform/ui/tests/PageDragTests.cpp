#include "UiTest.hpp"

#include "ui/app/Window.hpp"
#include "ui/controllers/PageViewController.hpp"
#include "ui/controllers/WindowRoot.hpp"
#include "ui/controls/PageControl.hpp"
#include "ui/testkit/CallLog.hpp"
#include "ui/testkit/TouchDriver.hpp"

#include <functional>
#include <string>
#include <vector>

namespace kartova::ui {
namespace {

using Entries = std::vector<std::string>;

class Page : public ViewController {
public:
    Page(std::string name, CallLog* log) : name_(std::move(name)), log_(log) { setTitle(name_); }
    void viewWillAppear(bool) override { log_->record(name_ + ".willAppear"); }
    void viewDidAppear(bool) override { log_->record(name_ + ".didAppear"); }
    void viewWillDisappear(bool) override { log_->record(name_ + ".willDisappear"); }
    void viewDidDisappear(bool) override { log_->record(name_ + ".didDisappear"); }

private:
    std::string name_;
    CallLog* log_;
};

// Three pages in a row; answers the indicator's questions when asked to.
class Walkthrough : public PageViewControllerDataSource, public PageViewControllerDelegate {
public:
    Walkthrough(CallLog* log, std::vector<std::shared_ptr<Page>> pages) : log_(log), pages_(std::move(pages)) {}
    std::shared_ptr<ViewController> viewControllerBefore(PageViewController&, ViewController& c) override {
        const auto i = index(c);
        return i > 0 ? pages_[i - 1] : nullptr;
    }
    std::shared_ptr<ViewController> viewControllerAfter(PageViewController&, ViewController& c) override {
        const auto i = index(c);
        return i + 1 < pages_.size() ? pages_[i + 1] : nullptr;
    }
    std::optional<long> presentationCount(PageViewController&) override {
        return answersIndicator ? std::optional<long>(long(pages_.size())) : std::nullopt;
    }
    std::optional<long> presentationIndex(PageViewController& pages) override {
        if (!answersIndicator || pages.viewControllers().empty()) return std::nullopt;
        return long(index(*pages.viewControllers().front()));
    }
    void willTransitionTo(PageViewController&, const std::vector<std::shared_ptr<ViewController>>& p) override {
        log_->record("willTransitionTo " + *p.front()->title());
    }
    void didFinishAnimating(PageViewController&, bool finished, const std::vector<std::shared_ptr<ViewController>>& prev,
                            bool completed) override {
        log_->record("didFinish " + *prev.front()->title() + (finished ? " finished" : "") +
                     (completed ? " completed" : ""));
    }

    bool answersIndicator = true;

private:
    std::size_t index(ViewController& c) const {
        for (std::size_t i = 0; i < pages_.size(); ++i) {
            if (pages_[i].get() == &c) return i;
        }
        return pages_.size();
    }
    CallLog* log_;
    std::vector<std::shared_ptr<Page>> pages_;
};

class PageDragTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        window = std::make_shared<Window>();
        window->makeKeyAndVisible();
        touches = TouchDriver(window);
        one = ViewController::make<Page>("1", &log);
        two = ViewController::make<Page>("2", &log);
        three = ViewController::make<Page>("3", &log);
        walkthrough = std::make_unique<Walkthrough>(&log, std::vector{one, two, three});
        pages = ViewController::make<PageViewController>();
        pages->setDataSource(walkthrough.get());
        pages->setDelegate(walkthrough.get());
        pages->setViewControllers({two}, PageViewController::NavigationDirection::forward, false);
        setRootViewController(*window, pages);
        window->layoutIfNeeded();
        log.clear();
    }

    // Drags by `dx` over 0.5 s, holding still before lifting (no fling), and returns the
    // current page's x just before the finger lifts.
    Float dragAndHold(Float dx) {
        auto touch = touches.down({187, 300});
        for (int i = 1; i <= 30; ++i) {
            touches.wait(TouchDriver::kFrame);
            touches.move(touch, {187 + dx * i / 30, 300});
        }
        touches.wait(0.2);
        const Float x = pages->viewControllers().front()->view().layer().presentation()->frame().minX();
        touches.up(touch);
        return x;
    }

public:
    std::shared_ptr<Window> window;
    TouchDriver touches{nullptr};
    CallLog log;
    std::shared_ptr<Page> one, two, three;
    std::unique_ptr<Walkthrough> walkthrough;
    std::shared_ptr<PageViewController> pages;
};

TEST_F(PageDragTest, PagesFollowTheFingerAndSettleOnTheNeighbourPastHalfway) {
    auto touch = touches.down({300, 300});
    touches.wait(TouchDriver::kFrame);
    touches.move(touch, {250, 300});
    EXPECT_EQ(log.take(), (Entries{"willTransitionTo 3", "2.willDisappear", "3.willAppear"}));
    EXPECT_EQ(two->view().frame().minX(), -50);
    EXPECT_EQ(three->view().frame().minX(), 325);
    for (Float x = 230; x >= 100; x -= 10) {
        touches.wait(TouchDriver::kFrame);
        touches.move(touch, {x, 300});
    }
    touches.wait(0.2);
    touches.up(touch);
    EXPECT_NEAR(two->view().layer().presentation()->frame().minX(), -200, 1e-6);

    // The remaining 175 of 375 points take that share of 0.3 s.
    advance(0.3 * 175 / 375 - 0.01);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(pages->isTransitioning());
    advance(0.02);
    EXPECT_EQ(log.take(), (Entries{"2.didDisappear", "3.didAppear", "didFinish 2 finished completed"}));
    EXPECT_EQ(pages->viewControllers().front(), three);
    EXPECT_EQ(two->parent(), nullptr);
    EXPECT_EQ(three->view().frame(), pages->view().bounds());
    EXPECT_FALSE(pages->pageControl().isHidden());
    EXPECT_EQ(pages->pageControl().currentPage(), 2);
    EXPECT_EQ(pages->pageControl().numberOfPages(), 3);
}

TEST_F(PageDragTest, ShortDragSpringsBackAndAFlingGoesOn) {
    EXPECT_EQ(dragAndHold(120), 120);
    advance(0.3);
    EXPECT_EQ(log.take(), (Entries{"willTransitionTo 1", "2.willDisappear", "1.willAppear", "1.willDisappear",
                                   "2.willAppear", "1.didDisappear", "2.didAppear", "didFinish 2 finished"}));
    EXPECT_EQ(pages->viewControllers().front(), two);
    EXPECT_EQ(one->parent(), nullptr);
    EXPECT_EQ(one->view().superview(), nullptr);
    EXPECT_EQ(two->view().frame().minX(), 0);
    EXPECT_EQ(pages->pageControl().currentPage(), 1);

    // The same distance released while moving fast goes to the page.
    touches.fling({187, 300}, {307, 300}, 0.1);
    advance(0.3);
    EXPECT_EQ(pages->viewControllers().front(), one);
    EXPECT_EQ(log.entries().back(), "didFinish 2 finished completed");
}

TEST_F(PageDragTest, NothingMovesWithoutANeighbourOrWhenPagingIsOff) {
    struct Case {
        const char* name;
        std::function<void(PageDragTest&)> setup;
        Float dx;
    };
    const Case cases[] = {
        {"no page after the last", [](PageDragTest& t) {
             t.pages->setViewControllers({t.three}, PageViewController::NavigationDirection::forward, false);
         }, -250},
        {"scrolling turned off", [](PageDragTest& t) { t.pages->setScrollEnabled(false); }, -250},
        {"no data source", [](PageDragTest& t) { t.pages->setDataSource(nullptr); }, 250},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.setup(*this);
        log.clear();
        auto current = pages->viewControllers().front();
        EXPECT_EQ(dragAndHold(c.dx), 0);
        advance(0.3);
        EXPECT_TRUE(log.empty()) << log.joined();
        EXPECT_EQ(pages->viewControllers().front(), current);
        EXPECT_FALSE(pages->swipeForward());
        advance(0.3);
        pages->setScrollEnabled(true);
        pages->setDataSource(walkthrough.get());
        pages->setViewControllers({two}, PageViewController::NavigationDirection::forward, false);
    }
}

TEST_F(PageDragTest, IndicatorShowsOnlyWhenCountAndIndexAreAnswered) {
    EXPECT_FALSE(pages->pageControl().isHidden());
    EXPECT_EQ(pages->pageControl().currentPage(), 1);
    EXPECT_EQ(pages->pageControl().frame(), (Rect{0, 630, 375, 37}));
    walkthrough->answersIndicator = false;
    pages->setViewControllers({one}, PageViewController::NavigationDirection::reverse, false);
    EXPECT_TRUE(pages->pageControl().isHidden());
}

}  // namespace
}  // namespace kartova::ui
