#pragma once

namespace kartova {

/// How far the category panel over the shelf is open; sets the height of the browser's pages.
enum class CategoriesMode { partiallyOpened, fullyOpened };

/// The page height of the mode.
double categoriesPanelHeight(CategoriesMode mode);

}  // namespace kartova
