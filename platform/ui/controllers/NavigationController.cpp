#include "ui/controllers/NavigationController.hpp"

#include "foundation/Log.hpp"
#include "ui/core/DeviceProfile.hpp"

#include <algorithm>

namespace kartova::ui {

namespace {

// The navigation controller's own view: it lays out the bar and the top view.
class NavigationContainerView : public View {
public:
    NavigationContainerView(NavigationController* nav, const Rect& frame) : View(frame), nav_(nav) {}
    const char* typeName() const override { return "NavigationContainerView"; }
    void layoutSubviews() override { nav_->layoutContainer(); }

private:
    NavigationController* nav_;
};

bool contains(const std::vector<std::shared_ptr<ViewController>>& list, const ViewController* c) {
    return std::any_of(list.begin(), list.end(), [c](const auto& e) { return e.get() == c; });
}

}  // namespace

NavigationController::NavigationController(std::shared_ptr<ViewController> root) {
    bar_ = View::make<NavigationBar>();
    bar_->setBackAction([this] { popViewController(true); });
    if (root) {
        addChild(root);
        stack_.push_back(root);
        root->didMoveToParent(this);
        refreshBar();
    }
}

NavigationController::~NavigationController() {
    // The items (and the bar) may outlive us: unhook them while they are all still here.
    bar_->setItems({});
}

NavigationBar& NavigationController::navigationBar() { return *bar_; }

void NavigationController::loadView() {
    auto container = View::make<NavigationContainerView>(this, Screen::main().bounds());
    container->setBackgroundColor(Color::white());
    content_ = View::make<View>(container->bounds());
    container->addSubview(content_);
    container->addSubview(bar_);
    setView(container);
    if (!stack_.empty()) {
        auto& top = stack_.back();
        content_->addSubview(top->viewPtr());
        top->view().setFrame(childFrame());
    }
}

Rect NavigationController::childFrame() const {
    Rect frame = content_ ? content_->bounds() : Rect{};
    if (!barHidden_ && !bar_->isTranslucent()) {
        const Float top = bar_->frame().maxY();
        frame.origin.y += top;
        frame.size.height = std::max<Float>(0, frame.size.height - top);
    }
    return frame;
}

void NavigationController::layoutContainer() {
    View& v = view();
    const Rect b = v.bounds();
    const Float top = v.safeAreaInsets().top;
    bar_->setFrame({0, top, b.width(), NavigationBar::kHeight});
    bar_->setHidden(barHidden_);
    content_->setFrame(b);
    if (!transitioning_ && !stack_.empty() && stack_.back()->isViewLoaded()) {
        View& topView = stack_.back()->view();
        if (topView.superview() == content_.get()) topView.setFrame(childFrame());
    }
}

ViewController* NavigationController::visibleViewController() const {
    const ViewController* base = presentedViewController() ? this : topViewController();
    if (!base) return nullptr;
    const ViewController* c = base;
    while (c->presentedViewController()) c = c->presentedViewController();
    return const_cast<ViewController*>(c);
}

void NavigationController::refreshBar() {
    std::vector<NavigationItem*> items;
    items.reserve(stack_.size());
    for (auto& c : stack_) items.push_back(&c->navigationItem());
    bar_->setItems(std::move(items));
}

void NavigationController::setNavigationBarHidden(bool hidden, bool) {
    barHidden_ = hidden;
    bar_->setHidden(hidden);
    if (isViewLoaded()) view().setNeedsLayout();
}

void NavigationController::runPending() {
    auto ops = std::move(pending_);
    pending_.clear();
    for (auto& op : ops) op();
}

void NavigationController::pushViewController(std::shared_ptr<ViewController> controller, bool animated) {
    if (!controller) return;
    if (transitioning_) {
        pending_.push_back([this, controller, animated] { pushViewController(controller, animated); });
        return;
    }
    if (contains(stack_, controller.get())) {
        foundation::log(foundation::LogLevel::warning, "Pushing a controller that is already in the stack");
        return;
    }
    auto from = stack_.empty() ? nullptr : stack_.back();
    addChild(controller);
    controller->setMovingToParent(true);
    stack_.push_back(controller);
    refreshBar();
    change(NavigationOperation::push, from, controller, animated, [this, controller](bool ok) {
        controller->setMovingToParent(false);
        if (ok) {
            controller->didMoveToParent(this);
            return;
        }
        stack_.erase(std::find(stack_.begin(), stack_.end(), controller));
        controller->willMoveToParent(nullptr);
        controller->removeFromParent();
        refreshBar();
    });
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated) {
    if (transitioning_) {
        pending_.push_back([this, animated] { popViewController(animated); });
        return nullptr;
    }
    if (stack_.size() < 2) return nullptr;
    return popToViewController(stack_[stack_.size() - 2].get(), animated).front();
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(const ViewController* target,
                                                                                       bool animated) {
    if (transitioning_) {
        pending_.push_back([this, target, animated] { popToViewController(target, animated); });
        return {};
    }
    const auto it = std::find_if(stack_.begin(), stack_.end(), [target](const auto& c) { return c.get() == target; });
    if (it == stack_.end() || it + 1 == stack_.end()) return {};
    std::vector<std::shared_ptr<ViewController>> removed(it + 1, stack_.end());
    auto from = stack_.back();
    auto to = *it;
    for (auto& r : removed) r->willMoveToParent(nullptr);
    from->setMovingFromParent(true);
    stack_.erase(it + 1, stack_.end());
    refreshBar();
    change(NavigationOperation::pop, from, to, animated, [this, removed, from](bool ok) {
        from->setMovingFromParent(false);
        if (ok) {
            for (auto& r : removed) r->removeFromParent();
            return;
        }
        stack_.insert(stack_.end(), removed.begin(), removed.end());
        refreshBar();
        for (auto& r : removed) r->didMoveToParent(this);
    });
    return removed;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewController(bool animated) {
    if (stack_.empty()) return {};
    return popToViewController(stack_.front().get(), animated);
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers,
                                              bool animated) {
    if (transitioning_) {
        pending_.push_back([this, controllers, animated] { setViewControllers(controllers, animated); });
        return;
    }
    auto from = stack_.empty() ? nullptr : stack_.back();
    auto to = controllers.empty() ? nullptr : controllers.back();
    std::vector<std::shared_ptr<ViewController>> added, removed;
    for (auto& c : controllers) {
        if (!contains(stack_, c.get())) added.push_back(c);
    }
    for (auto& c : stack_) {
        if (!contains(controllers, c.get())) removed.push_back(c);
    }
    for (auto& c : added) addChild(c);
    for (auto& c : removed) c->willMoveToParent(nullptr);
    const auto previous = stack_;
    stack_ = std::move(controllers);
    refreshBar();
    auto finish = [this, added, removed, previous](bool ok) {
        if (ok) {
            for (auto& c : added) c->didMoveToParent(this);
            for (auto& c : removed) c->removeFromParent();
            return;
        }
        stack_ = previous;
        for (auto& c : added) {
            c->willMoveToParent(nullptr);
            c->removeFromParent();
        }
        refreshBar();
    };
    if (from == to) {
        finish(true);
        return;
    }
    const auto op = to && contains(previous, to.get()) ? NavigationOperation::pop : NavigationOperation::push;
    if (!to) {
        if (from && from->isViewLoaded()) {
            if (isVisible()) from->beginAppearanceTransition(false, false);
            from->view().removeFromSuperview();
            if (isVisible()) from->endAppearanceTransition();
        }
        finish(true);
        return;
    }
    change(op, from, to, animated, std::move(finish));
}

void NavigationController::change(NavigationOperation op, std::shared_ptr<ViewController> from,
                                  std::shared_ptr<ViewController> to, bool animated, std::function<void(bool)> done) {
    if (!isViewLoaded() || !isVisible()) {
        // Off screen: swap the views, no transition and no appearance calls.
        if (isViewLoaded()) {
            if (from && from->isViewLoaded() && from->view().superview() == content_.get()) {
                from->view().removeFromSuperview();
            }
            content_->addSubview(to->viewPtr());
            to->view().setFrame(childFrame());
        }
        done(true);
        return;
    }
    animated = animated && from;
    to->loadViewIfNeeded();
    if (from) from->beginAppearanceTransition(false, animated);
    to->beginAppearanceTransition(true, animated);
    if (delegate_) delegate_->willShow(*this, *to, animated);

    std::shared_ptr<ViewControllerAnimatedTransitioning> animator;
    std::shared_ptr<ViewControllerInteractiveTransitioning> interactor;
    if (delegate_ && from) {
        animator = delegate_->animationControllerFor(*this, op, *from, *to);
        if (animator) interactor = delegate_->interactionControllerFor(*this, *animator);
    }
    if (!animator) {
        animator = std::make_shared<StockAnimator>(
            op == NavigationOperation::pop ? StockAnimator::Kind::pop : StockAnimator::Kind::push, kTransitionDuration);
    }

    TransitionContext::Setup setup;
    setup.container = content_;
    setup.from = from;
    setup.to = to;
    setup.fromView = from ? from->viewPtr() : nullptr;
    setup.toView = to->viewPtr();
    setup.fromInitial = from ? from->view().frame() : Rect::zero();
    setup.fromFinal = childFrame();
    setup.toInitial = Rect::zero();
    setup.toFinal = childFrame();
    setup.animated = animated;
    setup.animator = animator;
    auto self = std::static_pointer_cast<NavigationController>(shared_from_this());
    setup.onComplete = [self, from, to, animated, done = std::move(done)](bool ok) {
        self->transitioning_ = false;
        if (ok) {
            if (from && from->view().superview() == self->content_.get()) from->view().removeFromSuperview();
            if (from) from->endAppearanceTransition();
            to->endAppearanceTransition();
            done(true);
            if (self->delegate_) self->delegate_->didShow(*self, *to, animated);
        } else {
            to->view().removeFromSuperview();
            to->beginAppearanceTransition(false, true);
            to->endAppearanceTransition();
            if (from) {
                if (from->view().superview() != self->content_.get()) self->content_->addSubview(from->viewPtr());
                from->view().setFrame(self->childFrame());
                from->beginAppearanceTransition(true, true);
                from->endAppearanceTransition();
            }
            done(false);
        }
        self->runPending();
    };
    transitioning_ = true;
    runTransition(std::make_shared<TransitionContext>(std::move(setup)), interactor);
}

}  // namespace kartova::ui
