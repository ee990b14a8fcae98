#pragma once

namespace kartova::ui {
class ViewController;
class Window;
}  // namespace kartova::ui

namespace kartova {

/// The top-most screen of a window: from the root, through what each controller presents, into
/// the visible controller of a navigation controller and the selected one of a tab bar
/// controller. None without a root, or when a container shows nothing. Main thread.
ui::ViewController* topViewController(const ui::Window& window);

}  // namespace kartova
