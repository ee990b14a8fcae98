#include "kartova/elements/extensions/WindowExtensions.hpp"

#include "ui/app/Window.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/TabBarController.hpp"

namespace kartova {

ui::ViewController* topViewController(const ui::Window& window) {
    auto* controller = dynamic_cast<ui::ViewController*>(window.rootViewController().get());
    while (controller) {
        while (auto* presented = controller->presentedViewController()) controller = presented;
        if (auto* navigation = dynamic_cast<ui::NavigationController*>(controller)) {
            controller = navigation->visibleViewController();
            // The visible controller of a navigation controller already follows presentations.
            if (controller == navigation) return nullptr;
        } else if (auto* tabs = dynamic_cast<ui::TabBarController*>(controller)) {
            controller = tabs->selectedViewController();
        } else {
            return controller;
        }
    }
    return nullptr;
}

}  // namespace kartova

namespace kartova {

ui::ViewController* getVisibleViewControllerFrom(ui::ViewController* vc) {
    if (vc == nullptr) return nullptr;
    if (auto* navigation = dynamic_cast<ui::NavigationController*>(vc)) {
        auto* visible = navigation->visibleViewController();
        return visible == nullptr || visible == navigation ? navigation : getVisibleViewControllerFrom(visible);
    }
    if (auto* tabs = dynamic_cast<ui::TabBarController*>(vc)) {
        auto* selected = tabs->selectedViewController();
        return selected == nullptr ? tabs : getVisibleViewControllerFrom(selected);
    }
    if (auto* presented = vc->presentedViewController()) {
        if (auto* next = presented->presentedViewController()) return getVisibleViewControllerFrom(next);
        return presented;
    }
    return vc;
}

ui::ViewController* getTopViewController(ui::ViewController* base) {
    if (base == nullptr) return nullptr;
    if (auto* navigation = dynamic_cast<ui::NavigationController*>(base)) {
        auto* visible = navigation->visibleViewController();
        if (visible == navigation) return nullptr;
        return getTopViewController(visible);
    }
    if (auto* tabs = dynamic_cast<ui::TabBarController*>(base)) {
        if (auto* selected = tabs->selectedViewController()) return getTopViewController(selected);
    }
    if (auto* presented = base->presentedViewController()) return getTopViewController(presented);
    return base;
}

}  // namespace kartova
