#pragma once

#include "ui/core/UiForward.hpp"

#include <string>
#include <vector>

namespace kartova {

/// The category browser on its own ("Categories/CategoryController", and
/// "Categories/CategoryControllerLevel" for a browser opened one level down).
void registerCategoryScreens(ui::ScreenRegistry& registry);

/// Opens the browser at full height and goes down the path of category ids as a shopper's taps
/// would: every id but the last opens its level, the last is picked on the level shown. False
/// when the screen is not the browser or an id is not on its level.
bool openCategoryBrowser(ui::ViewController& screen, const std::vector<std::string>& path);

/// Opens the browser and chooses each category of `path` in turn, then its filters for the last
/// one's products, and with `openFirstGroup` the filter with the most values, its first
/// available value picked. Waits at most `wallTimeout` real seconds for the query thread's
/// filter values. False when a step fails.
bool openCategoryBrowserFilters(ui::ViewController& screen, const std::vector<std::string>& path, bool openFirstGroup,
                                double wallTimeout = 10);

}  // namespace kartova
