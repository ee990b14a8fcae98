#include "UiTest.hpp"

#include "ui/animation/Transaction.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/controllers/WindowRoot.hpp"
#include "ui/views/CollectionView.hpp"
#include "ui/views/FlowLayout.hpp"
#include "ui/images/Image.hpp"
#include "ui/testkit/CallLog.hpp"
#include "ui/testkit/Finders.hpp"
#include "ui/testkit/TouchDriver.hpp"

#include <string>
#include <vector>

namespace kartova::ui {
namespace {

using Entries = std::vector<std::string>;

// Logs "<name>.<hook>" for every lifecycle call ("(a)" marks animated appearance calls).
class Probe : public ViewController {
public:
    Probe(std::string name, CallLog* log) : name_(std::move(name)), log_(log) { setTitle(name_); }
    void viewDidLoad() override { log_->record(name_ + ".didLoad"); }
    void viewWillAppear(bool a) override { log_->record(name_ + ".willAppear" + (a ? "(a)" : "")); }
    void viewDidAppear(bool a) override { log_->record(name_ + ".didAppear" + (a ? "(a)" : "")); }
    void viewWillDisappear(bool a) override { log_->record(name_ + ".willDisappear" + (a ? "(a)" : "")); }
    void viewDidDisappear(bool a) override { log_->record(name_ + ".didDisappear" + (a ? "(a)" : "")); }
    void viewWillLayoutSubviews() override { log_->record(name_ + ".willLayout"); }
    void viewDidLayoutSubviews() override { log_->record(name_ + ".didLayout"); }
    void willMoveToParent(ViewController* p) override { log_->record(name_ + (p ? ".willMoveTo" : ".willMoveToNil")); }
    void didMoveToParent(ViewController* p) override { log_->record(name_ + (p ? ".didMoveTo" : ".didMoveToNil")); }
    StatusBarStyle preferredStatusBarStyle() const override { return style; }

    StatusBarStyle style = StatusBarStyle::defaultStyle;

private:
    std::string name_;
    CallLog* log_;
};

class ControllerTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        window = std::make_shared<Window>();
        window->makeKeyAndVisible();
    }

    std::shared_ptr<Probe> probe(const std::string& name) { return ViewController::make<Probe>(name, &log); }

    // The log without layout calls, which come and go with layout passes.
    Entries lifecycle() {
        Entries out;
        for (auto& e : log.take()) {
            if (e.find("Layout") == std::string::npos) out.push_back(e);
        }
        return out;
    }

    std::shared_ptr<Window> window;
    CallLog log;
};

TEST_F(ControllerTest, ViewLoadsLazilyAndLayoutCallbacksWrapTheRootViewLayout) {
    auto a = probe("A");
    EXPECT_FALSE(a->isViewLoaded());
    a->view();
    a->view();
    EXPECT_EQ(log.take(), Entries{"A.didLoad"});

    setRootViewController(*window, a);
    EXPECT_EQ(lifecycle(), (Entries{"A.willAppear", "A.didAppear"}));
    EXPECT_EQ(a->appearance(), ViewController::Appearance::appeared);
    EXPECT_EQ(a->view().nextResponder(), a.get());
    EXPECT_EQ(a->nextResponder(), window.get());
    EXPECT_EQ(a->view().owningResponder(), a.get());

    a->view().setNeedsLayout();
    a->view().layoutIfNeeded();
    EXPECT_EQ(log.take(), (Entries{"A.willLayout", "A.didLayout"}));
}

TEST_F(ControllerTest, ChildrenMoveAndAppearWithTheirParent) {
    auto parent = probe("P");
    auto child = probe("C");
    parent->addChild(child);
    parent->view().addSubview(child->viewPtr());
    child->didMoveToParent(parent.get());
    EXPECT_EQ(log.take(), (Entries{"C.willMoveTo", "P.didLoad", "C.didLoad", "C.didMoveTo"}));
    EXPECT_EQ(child->parent(), parent.get());

    setRootViewController(*window, parent);
    EXPECT_EQ(lifecycle(), (Entries{"P.willAppear", "C.willAppear", "P.didAppear", "C.didAppear"}));

    // A child added to a parent already on screen appears when its view arrives.
    auto late = probe("L");
    parent->addChild(late);
    parent->view().addSubview(late->viewPtr());
    late->didMoveToParent(parent.get());
    EXPECT_EQ(lifecycle(), (Entries{"L.willMoveTo", "L.didLoad", "L.willAppear", "L.didAppear", "L.didMoveTo"}));

    late->willMoveToParent(nullptr);
    late->view().removeFromSuperview();
    late->removeFromParent();
    EXPECT_EQ(lifecycle(), (Entries{"L.willMoveToNil", "L.willDisappear", "L.didDisappear", "L.didMoveToNil"}));
    EXPECT_EQ(parent->children().size(), 1u);
}

class NavigationTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        a = probe("A");
        nav = ViewController::make<NavigationController>(a);
        setRootViewController(*window, nav);
        drain();
        log.clear();
    }

    std::shared_ptr<Probe> a;
    std::shared_ptr<NavigationController> nav;
};

TEST_F(NavigationTest, PushRunsTheLifecycleAroundTheTransition) {
    auto b = probe("B");
    nav->pushViewController(b, true);
    EXPECT_EQ(lifecycle(), (Entries{"B.willMoveTo", "B.didLoad", "A.willDisappear(a)", "B.willAppear(a)"}));
    EXPECT_EQ(nav->topViewController(), b.get());
    EXPECT_TRUE(nav->isTransitioning());

    advance(0.34);
    EXPECT_TRUE(lifecycle().empty());
    advance(0.02);
    EXPECT_EQ(lifecycle(), (Entries{"A.didDisappear(a)", "B.didAppear(a)", "B.didMoveTo"}));
    EXPECT_FALSE(a->view().window());
    EXPECT_EQ(b->view().frame(), nav->view().bounds());
    EXPECT_EQ(b->navigationController(), nav.get());

    // The bar shows B's title and a back button titled after A.
    EXPECT_EQ(nav->navigationBar().titleLabel().text(), "B");
    EXPECT_FALSE(nav->navigationBar().backButton().isHidden());
    EXPECT_EQ(nav->navigationBar().backButton().visibleText(), "\u2039 A");
}

TEST_F(NavigationTest, PopsMirrorPushes) {
    auto b = probe("B");
    auto c = probe("C");
    nav->pushViewController(b, false);
    nav->pushViewController(c, false);
    log.clear();

    auto popped = nav->popViewController(true);
    EXPECT_EQ(popped, c);
    EXPECT_EQ(lifecycle(), (Entries{"C.willMoveToNil", "C.willDisappear(a)", "B.willAppear(a)"}));
    advance(0.35);
    EXPECT_EQ(lifecycle(), (Entries{"C.didDisappear(a)", "B.didAppear(a)", "C.didMoveToNil"}));

    nav->pushViewController(c, false);
    log.clear();
    auto removed = nav->popToRootViewController(false);
    EXPECT_EQ(removed, (std::vector<std::shared_ptr<ViewController>>{b, c}));
    // Only the top one disappears; B just leaves.
    EXPECT_EQ(lifecycle(), (Entries{"B.willMoveToNil", "C.willMoveToNil", "C.willDisappear", "A.willAppear",
                                    "C.didDisappear", "A.didAppear", "B.didMoveToNil", "C.didMoveToNil"}));
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_EQ(nav->popViewController(true), nullptr);
}

TEST_F(NavigationTest, ChangesDuringATransitionWaitForIt) {
    auto b = probe("B");
    auto c = probe("C");
    nav->pushViewController(b, true);
    nav->pushViewController(c, true);
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    advance(0.35);
    EXPECT_EQ(nav->viewControllers().size(), 3u);
    advance(0.35);
    EXPECT_EQ(nav->topViewController(), c.get());
    EXPECT_EQ(c->appearance(), ViewController::Appearance::appeared);
    EXPECT_EQ(b->appearance(), ViewController::Appearance::disappeared);
}

TEST_F(NavigationTest, AnAnimatedPushInsideATransactionCompletesBeforeItsCompletion) {
    auto b = probe("B");
    Transaction::begin();
    Transaction::setCompletionBlock([this] { log.record("transaction.completion"); });
    nav->pushViewController(b, true);
    Transaction::commit();
    advance(0.4);
    const auto entries = lifecycle();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.back(), "transaction.completion");
    EXPECT_NE(std::find(entries.begin(), entries.end(), "B.didAppear(a)"), entries.end());
}

