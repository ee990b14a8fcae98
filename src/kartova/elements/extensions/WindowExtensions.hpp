#pragma once

#include "ui/core/UiForward.hpp"

namespace kartova {

/// The top-most screen of a window: from the root, through what each controller presents, into
/// the visible controller of a navigation controller and the selected one of a tab bar
/// controller. None without a root, or when a container shows nothing. Main thread.
ui::ViewController* topViewController(const ui::Window& window);

}  // namespace kartova

#include "ui/controllers/NavigationController.hpp"

namespace kartova {

/// The screen the shopper sees from a controller (normally the window's root): into a navigation
/// controller's visible controller and a tab bar controller's selected one; a presented
/// controller counts, or the one it presents in turn. A container showing nothing gives itself.
ui::ViewController* getVisibleViewControllerFrom(ui::ViewController* vc);
/// The top screen from a base (normally the key window's root): into a navigation controller's
/// visible controller (none when it has none), a tab bar controller's selected one, and what a
/// controller presents. None without a base.
ui::ViewController* getTopViewController(ui::ViewController* base);

/// The lowest controller of the stack that is a `T` (or derives from it); none without one.
template <typename T>
T* firstInStack(const ui::NavigationController& navigation) {
    for (const auto& controller : navigation.viewControllers()) {
        if (auto* typed = dynamic_cast<T*>(controller.get())) return typed;
    }
    return nullptr;
}

}  // namespace kartova
