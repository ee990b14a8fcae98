#pragma once

namespace kartova::ui {
class ScreenRegistry;
}

namespace kartova {

/// Registers the filter cell nibs, the range page nib and, under "Categories", views that show
/// them with sample filters: "FilterCells" and "FilterScaleView".
void registerCategoryFilterScreens(ui::ScreenRegistry& registry);

}  // namespace kartova
