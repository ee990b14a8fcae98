#pragma once

namespace kartova {

namespace ui {
class ViewController;
}

namespace ProfilePopups {

/// The root screen of the SDK's window, which presents the account pages' popups; none before
/// the start-up shell has a window. Main thread.
ui::ViewController* sdkRootViewController();

}  // namespace ProfilePopups

}  // namespace kartova
