#include "kartova/categories/views/CategoriesView.hpp"

#include "kartova/categories/AbstractCategory.hpp"
#include "kartova/query/AbstractFilterCategory.hpp"
#include "kartova/categories/FavoritesCategory.hpp"
#include "kartova/categories/LogoCategory.hpp"
#include "kartova/categories/PromotionCategory.hpp"
#include "kartova/categories/ShelfCategory.hpp"
#include "kartova/categories/SpecialCategory.hpp"
#include "kartova/query/FilterNodes.hpp"
#include "kartova/categories/cells/CategoriesFilterCells.hpp"
#include "kartova/categories/cells/CategoryMainCell.hpp"
#include "kartova/categories/cells/CategorySubMainCell.hpp"
#include "kartova/categories/cells/FilterClearCell.hpp"
#include "kartova/categories/cells/FilterLeafCell.hpp"
#include "kartova/categories/cells/FilterMainCell.hpp"
#include "kartova/categories/cells/LogoCategoryCell.hpp"
#include "kartova/categories/cells/ShelfCategoryCell.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/elements/widgets/LayoutConstants.hpp"
#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "kartova/storage/ManagerStoreQueries.hpp"
#include "kartova/util/Utilities.hpp"

#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/core/Color.hpp"

#include <charconv>
#include <cmath>
#include <typeinfo>
#include <cstdint>

namespace kartova {
namespace {

bool categoriesViewIsCategoryNode(const CategoryViewProtocol* node) {
    return dynamic_cast<const PromotionCategory*>(node) || dynamic_cast<const SpecialCategory*>(node) ||
           dynamic_cast<const ShelfCategory*>(node) || dynamic_cast<const FavoritesCategory*>(node);
}

// The id as a number for the cell; -999 when the text is not a decimal number.
std::int64_t categoriesViewNumericId(const std::string& text) {
    std::int64_t value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc{} || ptr != end || text.empty()) return -999;
    return value;
}

std::string categoriesViewDescription(const CategoryViewProtocol& node) {
    return std::string(typeid(node).name()) + " " + node.categoryId();
}

}  // namespace

CategoriesView::CategoriesView() = default;

void CategoriesView::setCategoriesMode(CategoriesMode mode) {
    const bool changed = mode != categoriesMode_;
    categoriesMode_ = mode;
    if (!collection || !changed) return;
    collection->setFrame({0, 0, LayoutConstants::mainScreenWidth(), categoriesPanelHeight(mode)});
    collection->reloadData();
}

void CategoriesView::setSelectedCategory(const CategoryViewProtocol::Node& node) {
    selectedLeafCategory_ = node && !node->isSubCategoriesExist() ? node : nullptr;
}

ui::Size CategoriesView::itemSize() const {
    const double width = LayoutConstants::mainScreenWidth() * 0.5;
    double height = LayoutConstants::mainScreenHeight() * 0.124;
    // Long levels get lower rows so that more of them fit the panel.
    if (catArray.size() > 4) height *= 0.875;
    return {width, height};
}

ui::StatusBarStyle CategoriesView::preferredStatusBarStyle() const {
    return ThemeManager::getStatusBarStyle(keys::theme::NavigationBar::statusBarColorPath);
}

void CategoriesView::setupCollectionOrReload() {
    if (collection) {
        collection->reloadData();
        return;
    }
    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    layout->setScrollDirection(ui::ScrollDirection::vertical);
    layout->setMinimumInteritemSpacing(0);
    layout->setMinimumLineSpacing(0);
    layout->setItemSize(itemSize());
    // The panel's top edge lies under the bar's foot on phones that have one: the first row
    // starts below it, so its titles are not covered.
    layout->setSectionInset({LayoutConstants::bottomBarBottomViewHeight(), 0, 0, 0});
    collection = ui::View::make<ui::CollectionView>(
        ui::Rect{0, 0, LayoutConstants::mainScreenWidth(), categoriesPanelHeight(categoriesMode_)}, layout);

    collection->registerClass<CategoryMainCell>("CategoryMainCell");
    collection->registerClass<CategorySubMainCell>("CategorySubMainCell");
    collection->registerClass<ImageSeriesCategoryCell>("ImageSeriesCategoryCell");
    collection->registerClass<ShelfCategoryCell>("ShelfCategoryCell");
    collection->registerClass<LogoCategoryCell>("LogoCategoryCell");
    collection->registerClass<CategoriesFilterMainCell>("CategoriesFilterCell");
    // The filter cells come from their nibs, registered once for every level.
    auto& registry = ui::ScreenRegistry::shared();
    if (!registry.hasNib(FilterMainCell::kNibName)) FilterMainCell::registerNibs(registry);
    collection->registerNib("CategoriesFilterClearCell", "FilterClearCell");
    collection->registerNib("CategoriesFilterMainCell", "FilterMainCell");
    collection->registerNib("CategoriesFilterResetCell", "FilterResetCell");
    collection->registerNib("CategoriesFilterGroupCell", "FilterGroupCell");
    collection->registerNib("CategoriesFilterLeafCell", "FilterLeafCell");

    if (Utilities::isRTL()) collection->setSemanticContentAttribute(ui::SemanticContentAttribute::forceRightToLeft);
    collection->setBackgroundColor(ui::Color::white());
    collection->setAllowsMultipleSelection(PlatformSupportCategoriesFilter());
    collection->setBounces(true);
    collection->setClipsToBounds(true);
    collection->setShowsVerticalScrollIndicator(true);
    collection->setShowsHorizontalScrollIndicator(false);
    collection->setDataSource(this);
    collection->setDelegate(this);
    if (const auto& pan = collection->panGestureRecognizer()) pan->setDelegate(this);
    view().addSubview(collection);
    collection->reloadData();
}

