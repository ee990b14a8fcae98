#include "kartova/categories/CategoriesMode.hpp"

#include "kartova/elements/widgets/LayoutConstants.hpp"

namespace kartova {

double categoriesPanelHeight(CategoriesMode mode) {
    return mode == CategoriesMode::fullyOpened ? LayoutConstants::categoriesViewFullyOpenedHeight()
                                               : LayoutConstants::categoriesViewPartiallyOpenedHeight();
}

}  // namespace kartova
