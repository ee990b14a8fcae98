#include "kartova/categories/CategoryScreens.hpp"

#include "kartova/categories/CategoryController.hpp"
#include "kartova/categories/views/CategoriesView.hpp"

#include "dispatch/Clock.hpp"
#include "dispatch/MainQueue.hpp"
#include "ui/controllers/ScreenRegistry.hpp"

#include <algorithm>

namespace kartova {
namespace {

// Stands in for the shelf while the browser is shown on its own: no filter page is open before
// the filters are asked for, and the shelf's other calls have nothing to move.
class CategoryScreensShelfStandIn : public CategoriesControllerDelegate {};

std::shared_ptr<CategoriesView> categoryScreensLastLevel(CategoryController& browser) {
    return browser.views.empty() ? nullptr : std::dynamic_pointer_cast<CategoriesView>(browser.views.back());
}

// Lets the browser's drill-down settle: on a manual clock (the render tool's) by moving it, else
// in real time.
bool categoryScreensSettle(CategoryController& browser, double wallTimeout) {
    auto& queue = dispatch::MainQueue::shared();
    if (dynamic_cast<dispatch::ManualClock*>(queue.clockPtr().get())) {
        for (int step = 0; step < 40 && browser.isInTransition(); ++step) queue.advance(0.1);
        queue.advance(0.5);
        return !browser.isInTransition();
    }
    return queue.runUntil([&] { return !browser.isInTransition(); }, wallTimeout);
}

}  // namespace

void registerCategoryScreens(ui::ScreenRegistry& registry) {
    registry.registerScreen("Categories", "CategoryController", ui::ScreenRegistry::factoryOf<CategoryController>());
    registry.registerScreen("Categories", "CategoryControllerLevel", ui::ScreenRegistry::factoryOf<CategoryController>());
    registry.registerScreen("Categories", "CategoryControllerFilters", ui::ScreenRegistry::factoryOf<CategoryController>());
    registry.registerScreen("Categories", "CategoryControllerFilterValues",
                            ui::ScreenRegistry::factoryOf<CategoryController>());
}

bool openCategoryBrowserFilters(ui::ViewController& screen, const std::vector<std::string>& path, bool openFirstGroup,
                                double wallTimeout) {
    auto* browser = dynamic_cast<CategoryController*>(&screen);
    if (!browser || !openCategoryBrowser(screen, {})) return false;
    auto& queue = dispatch::MainQueue::shared();
    // Every category of the path chosen as a tap chooses it, so the filters are those of the
    // last one's products.
    for (const auto& id : path) {
        const auto level = categoryScreensLastLevel(*browser);
        if (!level) return false;
        const auto node = std::find_if(level->catArray.begin(), level->catArray.end(),
                                       [&](const auto& candidate) { return candidate && candidate->categoryId() == id; });
        if (node == level->catArray.end()) return false;
        level->setSelectedCategory(*node);
        browser->didSelect(*node, true);
        if (!categoryScreensSettle(*browser, wallTimeout)) return false;
    }
    static const auto standIn = std::make_shared<CategoryScreensShelfStandIn>();
    if (browser->delegate.expired()) browser->delegate = standIn;
    browser->showHideCategoriesFilter();
    // The filter values come from the query thread (until then the page holds only its clear-all).
    const auto filled = [&] {
        const auto level = categoryScreensLastLevel(*browser);
        return level && level->mainCategory && level->mainCategory->isFilter() && level->catArray.size() > 1;
    };
    if (!queue.runUntil(filled, wallTimeout) || !categoryScreensSettle(*browser, wallTimeout)) return false;
    if (!openFirstGroup) return true;
    // The filter with the most values, and the first of them picked.
    CategoryViewProtocol::Node group;
    for (const auto& node : categoryScreensLastLevel(*browser)->catArray) {
        if (!node || !node->isSubCategoriesExist() || !node->isAvalible()) continue;
        if (!group || node->subCategories().size() > group->subCategories().size()) group = node;
    }
    if (!group) return false;
    browser->didSelect(group, true);
    if (!categoryScreensSettle(*browser, wallTimeout)) return false;
    for (const auto& value : categoryScreensLastLevel(*browser)->catArray) {
        if (!value || value->isSubCategoriesExist() || !value->isAvalible()) continue;
        browser->didSelect(value, true);
        return categoryScreensSettle(*browser, wallTimeout);
    }
    return true;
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
