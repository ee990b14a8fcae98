#include "kartova/categories/CategoryController.hpp"

#include <algorithm>

namespace kartova {

std::shared_ptr<CategoryViewProtocol> CategoryController::getPreviousCategory() const {
    return views.size() < 2 ? nullptr : views[views.size() - 2];
}

void CategoryController::drawPreviousCategories(bool /*needsTransition*/) {
    // least: the browser's level drawing and its shelf change come with the browser screen.
    if (views.size() > 1) views.pop_back();
    focusedPage = views.empty() ? 0 : views.size() - 1;
}

void CategoryController::scrolllBackToRoot(bool /*animated*/) {
    deleteAllViewsAfter(0);
    focusedPage = 0;
}

void CategoryController::resetCategoryView() {
    views.clear();
    isOnlyFilters = false;
    focusedPage = 0;
}

void CategoryController::scrollBackFromFilters(const std::optional<std::string>& /*andShowProduct*/,
                                               bool /*changeShelf*/, bool /*fromFilters*/) {
    // least: the page list only; the shelf change comes with the browser screen.
    std::erase_if(views, [](const auto& node) { return node && node->isFilter(); });
    isOnlyFilters = false;
    focusedPage = views.empty() ? 0 : views.size() - 1;
}

void CategoryController::deleteAllViewsAfter(std::size_t index) {
    if (index + 1 < views.size()) views.erase(views.begin() + static_cast<std::ptrdiff_t>(index + 1), views.end());
    focusedPage = std::min(focusedPage, views.empty() ? std::size_t{0} : views.size() - 1);
}

}  // namespace kartova