TEST_F(NavigationTest, SetViewControllersReplacesTheStack) {
    auto b = probe("B");
    auto c = probe("C");
    nav->setViewControllers({b, c}, false);
    EXPECT_EQ(lifecycle(), (Entries{"B.willMoveTo", "C.willMoveTo", "A.willMoveToNil", "C.didLoad",
                                    "A.willDisappear", "C.willAppear", "A.didDisappear", "C.didAppear",
                                    "B.didMoveTo", "C.didMoveTo", "A.didMoveToNil"}));
    EXPECT_FALSE(b->isViewLoaded());
    EXPECT_EQ(a->parent(), nullptr);
}

TEST_F(NavigationTest, BackButtonPopsAndItemsShowInTheBar) {
    auto b = probe("B");
    nav->pushViewController(b, false);
    auto right = BarButtonItem::withTitle("Edit");
    b->navigationItem().setRightBarButtonItem(right);
    auto titleView = View::make<View>(Rect{0, 0, 100, 30});
    b->navigationItem().setTitleView(titleView);
    nav->view().layoutIfNeeded();
    EXPECT_EQ(right->view()->superview(), &nav->navigationBar());
    EXPECT_EQ(titleView->superview(), &nav->navigationBar());
    EXPECT_TRUE(nav->navigationBar().titleLabel().isHidden());
    EXPECT_EQ(nav->navigationBar().frame(), (Rect{0, 20, 375, 44}));

    b->navigationItem().setHidesBackButton(true);
    EXPECT_TRUE(nav->navigationBar().backButton().isHidden());
    b->navigationItem().setHidesBackButton(false);

    // The bar's tint colours its buttons; a background image shows under them.
    nav->navigationBar().setTintColor(Color::redColor());
    EXPECT_EQ(nav->navigationBar().backButton().currentTitleColor(), Color::redColor());
    nav->navigationBar().setBackgroundImage(Image::filled({1, 1}, Color::greenColor()));
    EXPECT_NE(nav->navigationBar().backgroundImage(), nullptr);

    TouchDriver driver(window);
    driver.tap(nav->navigationBar().backButton());
    advance(0.35);
    EXPECT_EQ(nav->topViewController(), a.get());
    EXPECT_TRUE(nav->navigationBar().backButton().isHidden());
}

// Screens that draw their own bar under a translucent one give it an empty background image:
// the bar then shows nothing of its own colour, and takes it back once the image goes.
TEST_F(NavigationTest, ABackgroundImageStandsInForTheBarsColour) {
    auto& bar = nav->navigationBar();
    const auto tinted = bar.backgroundColor();
    ASSERT_TRUE(tinted);
    EXPECT_GT(tinted->alpha, 0.5);
    // The view that draws the image shows only with one to draw: an empty image leaves no
    // empty picture on the bar.
    const auto& background = *bar.subviews().front();
    EXPECT_TRUE(background.isHidden());
    bar.setBackgroundImage(Image::filled({1, 1}, Color::greenColor()));
    EXPECT_FALSE(background.isHidden());
    bar.setBackgroundImage(std::make_shared<Image>(0, 0, std::vector<std::uint8_t>{}));
    EXPECT_TRUE(background.isHidden());
    bar.setTranslucent(true);
    ASSERT_TRUE(bar.backgroundColor());
    EXPECT_EQ(bar.backgroundColor()->alpha, 0);
    bar.setBarTintColor(Color::redColor());
    EXPECT_EQ(bar.backgroundColor()->alpha, 0);

    bar.setBackgroundImage(nullptr);
    ASSERT_TRUE(bar.backgroundColor());
    EXPECT_EQ(bar.backgroundColor()->red, Color::redColor().red);
    EXPECT_GT(bar.backgroundColor()->alpha, 0.5);
}

TEST_F(NavigationTest, OpaqueBarsPushContentDownAndHiddenBarsDoNot) {
    nav->navigationBar().setTranslucent(false);
    nav->view().setNeedsLayout();
    nav->view().layoutIfNeeded();
    EXPECT_EQ(a->view().frame(), (Rect{0, 64, 375, 603}));
    nav->setNavigationBarHidden(true);
    nav->view().layoutIfNeeded();
    EXPECT_EQ(a->view().frame(), (Rect{0, 0, 375, 667}));
    EXPECT_TRUE(nav->navigationBar().isHidden());
}

