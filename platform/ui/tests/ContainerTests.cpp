#include "UiTest.hpp"

#include "ui/app/Window.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/PageViewController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controllers/TabBarController.hpp"
#include "ui/controllers/WindowRoot.hpp"
#include "ui/testkit/CallLog.hpp"
#include "ui/testkit/Finders.hpp"
#include "ui/testkit/TouchDriver.hpp"

#include <string>
#include <vector>

namespace kartova::ui {
namespace {

using Entries = std::vector<std::string>;

class Page : public ViewController {
public:
    Page(std::string name, CallLog* log, StatusBarStyle style = StatusBarStyle::defaultStyle)
        : name_(std::move(name)), log_(log), style_(style) {
        setTitle(name_);
    }
    void viewDidLoad() override { log_->record(name_ + ".didLoad"); }
    void viewWillAppear(bool a) override { log_->record(name_ + ".willAppear" + (a ? "(a)" : "")); }
    void viewDidAppear(bool a) override { log_->record(name_ + ".didAppear" + (a ? "(a)" : "")); }
    void viewWillDisappear(bool a) override { log_->record(name_ + ".willDisappear" + (a ? "(a)" : "")); }
    void viewDidDisappear(bool a) override { log_->record(name_ + ".didDisappear" + (a ? "(a)" : "")); }
    StatusBarStyle preferredStatusBarStyle() const override { return style_; }
    const std::string& name() const { return name_; }

private:
    std::string name_;
    CallLog* log_;
    StatusBarStyle style_;
};

class ContainerTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        window = std::make_shared<Window>();
        window->makeKeyAndVisible();
    }
    std::shared_ptr<Page> page(const std::string& name, StatusBarStyle style = StatusBarStyle::defaultStyle) {
        return ViewController::make<Page>(name, &log, style);
    }

    std::shared_ptr<Window> window;
    CallLog log;
};

class RefuseSecond : public TabBarControllerDelegate {
public:
    bool shouldSelect(TabBarController& tabs, ViewController& c) override {
        return &c != tabs.viewControllers()[1].get();
    }
    void didSelect(TabBarController&, ViewController& c) override { selected.push_back(*c.title()); }
    std::vector<std::string> selected;
};

TEST_F(ContainerTest, TabsSwitchWithAppearanceCallsAndAskTheDelegateOnTaps) {
    auto tabs = ViewController::make<TabBarController>();
    auto home = page("Home");
    auto basket = page("Basket", StatusBarStyle::lightContent);
    auto profile = page("Profile", StatusBarStyle::darkContent);
    basket->tabBarItem().setBadgeValue("3");
    tabs->setViewControllers({home, basket, profile});
    setRootViewController(*window, tabs);
    EXPECT_EQ(log.take(), (Entries{"Home.didLoad", "Home.willAppear", "Home.didAppear"}));
    EXPECT_FALSE(basket->isViewLoaded());
    EXPECT_EQ(home->tabBarController(), tabs.get());

    tabs->setSelectedIndex(2);
    EXPECT_EQ(log.take(), (Entries{"Profile.didLoad", "Home.willDisappear", "Profile.willAppear", "Home.didDisappear",
                                   "Profile.didAppear"}));
    EXPECT_EQ(StatusBarAppearance::shared().style, StatusBarStyle::darkContent);

    RefuseSecond delegate;
    tabs->setDelegate(&delegate);
    tabs->view().layoutIfNeeded();
    auto& bar = tabs->tabBar();
    EXPECT_EQ(bar.frame(), (Rect{0, 618, 375, 49}));
    ASSERT_EQ(bar.buttons().size(), 3u);
    EXPECT_EQ(bar.buttons()[1]->visibleText(), "Basket");
    EXPECT_FALSE(bar.badges()[1]->isHidden());
    EXPECT_EQ(bar.badges()[1]->text(), "3");
    EXPECT_TRUE(bar.badges()[0]->isHidden());

    TouchDriver driver(window);
    driver.tap(*bar.buttons()[1]);
    EXPECT_EQ(tabs->selectedIndex(), 2);  // refused
    driver.tap(*bar.buttons()[0]);
    EXPECT_EQ(tabs->selectedViewController(), home.get());
    EXPECT_EQ(delegate.selected, Entries{"Home"});
    EXPECT_TRUE(bar.buttons()[0]->isSelected());
    EXPECT_FALSE(bar.buttons()[2]->isSelected());
}

