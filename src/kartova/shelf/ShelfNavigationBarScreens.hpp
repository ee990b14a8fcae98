#pragma once

#include "ui/core/UiForward.hpp"

namespace kartova {

/// Registers the shelf's navigation bar on its own (storyboard "Shelf"), for an anonymous
/// shopper ("NavigationBar") and a signed-in one ("NavigationBar.SignedIn").
void registerShelfNavigationBarScreens(ui::ScreenRegistry& registry);

}  // namespace kartova
