#include "ui/controllers/ViewController.hpp"

#include "foundation/Log.hpp"
#include "ui/app/Application.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controllers/TabBarController.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/views/Outlets.hpp"

#include <algorithm>

namespace kartova::ui {

const char* toString(StatusBarStyle style) {
    switch (style) {
        case StatusBarStyle::defaultStyle: return "default";
        case StatusBarStyle::lightContent: return "lightContent";
        case StatusBarStyle::darkContent: return "darkContent";
    }
    return "default";
}

StatusBarAppearance& StatusBarAppearance::shared() {
    static StatusBarAppearance appearance;
    return appearance;
}

ViewController::ViewController() = default;

Outlets& ViewController::outlets() {
    if (!outlets_) outlets_ = std::make_unique<Outlets>();
    return *outlets_;
}

std::any* ViewController::attached(const void* key) {
    const auto it = attached_.find(key);
    return it == attached_.end() ? nullptr : &it->second;
}

ViewController::~ViewController() {
    if (view_ && view_->owningResponder() == this) view_->setOwningResponder(nullptr);
    for (auto& child : children_) child->parent_ = nullptr;
    if (presented_) presented_->presenting_ = nullptr;
}

// --- View ------------------------------------------------------------------------------------

View& ViewController::view() {
    loadViewIfNeeded();
    return *view_;
}

const std::shared_ptr<View>& ViewController::viewPtr() {
    loadViewIfNeeded();
    return view_;
}

void ViewController::loadViewIfNeeded() {
    if (view_ || loading_) return;
    loading_ = true;
    loadView();
    if (!view_) ViewController::loadView();
    loading_ = false;
    viewDidLoad();
}

void ViewController::loadView() {
    if (viewBuilder_) {
        if (auto built = viewBuilder_(*this)) {
            setView(std::move(built));
            return;
        }
    }
    auto v = View::make<View>(Screen::main().bounds());
    v->setBackgroundColor(Color::white());
    setView(std::move(v));
}

void ViewController::setView(std::shared_ptr<View> view) {
    if (view_ && view_->owningResponder() == this) view_->setOwningResponder(nullptr);
    view_ = std::move(view);
    if (view_) view_->setOwningResponder(this);
}

void ViewController::beginAppearanceTransition(bool isAppearing, bool animated) {
    if (isAppearing) {
        if (appearance_ == Appearance::appearing || appearance_ == Appearance::appeared) return;
        loadViewIfNeeded();
        appearance_ = Appearance::appearing;
        appearanceAnimated_ = animated;
        viewWillAppear(animated);
    } else {
        if (appearance_ == Appearance::disappeared || appearance_ == Appearance::disappearing) return;
        appearance_ = Appearance::disappearing;
        appearanceAnimated_ = animated;
        viewWillDisappear(animated);
    }
    for (auto& child : std::vector<std::shared_ptr<ViewController>>(children_)) {
        if (child->view_ && view_ && child->view_->isDescendantOf(view_.get())) {
            child->beginAppearanceTransition(isAppearing, animated);
        }
    }
}

void ViewController::endAppearanceTransition() {
    auto keepAlive = weak_from_this().lock();
    if (appearance_ == Appearance::appearing) {
        appearance_ = Appearance::appeared;
        viewDidAppear(appearanceAnimated_);
    } else if (appearance_ == Appearance::disappearing) {
        appearance_ = Appearance::disappeared;
        viewDidDisappear(appearanceAnimated_);
    } else {
        return;
    }
    for (auto& child : std::vector<std::shared_ptr<ViewController>>(children_)) {
        if (child->appearance_ == Appearance::appearing || child->appearance_ == Appearance::disappearing) {
            child->endAppearanceTransition();
        }
    }
}

void ViewController::ownedViewDidMoveToWindow(Window* window) {
    if (window && appearance_ == Appearance::disappeared) {
        if (parent_ && !parent_->isVisible()) return;
        beginAppearanceTransition(true, false);
        endAppearanceTransition();
    } else if (!window && appearance_ == Appearance::appeared) {
        beginAppearanceTransition(false, false);
        endAppearanceTransition();
    }
}

// --- Title -----------------------------------------------------------------------------------

void ViewController::setTitle(std::optional<std::string> title) {
    title_ = title;
    navigationItem().setTitle(title);
    tabBarItem().setTitle(std::move(title));
}

NavigationItem& ViewController::navigationItem() {
    if (!navigationItem_) {
        navigationItem_ = std::make_unique<NavigationItem>();
        navigationItem_->setTitle(title_);
    }
    return *navigationItem_;
}

TabBarItem& ViewController::tabBarItem() {
    if (!tabBarItem_) {
        tabBarItem_ = std::make_unique<TabBarItem>();
        tabBarItem_->setTitle(title_);
    }
    return *tabBarItem_;
}

// --- Status bar ------------------------------------------------------------------------------

void ViewController::setNeedsStatusBarAppearanceUpdate() {
    // From the root of this hierarchy up the presentation chain to the last controller that
    // covers the screen (or captures the status bar), then down the status-bar children.
    const ViewController* top = this;
    while (top->parent_) top = top->parent_;
    while (top->presenting_) top = top->presenting_;
    for (const ViewController* p = top->presented_.get(); p; p = p->presented_.get()) {
        const auto style = p->presentationStyle_;
        if (style == ModalPresentationStyle::fullScreen || style == ModalPresentationStyle::overFullScreen ||
            p->capturesStatusBar_) {
            top = p;
        }
    }
    while (const ViewController* child = top->childForStatusBarStyle()) top = child;
    auto& bar = StatusBarAppearance::shared();
    bar.style = top->preferredStatusBarStyle();
    bar.hidden = top->prefersStatusBarHidden();
    ++bar.updates;
}

// --- Children --------------------------------------------------------------------------------

void ViewController::addChild(std::shared_ptr<ViewController> child) {
    if (!child || child.get() == this || child->parent_ == this) return;
    if (child->parent_) child->removeFromParent();
    child->willMoveToParent(this);
    child->parent_ = this;
    children_.push_back(std::move(child));
}

void ViewController::removeFromParent() {
    if (!parent_) return;
    auto keep = shared_from_this();
    auto& siblings = parent_->children_;
    siblings.erase(std::remove_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; }),
                   siblings.end());
    parent_ = nullptr;
    didMoveToParent(nullptr);
}

