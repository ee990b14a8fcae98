#include "kartova/shelf/ShelfScreens.hpp"

#include "kartova/common/Constants.hpp"
#include "kartova/multishelf/MultiShelfScreens.hpp"
#include "kartova/shelf/ShelfViewController.hpp"
#include "kartova/storage/ManagerCategoryQueries.hpp"

#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"

namespace kartova {

void registerShelfScreens(ui::ScreenRegistry& registry) {
    registry.registerScreen("Shelf", "ShelfViewController", ui::ScreenRegistry::factoryOf<ShelfViewController>());
    registerMultiShelfScreens(registry);
}

void registerMainNavigation(ui::ScreenRegistry& registry) {
    const std::string storyboard(Constants::storyboardName), name(Constants::storyboardShelf);
    if (registry.hasScreen(storyboard, name)) return;
    registry.registerScreen(storyboard, name, [] {
        return std::make_shared<ui::NavigationController>(std::make_shared<ShelfViewController>());
    });
}

bool showCategoryOnShelf(ui::ViewController& screen, const std::string& categoryId) {
    auto* found = dynamic_cast<ShelfViewController*>(&screen);
    if (!found) return false;
    auto& shelf = *found;
    auto category = Manager::DBGetCategoryByPrimaryKey(db::Value(categoryId));
    if (!category) return false;
    shelf.currentCategoryID = categoryId;
    shelf.alreadySet = true;
    shelf.dataManager.setProducts(shelf.createShelfProvider(ShelfProviderType::Category,
                                                            category->getAvailableProducts(false), categoryId),
                                  false);
    // The title names the category, as the shelf's own category entries set it; its label is
    // made with the view, which the screen is about to show anyway.
    shelf.loadViewIfNeeded();
    shelf.setTitleText(category->categoryName());
    return true;
}

}  // namespace kartova