class Numbers : public PageViewControllerDataSource, public PageViewControllerDelegate {
public:
    Numbers(ContainerTest* test, CallLog* log, std::vector<std::shared_ptr<Page>> pages)
        : log_(log), pages_(std::move(pages)) {
        (void)test;
    }
    std::shared_ptr<ViewController> viewControllerBefore(PageViewController&, ViewController& c) override {
        const auto i = index(c);
        return i > 0 ? pages_[i - 1] : nullptr;
    }
    std::shared_ptr<ViewController> viewControllerAfter(PageViewController&, ViewController& c) override {
        const auto i = index(c);
        return i + 1 < pages_.size() ? pages_[i + 1] : nullptr;
    }
    void willTransitionTo(PageViewController&, const std::vector<std::shared_ptr<ViewController>>& p) override {
        log_->record("willTransitionTo " + *p.front()->title());
    }
    void didFinishAnimating(PageViewController&, bool finished, const std::vector<std::shared_ptr<ViewController>>& prev,
                            bool completed) override {
        log_->record("didFinish " + *prev.front()->title() + (finished ? " finished" : "") +
                     (completed ? " completed" : ""));
    }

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

TEST_F(ContainerTest, PagesSlideAndOnlySwipesTellTheDelegate) {
    auto one = page("1");
    auto two = page("2");
    auto three = page("3");
    auto pages = ViewController::make<PageViewController>();
    Numbers numbers(this, &log, {one, two, three});
    pages->setDataSource(&numbers);
    pages->setDelegate(&numbers);
    pages->setViewControllers({one}, PageViewController::NavigationDirection::forward, false);
    setRootViewController(*window, pages);
    log.clear();

    EXPECT_FALSE(pages->swipeReverse());
    ASSERT_TRUE(pages->swipeForward());
    EXPECT_EQ(log.take(), (Entries{"willTransitionTo 2", "2.didLoad", "1.willDisappear(a)", "2.willAppear(a)"}));
    // On screen it starts one page to the right (its centre at 375 + 187.5).
    EXPECT_NEAR(two->view().layer().presentation()->position().x, 562.5, 1e-6);
    EXPECT_FALSE(pages->swipeForward());  // busy
    advance(PageViewController::kDuration);
    EXPECT_EQ(log.take(), (Entries{"1.didDisappear(a)", "2.didAppear(a)", "didFinish 1 finished completed"}));
    EXPECT_EQ(pages->viewControllers().front(), two);
    EXPECT_EQ(one->parent(), nullptr);
    EXPECT_EQ(two->view().frame(), pages->view().bounds());

    bool done = false;
    pages->setViewControllers({three}, PageViewController::NavigationDirection::reverse, true, [&](bool f) { done = f; });
    EXPECT_NEAR(three->view().layer().presentation()->position().x, -187.5, 1e-6);
    advance(PageViewController::kDuration);
    EXPECT_TRUE(done);
    EXPECT_EQ(log.take(), (Entries{"3.didLoad", "2.willDisappear(a)", "3.willAppear(a)", "2.didDisappear(a)",
                                   "3.didAppear(a)"}));
}

// A screen whose view comes from the registry with its outlets wired.
class ProductScreen : public ViewController {
public:
    void viewDidLoad() override { outletSeenAtLoad = nameLabel != nullptr; }
    void prepareForSegue(StoryboardSegue& segue, const std::any& sender) override {
        prepared.push_back(segue.identifier());
        if (auto* next = dynamic_cast<ProductScreen*>(segue.destination().get())) {
            next->productId = std::any_cast<int>(sender);
        }
    }
    bool shouldPerformSegue(const std::string& identifier, const std::any&) override { return identifier != "blocked"; }

    Label* nameLabel = nullptr;
    bool outletSeenAtLoad = false;
    int productId = 0;
    std::vector<std::string> prepared;
};

class AwakeLabel : public Label {
public:
    void awakeFromNib() override { awakened = true; }
    bool awakened = false;
};

TEST_F(ContainerTest, RegistryBuildsScreensWithOutletsAndRunsSegues) {
    auto& registry = ScreenRegistry::shared();
    const auto makeProduct = [] { return ViewController::make<ProductScreen>(); };
    const auto buildProduct = [](ViewController& owner) {
        auto root = View::make<View>(Rect{0, 0, 375, 667});
        auto label = View::make<AwakeLabel>();
        label->setAccessibilityIdentifier("product.name");
        root->addSubview(label);
        static_cast<ProductScreen&>(owner).nameLabel = label.get();
        return root;
    };
    registry.registerScreen("Shop", "list", makeProduct, buildProduct, true);
    registry.registerScreen("Shop", "detail", makeProduct, buildProduct);
    registry.registerSegue("Shop", "list", "showDetail", "detail");
    registry.registerSegue("Shop", "list", "blocked", "detail");
    registry.registerSegue("Shop", "list", "modal", "detail", ScreenRegistry::SegueKind::present);

    EXPECT_EQ(registry.instantiateViewController("Shop", "missing"), nullptr);
    auto list = std::dynamic_pointer_cast<ProductScreen>(registry.instantiateInitialViewController("Shop"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->restorationIdentifier(), "list");
    EXPECT_EQ(list->nameLabel, nullptr);  // outlets arrive with the view
    list->loadViewIfNeeded();
    EXPECT_TRUE(list->outletSeenAtLoad);
    auto* label = dynamic_cast<AwakeLabel*>(finders::byIdentifier(list->view(), "product.name"));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->awakened);

    auto nav = ViewController::make<NavigationController>(list);
    setRootViewController(*window, nav);
    list->performSegue("blocked", 7);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    list->performSegue("showDetail", 42);
    advance(NavigationController::kTransitionDuration);
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    auto* detail = dynamic_cast<ProductScreen*>(nav->topViewController());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->productId, 42);
    EXPECT_EQ(list->prepared, Entries{"showDetail"});

    list->performSegue("modal", 5);
    advance(0.3);
    auto* modal = dynamic_cast<ProductScreen*>(nav->presentedViewController());
    ASSERT_NE(modal, nullptr);
    EXPECT_EQ(modal->productId, 5);

    registry.registerNib("Badge", [](std::any& owner) {
        auto view = View::make<AwakeLabel>();
        *std::any_cast<View**>(owner) = view.get();
        return view;
    });
    View* outlet = nullptr;
    auto badge = registry.loadNib("Badge", &outlet);
    EXPECT_EQ(outlet, badge.get());
    EXPECT_TRUE(static_cast<AwakeLabel*>(badge.get())->awakened);
    EXPECT_EQ(registry.loadNib("Nope"), nullptr);
}

}  // namespace
}  // namespace kartova::ui