NavigationController* ViewController::navigationController() const {
    for (ViewController* p = parent_; p; p = p->parent_) {
        if (auto* nav = dynamic_cast<NavigationController*>(p)) return nav;
    }
    return nullptr;
}

TabBarController* ViewController::tabBarController() const {
    for (ViewController* p = parent_; p; p = p->parent_) {
        if (auto* tab = dynamic_cast<TabBarController*>(p)) return tab;
    }
    return nullptr;
}

Responder* ViewController::nextResponder() const {
    if (view_ && view_->superview()) return view_->superview();
    if (presenting_) return presenting_;
    return nullptr;
}

void ViewController::setPresentationLinks(ViewController* presenting, std::shared_ptr<ViewController> presented) {
    presenting_ = presenting;
    presented_ = std::move(presented);
}

ViewController* ViewController::presentingViewController() const {
    for (const ViewController* c = this; c; c = c->parent_) {
        if (c->presenting_) return c->presenting_;
    }
    return nullptr;
}

// --- Presentation ----------------------------------------------------------------------------
//
// The presenter is the root of this controller's parent chain (for over-current-context, the
// nearest one that defines a presentation context). The presented view goes into the window
// (over-current-context: into the context's view). Full screen takes the presenter's view off
// the window once the transition ends, and brings it back for the dismissal; the other styles
// leave it, and its appearance, alone. Order: presented view-did-load, presenter
// will-disappear (full screen), presented will-appear, the transition (0.3 s or the
// animator's), presenter did-disappear, presented did-appear, then the completion.

namespace {

struct PresentationRecord {
    std::weak_ptr<View> container;
    std::weak_ptr<View> presenterSuperview;
    std::size_t presenterIndex = 0;
    Rect presenterFrame;
};

constexpr double kModalDuration = 0.3;
const int kRecordKey = 0;

}  // namespace