// A navigation delegate that hands out the stock animator and a percent-driven interactor.
class InteractivePop : public NavigationControllerDelegate {
public:
    std::shared_ptr<ViewControllerAnimatedTransitioning> animationControllerFor(NavigationController&,
                                                                                NavigationOperation op,
                                                                                ViewController&,
                                                                                ViewController&) override {
        return op == NavigationOperation::pop ? std::make_shared<StockAnimator>(StockAnimator::Kind::pop, 0.5) : nullptr;
    }
    std::shared_ptr<ViewControllerInteractiveTransitioning> interactionControllerFor(
        NavigationController&, ViewControllerAnimatedTransitioning&) override {
        return interactor;
    }
    std::shared_ptr<PercentDrivenInteractiveTransition> interactor =
        std::make_shared<PercentDrivenInteractiveTransition>();
};

TEST_F(NavigationTest, CancelledInteractivePopPutsEverythingBack) {
    auto b = probe("B");
    nav->pushViewController(b, false);
    InteractivePop pop;
    nav->setDelegate(&pop);
    log.clear();

    nav->popViewController(true);
    EXPECT_TRUE(pop.interactor->isActive());
    pop.interactor->updateInteractiveTransition(0.5);
    advance(1);  // a paused transition does not move on its own
    EXPECT_TRUE(nav->isTransitioning());
    // Half way: B has moved half of the 375 points it slides.
    EXPECT_NEAR(b->view().layer().presentation()->position().x, 187.5 + 187.5, 1e-3);

    pop.interactor->cancelInteractiveTransition();
    drain();
    EXPECT_EQ(lifecycle(), (Entries{"B.willMoveToNil", "B.willDisappear(a)", "A.willAppear(a)", "A.willDisappear(a)",
                                    "A.didDisappear(a)", "B.willAppear(a)", "B.didAppear(a)", "B.didMoveTo"}));
    EXPECT_EQ(nav->topViewController(), b.get());
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_EQ(b->view().frame(), nav->view().bounds());
    EXPECT_EQ(b->parent(), nav.get());
    EXPECT_FALSE(nav->isTransitioning());

    // Finishing runs the rest of the transition from where the finger left it.
    nav->popViewController(true);
    pop.interactor->updateInteractiveTransition(0.8);
    pop.interactor->finishInteractiveTransition();
    advance(0.09);
    EXPECT_TRUE(nav->isTransitioning());
    advance(0.02);
    EXPECT_FALSE(nav->isTransitioning());
    EXPECT_EQ(nav->topViewController(), a.get());
    EXPECT_EQ(a->appearance(), ViewController::Appearance::appeared);
}

TEST_F(ControllerTest, FullScreenPresentationReplacesThePresenterUntilDismissed) {
    auto a = probe("A");
    setRootViewController(*window, a);
    auto m = probe("M");
    m->style = StatusBarStyle::lightContent;
    log.clear();
    bool presented = false;
    a->present(m, true, [&] { presented = true; });
    EXPECT_EQ(lifecycle(), (Entries{"M.didLoad", "A.willDisappear(a)", "M.willAppear(a)"}));
    EXPECT_EQ(m->presentingViewController(), a.get());
    EXPECT_EQ(a->presentedViewController(), m.get());
    EXPECT_TRUE(m->isBeingPresented());
    advance(0.3);
    EXPECT_EQ(lifecycle(), (Entries{"A.didDisappear(a)", "M.didAppear(a)"}));
    EXPECT_TRUE(presented);
    EXPECT_EQ(a->view().window(), nullptr);
    EXPECT_EQ(m->view().superview(), window.get());
    EXPECT_EQ(StatusBarAppearance::shared().style, StatusBarStyle::lightContent);

    bool dismissed = false;
    m->dismiss(true, [&] { dismissed = true; });
    EXPECT_EQ(lifecycle(), (Entries{"M.willDisappear(a)", "A.willAppear(a)"}));
    EXPECT_EQ(a->view().window(), window.get());
    advance(0.3);
    EXPECT_EQ(lifecycle(), (Entries{"M.didDisappear(a)", "A.didAppear(a)"}));
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(a->presentedViewController(), nullptr);
    EXPECT_EQ(m->view().superview(), nullptr);
    EXPECT_EQ(StatusBarAppearance::shared().style, StatusBarStyle::defaultStyle);
}

TEST_F(ControllerTest, DismissingFromTheBottomOfAChainTakesEverythingAbove) {
    auto a = probe("A");
    setRootViewController(*window, a);
    auto m = probe("M");
    auto n = probe("N");
    a->present(m, false);
    m->present(n, false);
    EXPECT_EQ(n->presentingViewController(), m.get());
    EXPECT_EQ(m->presentedViewController(), n.get());
    log.clear();

    a->dismiss(false);
    // M, covered by N all along, does not come back on the way out.
    EXPECT_EQ(lifecycle(), (Entries{"N.willDisappear", "N.didDisappear", "A.willAppear", "A.didAppear"}));
    EXPECT_EQ(a->presentedViewController(), nullptr);
    EXPECT_EQ(m->presentedViewController(), nullptr);
    EXPECT_EQ(window->subviews().size(), 1u);
}

