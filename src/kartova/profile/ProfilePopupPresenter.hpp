#pragma once

#include "ui/core/UiForward.hpp"

namespace kartova {

namespace ProfilePopups {

/// The root screen of the SDK's window, which presents the account pages' popups; none before
/// the start-up shell has a window. Main thread.
ui::ViewController* sdkRootViewController();

}  // namespace ProfilePopups

}  // namespace kartova