void ViewController::present(std::shared_ptr<ViewController> controller, bool animated,
                             std::function<void()> completion) {
    if (!controller) return;
    ViewController* presenter = this;
    while (presenter->parent_) presenter = presenter->parent_;
    if (controller->presentationStyle_ == ModalPresentationStyle::overCurrentContext) {
        for (ViewController* c = this; c; c = c->parent_) {
            if (c->definesContext_) {
                presenter = c;
                break;
            }
        }
    }
    if (presenter->presented_ || presenter->transitioning_ || controller->presenting_) {
        foundation::log(foundation::LogLevel::warning,
                        std::string("Attempt to present ") + controller->typeName() + " on " + presenter->typeName() +
                            " which is already presenting or in a transition");
        return;
    }

    const auto style = controller->presentationStyle_;
    const bool replacesPresenter = style == ModalPresentationStyle::fullScreen;
    auto presenterShared = presenter->shared_from_this();
    View& presenterView = presenter->view();
    std::shared_ptr<View> container;
    if (style == ModalPresentationStyle::overCurrentContext) {
        container = presenter->viewPtr();
    } else if (Window* window = presenterView.window()) {
        container = window->shared_from_this();
    } else {
        View* root = &presenterView;
        while (root->superview()) root = root->superview();
        container = root->shared_from_this();
    }

    presenter->presented_ = controller;
    controller->presenting_ = presenter;
    presenter->transitioning_ = true;
    controller->loadViewIfNeeded();
    controller->beingPresented_ = true;
    if (replacesPresenter) presenter->beginAppearanceTransition(false, animated);
    controller->beginAppearanceTransition(true, animated);

    PresentationRecord record;
    record.container = container;
    if (View* sv = presenterView.superview()) {
        record.presenterSuperview = sv->shared_from_this();
        const auto& subs = sv->subviews();
        record.presenterIndex = static_cast<std::size_t>(
            std::find_if(subs.begin(), subs.end(), [&](const auto& v) { return v.get() == &presenterView; }) -
            subs.begin());
    }
    record.presenterFrame = presenterView.frame();
    controller->view().attach(&kRecordKey, record);

    std::shared_ptr<ViewControllerAnimatedTransitioning> animator;
    std::shared_ptr<ViewControllerInteractiveTransitioning> interactor;
    if (auto* d = controller->transitioningDelegate_) {
        animator = d->animationControllerForPresented(*controller, *presenter, *this);
        if (animator) interactor = d->interactionControllerForPresentation(*animator);
    }
    if (!animator) animator = std::make_shared<StockAnimator>(StockAnimator::Kind::present, kModalDuration);

    TransitionContext::Setup setup;
    setup.container = container;
    setup.from = presenterShared;
    setup.to = controller;
    setup.fromView = replacesPresenter ? presenter->viewPtr() : nullptr;
    setup.toView = controller->viewPtr();
    setup.fromInitial = setup.fromFinal = presenterView.frame();
    setup.toInitial = Rect::zero();
    setup.toFinal = container->bounds();
    setup.animated = animated;
    setup.animator = animator;
    setup.onComplete = [presenterShared, controller, replacesPresenter,
                        completion = std::move(completion)](bool didComplete) {
        ViewController* presenter = presenterShared.get();
        presenter->transitioning_ = false;
        controller->beingPresented_ = false;
        if (didComplete) {
            if (replacesPresenter) {
                if (presenter->view_) presenter->view_->removeFromSuperview();
                presenter->endAppearanceTransition();
            }
            controller->endAppearanceTransition();
            controller->setNeedsStatusBarAppearanceUpdate();
            if (completion) completion();
            return;
        }
        // Cancelled: the presented controller goes away again, the presenter stays.
        controller->beginAppearanceTransition(false, true);
        controller->view().removeFromSuperview();
        controller->endAppearanceTransition();
        if (replacesPresenter) {
            presenter->beginAppearanceTransition(true, true);
            presenter->endAppearanceTransition();
        }
        controller->presenting_ = nullptr;
        presenter->presented_.reset();
    };
    runTransition(std::make_shared<TransitionContext>(std::move(setup)), interactor);
}

