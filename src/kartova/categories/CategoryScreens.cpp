#include "kartova/categories/CategoryScreens.hpp"

#include "kartova/categories/CategoryController.hpp"
#include "kartova/categories/views/CategoriesView.hpp"

#include "ui/controllers/ScreenRegistry.hpp"

namespace kartova {

void registerCategoryScreens(ui::ScreenRegistry& registry) {
    registry.registerScreen("Categories", "CategoryController", ui::ScreenRegistry::factoryOf<CategoryController>());
    registry.registerScreen("Categories", "CategoryControllerLevel", ui::ScreenRegistry::factoryOf<CategoryController>());
}

bool openCategoryBrowser(ui::ViewController& screen, const std::vector<std::string>& path) {
    auto* browser = dynamic_cast<CategoryController*>(&screen);
    if (!browser) return false;
    browser->loadViewIfNeeded();
    browser->categoriesMode = CategoriesMode::fullyOpened;
    for (std::size_t step = 0; step < path.size(); ++step) {
        const auto level = browser->views.empty() ? nullptr : std::dynamic_pointer_cast<CategoriesView>(browser->views.back());
        if (!level || !level->collection) return false;
        long row = -1;
        for (std::size_t i = 0; i < level->catArray.size(); ++i) {
            if (level->catArray[i] && level->catArray[i]->categoryId() == path[step]) row = static_cast<long>(i);
        }
        if (row < 0) return false;
        const auto indexPath = ui::IndexPath::forItem(row, 0);
        const auto& node = level->catArray[static_cast<std::size_t>(row)];
        level->collection->selectItem(indexPath, false, ui::scrollPositionNone);
        level->setSelectedCategory(node);
        // The last step only marks the choice: the level it opens would still be settling.
        if (step + 1 < path.size()) browser->didSelect(node, true);
    }
    return true;
}

}  // namespace kartova
