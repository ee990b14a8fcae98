#include "kartova/shelf/ShelfViewController.hpp"

#include "kartova/categories/CategoryController.hpp"
#include "kartova/categories/CategoryDataSourceManager.hpp"
#include "kartova/query/ProductManager.hpp"

namespace kartova {
namespace {

// The shelf as its category browser sees it. Holds the screen weakly: the browser is the
// screen's child and must not keep it alive.
class ShelfCategoryBrowserDelegate final : public CategoriesControllerDelegate {
public:
    explicit ShelfCategoryBrowserDelegate(const std::shared_ptr<ShelfViewController>& shelf) : shelf_(shelf) {}

    void didChange(const CategoryViewProtocol::Node& category, ShelfScrollVector vector,
                   const std::optional<std::string>& andShowProduct, bool addToBackStack,
                   bool needTransition) override {
        if (const auto s = shelf_.lock()) s->didChange(category, vector, andShowProduct, addToBackStack, needTransition);
    }
    void showCatName() override {
        if (const auto s = shelf_.lock()) s->showCatName();
    }
    void filterButtonStates() override {
        if (const auto s = shelf_.lock()) s->filterButtonStates();
    }
    void openCategoriesInFullMode() override {
        if (const auto s = shelf_.lock()) s->openCategoriesInFullMode();
    }
    bool isFiltersCleanedFromCategories() const override {
        const auto s = shelf_.lock();
        return !s || s->isFiltersCleanedFromCategories();
    }
    void setCurrentCategoryID(const std::string& categoryId) override {
        if (const auto s = shelf_.lock()) s->currentCategoryID = categoryId;
    }
    std::shared_ptr<CategoryController> categoriesVC() const override {
        const auto s = shelf_.lock();
        return s ? s->categoriesVC : nullptr;
    }

private:
    std::weak_ptr<ShelfViewController> shelf_;
};

}  // namespace

void ShelfViewController::connectCategoryBrowser() {
    if (!categoriesVC) return;
    if (!categoryBrowserDelegate_) {
        categoryBrowserDelegate_ = std::make_shared<ShelfCategoryBrowserDelegate>(
            std::static_pointer_cast<ShelfViewController>(shared_from_this()));
    }
    categoriesVC->delegate = categoryBrowserDelegate_;
}

void ShelfViewController::clearQueryAndResetFilters() {
    ProductManager::main().categoryId.clear();
    shouldResetFilters(std::nullopt, false);
}

void ShelfViewController::resetCategoriesDataSource() {
    if (!categoriesVC || !categoriesVC->dataSource) return;
    categoriesVC->dataSource->currentState = CategoryControllerState::normal;
    categoriesVC->dataSource->productQueries().needFetchFilters = false;
}

void ShelfViewController::refreshCategoryBrowser() {
    // After a catalogue update the browser keeps only the pages that still show products.
    if (categoriesVC) categoriesVC->checkUpdate();
}

}  // namespace kartova
