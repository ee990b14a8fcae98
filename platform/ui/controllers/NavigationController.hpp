#pragma once

#include "ui/controllers/NavigationBar.hpp"
#include "ui/controllers/ViewController.hpp"

#include <functional>
#include <memory>
#include <vector>

namespace kartova::ui {

class NavigationController;

enum class NavigationOperation { none, push, pop };

class NavigationControllerDelegate {
public:
    virtual ~NavigationControllerDelegate() = default;
    virtual void willShow(NavigationController& /*nav*/, ViewController& /*controller*/, bool /*animated*/) {}
    virtual void didShow(NavigationController& /*nav*/, ViewController& /*controller*/, bool /*animated*/) {}
    virtual std::shared_ptr<ViewControllerAnimatedTransitioning> animationControllerFor(
        NavigationController& /*nav*/, NavigationOperation /*operation*/, ViewController& /*from*/,
        ViewController& /*to*/) {
        return nullptr;
    }
    virtual std::shared_ptr<ViewControllerInteractiveTransitioning> interactionControllerFor(
        NavigationController& /*nav*/, ViewControllerAnimatedTransitioning& /*animator*/) {
        return nullptr;
    }
};

/// A stack of controllers with a bar on top.
///
/// A push runs: new view-did-load, old will-disappear, new will-appear, the transition (0.35 s,
/// or the delegate's animator), old did-disappear, new did-appear, then the delegate's did-show.
/// Pops mirror it. The stack changes at once; the views and appearance calls follow the
/// transition, and a cancelled interactive transition puts the stack back. Changes asked for
/// during a transition run, in order, once it ends. Off screen, changes apply without
/// transitions or appearance calls.
///
/// Child views fill the controller's view (under a translucent bar; below an opaque one).
class NavigationController : public ViewController {
public:
    static constexpr double kTransitionDuration = 0.35;

    explicit NavigationController(std::shared_ptr<ViewController> root = nullptr);
    ~NavigationController() override;

    const char* typeName() const override { return "NavigationController"; }

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }
    ViewController* topViewController() const { return stack_.empty() ? nullptr : stack_.back().get(); }
    /// The top controller, or what it (or this controller) presents.
    ViewController* visibleViewController() const;

    void pushViewController(std::shared_ptr<ViewController> controller, bool animated);
    /// The popped controller; nullptr at the root.
    std::shared_ptr<ViewController> popViewController(bool animated);
    /// The controllers popped (nothing when `controller` is not in the stack).
    std::vector<std::shared_ptr<ViewController>> popToViewController(const ViewController* controller, bool animated);
    std::vector<std::shared_ptr<ViewController>> popToRootViewController(bool animated);
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated);
    bool isTransitioning() const { return transitioning_; }

    NavigationBar& navigationBar();
    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated = false);

    NavigationControllerDelegate* delegate() const { return delegate_; }
    /// Not owned.
    void setDelegate(NavigationControllerDelegate* delegate) { delegate_ = delegate; }

    void loadView() override;
    /// Lays out the bar and the top view (the container view calls it).
    void layoutContainer();

private:
    void change(NavigationOperation op, std::shared_ptr<ViewController> from, std::shared_ptr<ViewController> to,
                bool animated, std::function<void(bool)> done);
    void refreshBar();
    Rect childFrame() const;
    void runPending();

    std::vector<std::shared_ptr<ViewController>> stack_;
    std::shared_ptr<NavigationBar> bar_;
    std::shared_ptr<View> content_;
    bool barHidden_ = false;
    bool transitioning_ = false;
    std::vector<std::function<void()>> pending_;
    NavigationControllerDelegate* delegate_ = nullptr;
};

}  // namespace kartova::ui
