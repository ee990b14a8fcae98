#pragma once

#include <string>

namespace kartova::ui {
class ScreenRegistry;
class ViewController;
}  // namespace kartova::ui

namespace kartova {

/// Registers the shelf screen (storyboard "Shelf", identifier "ShelfViewController") so the host
/// and the render tool can show it by name.
void registerShelfScreens(ui::ScreenRegistry& registry);

/// Puts the available products of a category on a shelf screen that has not been shown yet, as
/// its first shelf (the personal shelf is then not loaded), with the category's name as its title.
/// False when the screen is no shelf or the category does not exist.
bool showCategoryOnShelf(ui::ViewController& screen, const std::string& categoryId);

}  // namespace kartova