// The window holds presented views; their presenter holds their controllers. A window given a
// new root takes what the old root presented off the window: left there, a layout pass would ask
// a collection view's data source that is gone for its items.
class StripController : public ViewController, public CollectionViewDataSource {
public:
    ~StripController() override {
        if (isViewLoaded()) static_cast<CollectionView&>(view()).setDataSource(nullptr);
    }
    void loadView() override {
        auto strip = std::make_shared<CollectionView>(Rect{0, 0, 375, 100}, std::make_shared<CollectionViewFlowLayout>());
        strip->registerClass<CollectionViewCell>("cell");
        strip->setDataSource(this);
        setView(strip);
    }
    long numberOfItemsInSection(CollectionView&, long) override { return 3; }
    std::shared_ptr<CollectionViewCell> cellForItemAt(CollectionView& view, const IndexPath& indexPath) override {
        return view.dequeueReusableCell("cell", indexPath);
    }
};

TEST_F(ControllerTest, ANewRootTakesWhatTheOldRootPresentedOffTheWindow) {
    auto a = probe("A");
    setRootViewController(*window, a);
    auto m = probe("M");
    auto strip = std::make_shared<StripController>();
    a->present(m, false);
    m->present(strip, false);
    std::weak_ptr<View> stripView = strip->viewPtr();
    window->layoutIfNeeded();
    ASSERT_EQ(stripView.lock()->window(), window.get());

    auto b = probe("B");
    setRootViewController(*window, b);
    EXPECT_EQ(window->subviews(), (std::vector<std::shared_ptr<View>>{b->viewPtr()})) << "only the new root's view";
    EXPECT_EQ(a->presentedViewController(), nullptr);
    m.reset();
    strip.reset();
    a.reset();
    EXPECT_TRUE(stripView.expired() || !stripView.lock()->superview());
    window->setNeedsLayout();
    window->layoutIfNeeded();  // nothing asks a controller that is gone
}

TEST_F(ControllerTest, OverStylesLeaveThePresenterOnScreen) {
    auto a = probe("A");
    setRootViewController(*window, a);
    auto ctx = probe("Ctx");
    a->addChild(ctx);
    ctx->view().setFrame({0, 100, 375, 300});
    a->view().addSubview(ctx->viewPtr());
    ctx->didMoveToParent(a.get());
    ctx->setDefinesPresentationContext(true);
    log.clear();

    auto over = probe("O");
    over->setModalPresentationStyle(ModalPresentationStyle::overCurrentContext);
    ctx->present(over, false);
    EXPECT_EQ(lifecycle(), (Entries{"O.didLoad", "O.willAppear", "O.didAppear"}));
    EXPECT_EQ(over->view().superview(), &ctx->view());
    EXPECT_EQ(over->view().frame(), (Rect{0, 0, 375, 300}));
    EXPECT_EQ(over->presentingViewController(), ctx.get());
    over->dismiss(false);
    EXPECT_EQ(lifecycle(), (Entries{"O.willDisappear", "O.didDisappear"}));

    auto full = probe("F");
    full->setModalPresentationStyle(ModalPresentationStyle::overFullScreen);
    ctx->present(full, false);  // no context needed: the root presents
    EXPECT_EQ(full->presentingViewController(), a.get());
    EXPECT_EQ(a->view().window(), window.get());
    EXPECT_EQ(lifecycle(), (Entries{"F.didLoad", "F.willAppear", "F.didAppear"}));

    // A second presentation on a busy presenter is refused.
    auto extra = probe("X");
    a->present(extra, false);
    EXPECT_EQ(extra->presentingViewController(), nullptr);
}

