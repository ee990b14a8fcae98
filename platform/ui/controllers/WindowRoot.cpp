#include "ui/controllers/WindowRoot.hpp"

#include "ui/app/Window.hpp"

namespace kartova::ui {

ViewController* rootViewController(const Window& window) {
    return dynamic_cast<ViewController*>(window.rootViewController().get());
}

namespace {

// The window holds what a root controller presents (the presented views are its subviews), the
// root holds the presented controllers. A window given a new root lets go of the old root's
// presentations: left on the window, their views would outlive their controllers, and a layout
// pass would ask a collection view's data source that is gone for its items.
void dismissWhatTheOldRootPresents(Window& window, const ViewController* next) {
    ViewController* old = rootViewController(window);
    if (!old || old == next || !old->presentedViewController()) return;
    old->dismiss(false);
    // A presentation still under way is not dismissed: its views leave the window anyway.
    for (ViewController* shown = old->presentedViewController(); shown; shown = shown->presentedViewController()) {
        if (shown->isViewLoaded()) shown->view().removeFromSuperview();
    }
}

}  // namespace

void setRootViewController(Window& window, std::shared_ptr<ViewController> controller) {
    dismissWhatTheOldRootPresents(window, controller.get());
    if (!controller) {
        window.setRootViewController(nullptr, nullptr);
        return;
    }
    auto view = controller->viewPtr();
    window.setRootViewController(controller, std::move(view));
    controller->setNeedsStatusBarAppearanceUpdate();
}

void swapRootViewController(Window& window, std::shared_ptr<ViewController> controller, double duration,
                            std::function<void(bool finished)> completion) {
    auto old = std::dynamic_pointer_cast<ViewController>(window.rootViewController());
    if (!old || !controller || old == controller) {
        setRootViewController(window, std::move(controller));
        if (completion) completion(true);
        return;
    }
    controller->loadViewIfNeeded();
    old->beginAppearanceTransition(false, duration > 0);
    controller->beginAppearanceTransition(true, duration > 0);
    auto newView = controller->viewPtr();
    newView->setFrame(window.bounds());
    newView->setAlpha(duration > 0 ? 0 : 1);
    window.addSubview(newView);

    auto windowRef = std::static_pointer_cast<Window>(window.shared_from_this());
    auto finish = [windowRef, old, controller, completion = std::move(completion)](bool finished) {
        dismissWhatTheOldRootPresents(*windowRef, controller.get());
        auto oldView = old->viewPtr();
        // The window forgets the old view's controller when it lets go of it; give it back.
        windowRef->setRootViewController(controller, controller->viewPtr());
        if (oldView) oldView->setOwningResponder(old.get());
        old->endAppearanceTransition();
        controller->endAppearanceTransition();
        controller->setNeedsStatusBarAppearanceUpdate();
        if (completion) completion(finished);
    };
    if (duration <= 0) {
        finish(true);
        return;
    }
    View::animate(duration, 0, animationCurveEaseInOut, [newView] { newView->setAlpha(1); }, std::move(finish));
}

}  // namespace kartova::ui