// ---- Page ---------------------------------------------------------------------------------------

void CategoriesView::removeFromParent() { ui::ViewController::removeFromParent(); }

void CategoriesView::reload() {
    if (collection) collection->reloadData();
}

void CategoriesView::set(const std::vector<CategoryViewProtocol::Node>& subCategories) {
    filtersGroups.reset();
    catArray = subCategories;
    setupCollectionOrReload();
}

void CategoriesView::deselectAllCells(bool animated) {
    if (!collection) return;
    const auto selected = collection->indexPathsForSelectedItems();
    for (const auto& indexPath : selected) collection->deselectItem(indexPath, animated);
    // Nothing was selected on screen: the leaf chosen here before stays remembered.
    if (!selected.empty()) selectedLeafCategory_ = nullptr;
}

// ---- Grid ---------------------------------------------------------------------------------------

long CategoriesView::numberOfItemsInSection(ui::CollectionView&, long) { return static_cast<long>(catArray.size()); }

std::optional<ui::Size> CategoriesView::sizeForItemAt(ui::CollectionView&, ui::CollectionViewLayout&,
                                                      const ui::IndexPath&) {
    return itemSize();
}

std::shared_ptr<ui::CollectionViewCell> CategoriesView::cellForItemAt(ui::CollectionView& collectionView,
                                                                      const ui::IndexPath& indexPath) {
    const long row = indexPath.item;
    if (row < 0 || row >= static_cast<long>(catArray.size())) return std::make_shared<ui::CollectionViewCell>();
    const auto& node = catArray[static_cast<std::size_t>(row)];
    if (!node) return std::make_shared<ui::CollectionViewCell>();

    if (std::dynamic_pointer_cast<ClearAllFilterCategory>(node)) {
        auto cell = collectionView.dequeueReusableCell("CategoriesFilterClearCell", indexPath);
        if (const auto clear = std::dynamic_pointer_cast<FilterClearCell>(cell)) clear->setCategory(node);
        return cell;
    }
    if (categoriesViewIsCategoryNode(node.get())) {
        auto cell = collectionView.dequeueReusableCell("ShelfCategoryCell", indexPath);
        const auto shelfCell = std::dynamic_pointer_cast<ShelfCategoryCell>(cell);
        if (!shelfCell) return cell;
        shelfCell->clearCell();
        shelfCell->category = node;
        shelfCell->avalibleCategory = true;
        shelfCell->setCategoryName();
        shelfCell->setImagesForCategories();
        shelfCell->currentCategoryId = categoriesViewNumericId(node->categoryId());
        shelfCell->setAccessibilityIdentifier(row);
        // Only a leaf already asked is marked: asking here would read the whole branch.
        const auto category = std::dynamic_pointer_cast<AbstractCategory>(node);
        if (category && category->haveSubCategories == false) {
            const bool selected = selectedLeafCategory_ && selectedLeafCategory_->categoryId() == node->categoryId();
            shelfCell->setSelected(selected);
            if (selected) collectionView.selectItem(indexPath, false, ui::scrollPositionCenteredHorizontally);
        }
        return cell;
    }
    if (std::dynamic_pointer_cast<LogoCategory>(node)) {
        auto cell = collectionView.dequeueReusableCell("LogoCategoryCell", indexPath);
        const auto logoCell = std::dynamic_pointer_cast<LogoCategoryCell>(cell);
        if (!logoCell) return cell;
        logoCell->clearCell();
        logoCell->category = node;
        if (const auto source = Manager::DBGetSourceByName(node->categoryName())) {
            logoCell->setImagesForMultiRetailer(*source);
        }
        return cell;
    }
    if (std::dynamic_pointer_cast<TwoLevelsFilterCategory>(node)) {
        auto cell = collectionView.dequeueReusableCell("CategoriesFilterMainCell", indexPath);
        if (const auto main = std::dynamic_pointer_cast<FilterMainCell>(cell)) main->setCategory(node);
        // A two-level filter opens its own page; it is never shown picked.
        cell->setSelected(false);
        collectionView.deselectItem(indexPath, false);
        return cell;
    }
    if (std::dynamic_pointer_cast<ScaleFilterCategory>(node)) {
        auto cell = collectionView.dequeueReusableCell("CategoriesFilterMainCell", indexPath);
        if (const auto main = std::dynamic_pointer_cast<FilterMainCell>(cell)) main->setCategory(node);
        return cell;
    }
    if (std::dynamic_pointer_cast<GroupFilterCategory>(node)) {
        auto cell = collectionView.dequeueReusableCell("CategoriesFilterGroupCell", indexPath);
        if (const auto group = std::dynamic_pointer_cast<FilterMainCell>(cell)) group->setCategory(node);
        return cell;
    }
    if (std::dynamic_pointer_cast<SimpleFilterCategory>(node)) {
        auto cell = collectionView.dequeueReusableCell("CategoriesFilterLeafCell", indexPath);
        if (const auto leaf = std::dynamic_pointer_cast<FilterLeafCell>(cell)) leaf->setCategory(node);
        return cell;
    }
    Utilities::print("Unknow CategoryViewProtocol type " + categoriesViewDescription(*node));
    return std::make_shared<ui::CollectionViewCell>();
}

