#pragma once

#include "ui/core/UiForward.hpp"

#include <string>

namespace kartova {

/// Registers the shelf screen (storyboard "Shelf", identifier "ShelfViewController") so the host
/// and the render tool can show it by name.
void registerShelfScreens(ui::ScreenRegistry& registry);

/// Registers the application's main stack (storyboard "KartovaMain", identifier
/// "MainNavigation"): a navigation controller with the shelf at its root, which the launch
/// manager opens the application on. A stack already registered under the name stays.
void registerMainNavigation(ui::ScreenRegistry& registry);

/// Puts the available products of a category on a shelf screen that has not been shown yet, as
/// its first shelf (the personal shelf is then not loaded), with the category's name as its title.
/// False when the screen is no shelf or the category does not exist.
bool showCategoryOnShelf(ui::ViewController& screen, const std::string& categoryId);

}  // namespace kartova
