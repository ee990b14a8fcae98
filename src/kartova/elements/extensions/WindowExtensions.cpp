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