void CategoriesView::didSelectItemAt(ui::CollectionView&, const ui::IndexPath& indexPath) {
    handleTap(indexPath.item, false);
}

void CategoriesView::didDeselectItemAt(ui::CollectionView&, const ui::IndexPath& indexPath) {
    handleDeselection(indexPath.item, false);
}

void CategoriesView::scrollViewWillBeginDragging(ui::ScrollView&) {
    if (const auto target = delegateNow()) target->categoriesViewWillBeginDragging();
}

bool CategoriesView::gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) {
    const auto* pan = collection ? collection->panGestureRecognizer().get() : nullptr;
    if (&recognizer != pan) return true;
    const auto translation = pan->translationIn(collection.get());
    return std::abs(translation.y) >= std::abs(translation.x);
}

void CategoriesView::handleTap(long row, bool fromDeselection) {
    if (row < 0 || row >= static_cast<long>(catArray.size()) || !collection) return;
    const auto node = catArray[static_cast<std::size_t>(row)];
    if (!node) return;
    const auto indexPath = ui::IndexPath::forItem(row, 0);
    const auto target = delegateNow();

    if (!node->isAvalible()) {
        // A value that no longer matches can still be released, never picked.
        if (node->isSelected() && !fromDeselection) {
            handleDeselection(row, true);
        } else {
            collection->deselectItem(indexPath, true);
        }
        return;
    }
    if (categoriesViewIsCategoryNode(node.get())) {
        // One category is picked at a time, also where several filter values may be.
        for (const auto& selected : collection->indexPathsForSelectedItems()) {
            if (selected.item == row) {
                collection->selectItem(indexPath, false, ui::scrollPositionCenteredHorizontally);
            } else {
                collection->deselectItem(selected, true);
            }
        }
        setSelectedCategory(node);
        if (target) target->didSelect(node, true);
        return;
    }
    if (std::dynamic_pointer_cast<SimpleFilterCategory>(node)) {
        // A second tap on a picked value releases it.
        if (node->isSelected()) {
            if (!fromDeselection) handleDeselection(row, true);
        } else if (target) {
            target->didSelect(node, true);
        }
        return;
    }
    if (node->isFilter() && node->isSelected() && !node->isSubCategoriesExist()) {
        if (!fromDeselection) handleDeselection(row, true);
        return;
    }
    if (target) target->didSelect(node, true);
}

void CategoriesView::handleDeselection(long row, bool fromTap) {
    if (row < 0 || row >= static_cast<long>(catArray.size()) || !collection) return;
    const auto node = catArray[static_cast<std::size_t>(row)];
    if (!node) return;
    const auto indexPath = ui::IndexPath::forItem(row, 0);
    const auto target = delegateNow();

    if (categoriesViewIsCategoryNode(node.get())) {
        // A category cannot be released by tapping it: the tap picks it again.
        collection->selectItem(indexPath, false, ui::scrollPositionCenteredHorizontally);
        if (!fromTap) handleTap(row, true);
        return;
    }
    if (node->isFilter()) {
        if (node->isSelected() && !node->isSubCategoriesExist()) {
            if (target) target->didDeselect(node);
        } else if (!fromTap) {
            handleTap(row, true);
        }
        return;
    }
    if (target) target->didDeselect(node);
    if (!std::dynamic_pointer_cast<LogoCategory>(node)) {
        Utilities::print("Unknow CategoryViewProtocol type " + categoriesViewDescription(*node));
    }
}

}  // namespace kartova