void ViewController::dismiss(bool animated, std::function<void()> completion) {
    ViewController* presenter = presented_ ? this : presentingViewController();
    if (!presenter) {
        if (completion) completion();
        return;
    }
    if (!presenter->presented_) {
        // A child of a presented controller asks: its root's presenter dismisses.
        return;
    }
    if (presenter->transitioning_) return;
    auto target = presenter->presented_;
    // Whatever the target presents leaves first, at once and top down; the controllers in
    // between do not come back on screen on the way.
    std::vector<std::shared_ptr<ViewController>> above;
    for (auto p = target->presented_; p; p = p->presented_) above.push_back(p);
    for (auto it = above.rbegin(); it != above.rend(); ++it) {
        ViewController& c = **it;
        c.beginAppearanceTransition(false, false);
        c.view().removeFromSuperview();
        c.view().detach(&kRecordKey);
        c.endAppearanceTransition();
        if (c.presenting_) c.presenting_->presented_.reset();
        c.presenting_ = nullptr;
    }

    const auto style = target->presentationStyle_;
    const bool restoresPresenter = style == ModalPresentationStyle::fullScreen;
    auto presenterShared = presenter->shared_from_this();
    auto* record = std::any_cast<PresentationRecord>(target->view().attached(&kRecordKey));
    std::shared_ptr<View> container = record ? record->container.lock() : nullptr;
    if (!container) container = target->view().superview() ? target->view().superview()->shared_from_this() : target->viewPtr();

    presenter->transitioning_ = true;
    target->beingDismissed_ = true;
    target->beginAppearanceTransition(false, animated);
    if (restoresPresenter) {
        presenter->beginAppearanceTransition(true, animated);
        if (record && !presenter->view().superview()) {
            if (auto sv = record->presenterSuperview.lock()) {
                if (sv.get() == target->view().superview()) {
                    sv->insertSubviewBelow(presenter->viewPtr(), &target->view());
                } else {
                    sv->insertSubview(presenter->viewPtr(), std::min(record->presenterIndex, sv->subviews().size()));
                }
                presenter->view().setFrame(record->presenterFrame);
            }
        }
    }

    std::shared_ptr<ViewControllerAnimatedTransitioning> animator;
    std::shared_ptr<ViewControllerInteractiveTransitioning> interactor;
    if (auto* d = target->transitioningDelegate_) {
        animator = d->animationControllerForDismissed(*target);
        if (animator) interactor = d->interactionControllerForDismissal(*animator);
    }
    if (!animator) animator = std::make_shared<StockAnimator>(StockAnimator::Kind::dismiss, kModalDuration);

    TransitionContext::Setup setup;
    setup.container = container;
    setup.from = target;
    setup.to = presenterShared;
    setup.fromView = target->viewPtr();
    setup.toView = restoresPresenter ? presenter->viewPtr() : nullptr;
    setup.fromInitial = target->view().frame();
    setup.fromFinal = Rect::zero();
    setup.toInitial = setup.toFinal = presenter->view().frame();
    setup.animated = animated;
    setup.animator = animator;
    setup.onComplete = [presenterShared, target, restoresPresenter,
                        completion = std::move(completion)](bool didComplete) {
        ViewController* presenter = presenterShared.get();
        presenter->transitioning_ = false;
        target->beingDismissed_ = false;
        if (didComplete) {
            target->view().removeFromSuperview();
            target->view().detach(&kRecordKey);
            target->endAppearanceTransition();
            if (restoresPresenter) presenter->endAppearanceTransition();
            target->presenting_ = nullptr;
            presenter->presented_.reset();
            presenter->setNeedsStatusBarAppearanceUpdate();
            if (completion) completion();
            return;
        }
        // Cancelled: the presented controller stays on screen.
        target->beginAppearanceTransition(true, true);
        target->endAppearanceTransition();
        if (restoresPresenter) {
            presenter->beginAppearanceTransition(false, true);
            if (presenter->view_) presenter->view_->removeFromSuperview();
            presenter->endAppearanceTransition();
        }
    };
    runTransition(std::make_shared<TransitionContext>(std::move(setup)), interactor);
}

// --- Segues and show ---------------------------------------------------------------------------

void ViewController::performSegue(const std::string& identifier, std::any sender) {
    if (!registry_) {
        foundation::log(foundation::LogLevel::error, "performSegue(" + identifier + ") on a controller made in code");
        return;
    }
    registry_->performSegue(*this, identifier, std::move(sender));
}

void ViewController::show(std::shared_ptr<ViewController> controller, std::any /*sender*/) {
    if (auto* nav = navigationController()) {
        nav->pushViewController(std::move(controller), true);
    } else if (auto* nav2 = dynamic_cast<NavigationController*>(this)) {
        nav2->pushViewController(std::move(controller), true);
    } else {
        present(std::move(controller), true);
    }
}

}  // namespace kartova::ui