// A transitioning delegate with its own animator and an interactive dismissal.
class CustomTransitions : public ViewControllerTransitioningDelegate {
public:
    class Fade : public ViewControllerAnimatedTransitioning {
    public:
        explicit Fade(CallLog* log) : log_(log) {}
        double transitionDuration(const TransitionContext*) override { return 0.2; }
        void animateTransition(TransitionContext& ctx) override {
            log_->record("animator.animate");
            View* to = ctx.viewForKey(TransitionKey::to);
            View* from = ctx.viewForKey(TransitionKey::from);
            if (to) {
                to->setAlpha(0);
                ctx.containerView().addSubview(to->shared_from_this());
                to->setFrame(ctx.finalFrameFor(ctx.viewControllerForKey(TransitionKey::to)));
            }
            auto context = ctx.shared_from_this();
            View::animate(0.2, [to, from] {
                if (to) to->setAlpha(1);
                if (from && !to) from->setAlpha(0);
            }, [context, from](bool) {
                if (context->transitionWasCancelled() && from) from->setAlpha(1);
                context->completeTransition(!context->transitionWasCancelled());
            });
        }
        void animationEnded(bool completed) override { log_->record(completed ? "animator.ended" : "animator.cancelled"); }

    private:
        CallLog* log_;
    };

    explicit CustomTransitions(CallLog* log) : log_(log) {}
    std::shared_ptr<ViewControllerAnimatedTransitioning> animationControllerForPresented(ViewController&, ViewController&,
                                                                                         ViewController&) override {
        return std::make_shared<Fade>(log_);
    }
    std::shared_ptr<ViewControllerAnimatedTransitioning> animationControllerForDismissed(ViewController&) override {
        return std::make_shared<Fade>(log_);
    }
    std::shared_ptr<ViewControllerInteractiveTransitioning> interactionControllerForDismissal(
        ViewControllerAnimatedTransitioning&) override {
        return interactive ? interactor : nullptr;
    }

    bool interactive = false;
    std::shared_ptr<PercentDrivenInteractiveTransition> interactor = std::make_shared<PercentDrivenInteractiveTransition>();

private:
    CallLog* log_;
};

TEST_F(ControllerTest, CustomTransitionsUseTheDelegatesAnimatorsAndCanBeCancelled) {
    auto a = probe("A");
    setRootViewController(*window, a);
    CustomTransitions transitions(&log);
    auto m = probe("M");
    m->setModalPresentationStyle(ModalPresentationStyle::custom);
    m->setTransitioningDelegate(&transitions);
    log.clear();

    a->present(m, true);
    EXPECT_EQ(lifecycle(), (Entries{"M.didLoad", "M.willAppear(a)", "animator.animate"}));
    advance(0.2);
    EXPECT_EQ(lifecycle(), (Entries{"M.didAppear(a)", "animator.ended"}));
    EXPECT_EQ(a->view().window(), window.get());  // custom keeps the presenter

    transitions.interactive = true;
    m->dismiss(true);
    transitions.interactor->updateInteractiveTransition(0.3);
    transitions.interactor->cancelInteractiveTransition();
    drain();
    EXPECT_EQ(lifecycle(), (Entries{"M.willDisappear(a)", "animator.animate", "M.willAppear(a)", "M.didAppear(a)",
                                    "animator.cancelled"}));
    EXPECT_EQ(a->presentedViewController(), m.get());
    EXPECT_EQ(m->view().superview(), window.get());
    EXPECT_EQ(m->view().alpha(), 1);

    transitions.interactive = false;
    m->dismiss(true);
    advance(0.2);
    EXPECT_EQ(lifecycle(), (Entries{"M.willDisappear(a)", "animator.animate", "M.didDisappear(a)", "animator.ended"}));
    EXPECT_EQ(a->presentedViewController(), nullptr);
}

TEST_F(ControllerTest, RootSwapDissolvesAndRunsTheLifecycle) {
    auto a = probe("A");
    setRootViewController(*window, a);
    auto b = probe("B");
    log.clear();
    bool finished = false;
    swapRootViewController(*window, b, 0.4, [&](bool f) { finished = f; });
    EXPECT_EQ(lifecycle(), (Entries{"B.didLoad", "A.willDisappear(a)", "B.willAppear(a)"}));
    EXPECT_DOUBLE_EQ(b->view().alpha(), 1);  // model value; the dissolve runs on screen
    advance(0.39);
    EXPECT_FALSE(finished);
    EXPECT_TRUE(lifecycle().empty());
    advance(0.02);
    EXPECT_EQ(lifecycle(), (Entries{"A.didDisappear(a)", "B.didAppear(a)"}));
    EXPECT_TRUE(finished);
    EXPECT_EQ(rootViewController(*window), b.get());
    EXPECT_EQ(a->view().window(), nullptr);
    EXPECT_EQ(a->view().owningResponder(), a.get());
    EXPECT_EQ(window->rootView(), b->viewPtr());
}

}  // namespace
}  // namespace kartova::ui
