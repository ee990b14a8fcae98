#include "kartova/categories/CategoryController.hpp"

#include "kartova/categories/AbstractCategory.hpp"
#include "kartova/query/AbstractFilterCategory.hpp"
#include "kartova/categories/CategoriesDataManager.hpp"
#include "kartova/categories/CategoryDataSourceManager.hpp"
#include "kartova/categories/FavoritesCategory.hpp"
#include "kartova/categories/LogoCategory.hpp"
#include "kartova/categories/PromotionCategory.hpp"
#include "kartova/categories/ShelfCategory.hpp"
#include "kartova/categories/SpecialCategory.hpp"
#include "kartova/query/FilterNodes.hpp"
#include "kartova/categories/cells/CategoryMainCell.hpp"
#include "kartova/categories/views/CategoriesView.hpp"
#include "kartova/categories/views/FilterScaleView.hpp"
#include "kartova/elements/widgets/LayoutConstants.hpp"
#include "kartova/query/ProductManager.hpp"
#include "kartova/shelfparts/BackButtonManager.hpp"
#include "kartova/shelfparts/strip/ShelfScrollView.hpp"
#include "kartova/storage/ManagerCategoryQueries.hpp"
#include "kartova/util/Utilities.hpp"

#include "ui/core/Color.hpp"

#include <cmath>
#include <utility>

namespace kartova {
namespace {

// Offsets come from layout arithmetic: a hair's difference is the same place.
bool categoryControllerSameOffset(double a, double b) { return std::fabs(a - b) < 0.5; }

// A filter node that only structures the tree: choosing it opens a page, it shows no products.
bool categoryControllerIsStructuralFilter(const AbstractFilterCategory& filter) {
    if (!filter.filterAttributeType) return false;
    switch (filter.filterAttributeType->kind) {
        case FilterAttributeType::Kind::main:
        case FilterAttributeType::Kind::group:
        case FilterAttributeType::Kind::subGroup:
        case FilterAttributeType::Kind::scale: return true;
        case FilterAttributeType::Kind::twoLevels: return filter.isSubCategoriesExist();
        default: return false;
    }
}

std::shared_ptr<AbstractCategory> categoryControllerRootNode() {
    return std::make_shared<ShelfCategory>(Manager::DBGetRootCategory());
}

}  // namespace

CategoryController::ModeProperty& CategoryController::ModeProperty::operator=(CategoriesMode mode) {
    value_ = mode;
    owner_.applyCategoriesMode();
    return *this;
}

CategoryController::CategoryController() : dataSource(&CategoryDataSourceManager::shared()) {}

CategoryController::~CategoryController() { cancelPendingDrop(); }

std::shared_ptr<CategoryController> CategoryController::sharedSelf() {
    return std::static_pointer_cast<CategoryController>(shared_from_this());
}

ui::Size CategoryController::pageSize() const {
    return {LayoutConstants::mainScreenWidth(), categoriesPanelHeight(categoriesMode)};
}

std::vector<CategoryViewProtocol::Node> CategoryController::pageNodes() const {
    std::vector<CategoryViewProtocol::Node> nodes;
    nodes.reserve(views.size());
    for (const auto& page : views) nodes.push_back(page ? page->getMainCategory() : nullptr);
    return nodes;
}

void CategoryController::setCurrentCategory(const CategoryViewProtocol::Node& node) {
    currentCategory_ = node;
    if (node) dataSource->setCurrentCategory(node);
}

void CategoryController::setDataSourceState(CategoryControllerState state) {
    dataSource->currentState = state;
    dataSource->productQueries().needFetchFilters = state == CategoryControllerState::filters;
}

CategoryViewProtocol::Node CategoryController::dataSourceCurrentCategory() const { return dataSource->currentCategory; }

void CategoryController::applyCategoriesMode() {
    if (!collectionView) return;
    const auto size = pageSize();
    collectionView->setFrame({0, 0, size.width, size.height});
    collectionView->reloadData();
}

// ---- Loading and the strip ----------------------------------------------------------------------

void CategoryController::viewDidLoad() {
    KovaViewController::viewDidLoad();
    view().setBackgroundColor(ui::Color::white());
    setRootCategory();
    initCollection();
    Utilities::print("CategoryController didLoad");
}

void CategoryController::setRootCategory() {
    if (!views.empty()) return;
    const auto root = categoryControllerRootNode();
    dataSource->setCurrentCategory(root);
    auto page = std::make_shared<CategoriesView>();
    page->setCategoriesMode(categoriesMode);
    page->filtersGroups.reset();
    page->catArray = root->subCategories();
    page->setupCollectionOrReload();
    page->mainCategory = root;
    views.push_back(std::move(page));
}

void CategoryController::initCollection() {
    const auto size = pageSize();
    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    layout->setScrollDirection(ui::ScrollDirection::horizontal);
    layout->setMinimumInteritemSpacing(0);
    layout->setMinimumLineSpacing(0);
    layout->setItemSize(size);
    collectionView = ui::View::make<ui::CollectionView>(ui::Rect{0, 0, size.width, size.height}, layout);
    collectionView->registerClass<CategoryMainCell>("CategoryMainCell");
    collectionView->setBackgroundColor(ui::Color::white());
    collectionView->setBounces(false);
    collectionView->setClipsToBounds(true);
    collectionView->setPagingEnabled(true);
    collectionView->setShowsVerticalScrollIndicator(true);
    collectionView->setShowsHorizontalScrollIndicator(false);
    collectionView->setDelegate(this);
    collectionView->setDataSource(this);
    view().addSubview(collectionView);
}

long CategoryController::numberOfItemsInSection(ui::CollectionView&, long) { return static_cast<long>(views.size()); }

std::optional<ui::Size> CategoryController::sizeForItemAt(ui::CollectionView&, ui::CollectionViewLayout&,
                                                          const ui::IndexPath&) {
    return pageSize();
}

std::shared_ptr<ui::CollectionViewCell> CategoryController::cellForItemAt(ui::CollectionView& strip,
                                                                          const ui::IndexPath& indexPath) {
    auto cell = strip.dequeueReusableCell("CategoryMainCell", indexPath);
    const auto pageCell = std::dynamic_pointer_cast<CategoryMainCell>(cell);
    if (!pageCell) return std::make_shared<ui::CollectionViewCell>();
    const auto item = static_cast<std::size_t>(indexPath.item);
    const Page page = item < views.size() ? views[item] : std::make_shared<CategoriesView>();
    pageCell->append(page, *this, sharedSelf(), categoriesMode);
    return cell;
}

// ---- Drill-down ---------------------------------------------------------------------------------

void CategoryController::didSelect(const CategoryViewProtocol::Node& node, bool /*addToBackStack*/) {
    if (isInTransition_ || !node || !collectionView) return;
    isInTransition_ = true;
    collectionView->setUserInteractionEnabled(false);
    dataSource->select(node);

    if (!node->isSubCategoriesExist()) {
        collectionView->setUserInteractionEnabled(true);
        isInTransition_ = false;
        callTransition(node);
        return;
    }
    const auto index = makeNextView(node).value_or(views.size() - 1);
    const auto indexPath = ui::IndexPath::forItem(static_cast<long>(index), 0);
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    collectionView->performBatchUpdates([this, indexPath] { collectionView->insertItems({indexPath}); },
                                        [weakSelf, indexPath, node](bool) {
                                            const auto self = std::static_pointer_cast<CategoryController>(weakSelf.lock());
                                            if (!self || !self->collectionView) return;
                                            self->scrollStripTo(static_cast<std::size_t>(indexPath.item), true);
                                            self->callTransition(node);
                                            Utilities::delay(kSettleDelay, [weakSelf, node] {
                                                const auto later =
                                                    std::static_pointer_cast<CategoryController>(weakSelf.lock());
                                                if (!later || !later->collectionView) return;
                                                later->isInTransition_ = false;
                                                later->collectionView->setScrollEnabled(false);
                                                later->collectionView->setUserInteractionEnabled(true);
                                                later->collectionView->setScrollEnabled(later->shouldScrollBack(node));
                                            });
                                        });
}

std::optional<std::size_t> CategoryController::makeNextView(const CategoryViewProtocol::Node& node) {
    setCurrentCategory(node);
    Page page;
    if (const auto range = std::dynamic_pointer_cast<ScaleFilterCategory>(node)) {
        auto scale = FilterScaleView::instanceFromNib();
        scale->mainCategory = currentCategory_;
        scale->setCategory(range);
        page = std::move(scale);
    } else {
        auto level = std::make_shared<CategoriesView>();
        level->filtersGroups.reset();
        level->catArray = node->subCategories();
        level->setupCollectionOrReload();
        level->mainCategory = currentCategory_;
        page = std::move(level);
    }
    views.push_back(std::move(page));
    return views.size() - 1;
}

void CategoryController::callTransition(const CategoryViewProtocol::Node& node) {
    const auto target = delegateNow();
    if (!target || !node) return;
    if (const auto filter = std::dynamic_pointer_cast<AbstractFilterCategory>(node)) {
        if (categoryControllerIsStructuralFilter(*filter)) {
            target->showCatName();
            return;
        }
    }
    const auto vector = Utilities::isRTL() ? ShelfScrollVector::fromRightToLeft : ShelfScrollVector::fromLeftToRight;
    target->didChange(node, vector, std::nullopt, true, true);
}

void CategoryController::didDeselect(const CategoryViewProtocol::Node& node) {
    if (!node) return;
    dataSource->deselect(node);
    callTransition(node);
}

void CategoryController::categoriesViewWillBeginDragging() {
    const auto target = delegateNow();
    if (!target) return;
    const auto browser = target->categoriesVC();
    if (!browser || browser->categoriesMode != CategoriesMode::fullyOpened) target->openCategoriesInFullMode();
}

// ---- Dragging back ------------------------------------------------------------------------------

void CategoryController::scrollViewWillBeginDragging(ui::ScrollView& scrollView) {
    // A drag that catches the strip still settling counts from the page it settles on.
    const double pageWidth = pageSize().width;
    startDragginPointX = pageWidth > 0 ? std::round(scrollView.contentOffset().x / pageWidth) * pageWidth
                                       : scrollView.contentOffset().x;
    isDragging = true;
    preperePreviousView();
}

void CategoryController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (!isDragging) return;
    const double pageWidth = pageSize().width;
    const auto offset = scrollView.contentOffset();
    // At most one page back per drag.
    if (startDragginPointX - offset.x >= pageWidth) scrollView.setContentOffset({startDragginPointX - pageWidth, offset.y});
}

void CategoryController::scrollViewWillEndDragging(ui::ScrollView& scrollView, ui::Point /*velocity*/,
                                                   ui::Point& targetOffset) {
    const auto current = dataSourceCurrentCategory();
    if (current && current->isRoot()) return;
    isDragging = false;
    if (categoryControllerSameOffset(targetOffset.x, startDragginPointX - pageSize().width)) {
        isDeleteCell = true;
        view().setUserInteractionEnabled(false);
        // Already there: no deceleration will end the drag.
        if (categoryControllerSameOffset(scrollView.contentOffset().x, targetOffset.x)) {
            scrollViewDidEndDecelerating(scrollView);
        }
    } else {
        isDeleteCell = false;
        view().setUserInteractionEnabled(true);
    }
}

void CategoryController::scrollViewDidEndDecelerating(ui::ScrollView&) {
    if (isDeleteCell) deleteLastView();
}

void CategoryController::scrollViewDidEndScrollingAnimation(ui::ScrollView&) {
    if (isScrollToBack) {
        deleteLastView();
    } else {
        view().setUserInteractionEnabled(true);
    }
}

void CategoryController::scrollStripTo(std::size_t item, bool animated) {
    if (!collectionView || item >= views.size()) return;
    const double target = static_cast<double>(item) * pageSize().width;
    const bool moves = !categoryControllerSameOffset(collectionView->contentOffset().x, target);
    collectionView->scrollToItem(ui::IndexPath::forItem(static_cast<long>(item), 0),
                                 ui::scrollPositionCenteredHorizontally, animated);
    // A scroll that does not move ends at once; its end steps must still run.
    if (animated && !moves) scrollViewDidEndScrollingAnimation(*collectionView);
}

void CategoryController::scrollToPage(std::size_t index) { scrollStripTo(index, true); }

// ---- Back navigation ----------------------------------------------------------------------------

CategoryViewProtocol::Node CategoryController::getPreviousCategory() const {
    if (views.size() < 2 || !views[views.size() - 2]) return nullptr;
    return views[views.size() - 2]->getMainCategory();
}

void CategoryController::preperePreviousView() {
    if (views.size() >= 2 && views[views.size() - 2]) views[views.size() - 2]->reload();
}

bool CategoryController::shouldScrollBack(const CategoryViewProtocol::Node& node) const {
    if (!node) return false;
    if (!isOnlyFilters) return node->shouldScrollBack();
    // Opened from the bottom bar, the filters stand alone: no dragging back onto categories.
    return node->shouldScrollBack() && views.size() >= 2 &&
           std::dynamic_pointer_cast<AbstractFilterCategory>(getPreviousCategory()) != nullptr;
}

void CategoryController::deleteAllViewsAfter(std::size_t index) {
    // A drop scheduled for a longer strip has nothing left to drop.
    if (index >= views.size()) return;
    const auto old = views;
    views.resize(index + 1);
    for (std::size_t i = index; i < old.size(); ++i) {
        if (old[i]) old[i]->removeFromParent();
    }
    isScrollToBack = false;
    isDeleteCell = false;
    needsTransition = true;
    if (isViewLoaded()) view().setUserInteractionEnabled(true);
    if (collectionView) collectionView->reloadData();
}

void CategoryController::deleteLastView() {
    removeLastViewFromCollection();
    if (collectionView) collectionView->reloadData();
    isScrollToBack = false;
    isDeleteCell = false;
    view().setUserInteractionEnabled(true);
    const auto main = views.empty() || !views.back() ? nullptr : views.back()->getMainCategory();
    if (const auto category = std::dynamic_pointer_cast<AbstractCategory>(main)) {
        if (needsTransition) {
            BackButtonManager::sharedInstance().goBack(main);
        } else {
            BackButtonManager::sharedInstance().goBack(true);
        }
    }
    needsTransition = true;
}

void CategoryController::removeLastViewFromCollection() {
    if (views.empty()) return;
    if (views.back()) views.back()->removeFromParent();
    views.pop_back();
    if (views.empty() || !views.back()) return;
    const auto main = views.back()->getMainCategory();
    if (!main) return;

    const bool wasFilter = currentCategory_ && currentCategory_->isFilter();
    const bool mainIsFilter = main->isFilter();
    auto target = main;
    const auto screen = delegateNow();
    if (wasFilter && !mainIsFilter) {
        setDataSourceState(CategoryControllerState::normal);
        if (const auto filter = std::dynamic_pointer_cast<AbstractFilterCategory>(currentCategory_)) {
            filter->removeAllData();
        }
        // The shelf goes back to what the category page had chosen.
        if (const auto leaf = views.back()->getSelectedCategory()) target = leaf;
        setCurrentCategory(target);
        dataSource->resetQuery();
        if (screen) screen->didChange(target, ShelfScrollVector::fromRightToLeft, std::nullopt, false, false);
    } else {
        setCurrentCategory(main);
    }
    // Going back among filter pages keeps the products; one category level back shows the
    // parent's.
    if (target->isRoot() || (!wasFilter && !mainIsFilter)) {
        setCurrentCategory(target);
        dataSource->resetQuery();
        if (screen) screen->didChange(target, ShelfScrollVector::fromRightToLeft, std::nullopt, false, false);
    }
    if (screen) screen->showCatName();
}

void CategoryController::drawPreviousCategories(bool withTransition) {
    const auto current = dataSourceCurrentCategory();
    if (!current || current->isRoot() || views.size() < 2) return;
    const auto previous = getPreviousCategory();
    if (!previous) return;
    if (isOnlyFilters && !previous->isFilter()) {
        // The filters stand alone: the back stack leaves them, the pages stay.
        BackButtonManager::sharedInstance().goBackFromOnlyFilters();
        return;
    }
    if (const auto target = delegateNow()) target->setCurrentCategoryID(previous->categoryId());
    needsTransition = withTransition;
    view().setUserInteractionEnabled(false);
    isScrollToBack = true;
    const auto lastPage = views.back();
    if (collectionView) collectionView->setScrollEnabled(shouldScrollBack(previous));
    if (lastPage) lastPage->deselectAllCells(false);
    preperePreviousView();
    scrollStripTo(views.size() - 2, true);
}

bool CategoryController::scrollBackTo(const std::shared_ptr<AbstractCategory>& category, bool animated) {
    if (!category) return false;
    const auto wanted = category->categoryId();
    std::optional<std::size_t> found;
    for (std::size_t i = views.size(); i-- > 0;) {
        const auto main = views[i] ? std::dynamic_pointer_cast<AbstractCategory>(views[i]->getMainCategory()) : nullptr;
        if (main && main->categoryId() == wanted) {
            found = i;
            break;
        }
    }
    if (!found) return false;
    const auto index = *found;
    scrollStripTo(index, animated);
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    scheduleDrop([weakSelf, index] {
        const auto self = std::static_pointer_cast<CategoryController>(weakSelf.lock());
        if (!self) return;
        self->isOnlyFilters = false;
        self->deleteAllViewsAfter(index);
        if (const auto target = self->delegateNow()) target->showCatName();
    });
    return true;
}

void CategoryController::goBackTo(const Page& page) {
    const auto category = page ? std::dynamic_pointer_cast<AbstractCategory>(page->getMainCategory()) : nullptr;
    if (!category) {
        resetCategoryView();
        return;
    }
    page->set(category->subCategories());
    page->reload();
    BackButtonManager::sharedInstance().goBack(std::static_pointer_cast<CategoryViewProtocol>(category));
    scrollBackTo(category, true);
}

void CategoryController::scrolllBackToRoot(bool animated) {
    needsTransition = true;
    isScrollToBack = false;
    if (collectionView) collectionView->setScrollEnabled(true);
    scrollStripTo(0, animated);
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    scheduleDrop([weakSelf, animated] {
        const auto self = std::static_pointer_cast<CategoryController>(weakSelf.lock());
        if (!self) return;
        self->deleteAllViewsAfter(0);
        if (!self->views.empty() && self->views.back()) self->views.back()->deselectAllCells(animated);
        if (const auto target = self->delegateNow()) target->filterButtonStates();
    });
}

void CategoryController::resetToRoot() {
    setDataSourceState(CategoryControllerState::normal);
    if (const auto filter = std::dynamic_pointer_cast<AbstractFilterCategory>(currentCategory_)) filter->removeAllData();
    dataSource->setCurrentCategory(categoryControllerRootNode());
    scrolllBackToRoot(true);
}

void CategoryController::scheduleDrop(std::function<void()> step) {
    // The last scroll back decides which pages stay; an older pending drop would act on pages
    // that are no longer there.
    cancelPendingDrop();
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    pendingDrop_ = Utilities::delay(kScrollBackDelay, [weakSelf, step = std::move(step)] {
        if (const auto self = std::static_pointer_cast<CategoryController>(weakSelf.lock())) self->pendingDrop_ = nullptr;
        step();
    });
}

void CategoryController::cancelPendingDrop() {
    if (!pendingDrop_) return;
    auto cancel = std::move(pendingDrop_);
    pendingDrop_ = nullptr;
    cancel(true);
}

// ---- Filter mode --------------------------------------------------------------------------------

void CategoryController::showHideCategoriesFilter() {
    const auto target = delegateNow();
    if (!target || !target->isFiltersCleanedFromCategories()) return;
    if (dataSource->currentState == CategoryControllerState::filters) {
        setDataSourceState(CategoryControllerState::normal);
        return;
    }
    openFilters();
}

void CategoryController::openFilters() {
    setDataSourceState(CategoryControllerState::filters);
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    const auto root = dataSource->getFiltersForCurrentQuery([weakSelf](const std::shared_ptr<AbstractFilterCategory>& filled) {
        const auto self = std::static_pointer_cast<CategoryController>(weakSelf.lock());
        // Values that arrive after the shopper left the filters are dropped.
        if (!self || !filled || self->dataSource->currentState != CategoryControllerState::filters) return;
        if (self->views.empty() || !self->views.back()) return;
        self->views.back()->set(filled->subCategories());
        self->views.back()->reload();
    });
    didSelect(root, true);
}

void CategoryController::scrollBackFromFilters(const std::optional<std::string>& /*andShowProduct*/, bool changeShelf,
                                               bool /*fromFilters*/) {
    const auto filter = std::dynamic_pointer_cast<AbstractFilterCategory>(currentCategory_);
    if (!filter) return;
    std::optional<std::size_t> found;
    for (std::size_t i = views.size(); i-- > 0;) {
        const auto level = std::dynamic_pointer_cast<CategoriesView>(views[i]);
        if (level && std::dynamic_pointer_cast<AbstractCategory>(level->mainCategory)) {
            found = i;
            break;
        }
    }
    if (!found) return;
    const auto index = *found;
    const auto target = views[index]->getMainCategory();

    setDataSourceState(CategoryControllerState::normal);
    filter->removeAllData();
    setCurrentCategory(target);
    dataSource->resetQuery();

    view().setUserInteractionEnabled(false);
    if (collectionView) collectionView->setScrollEnabled(shouldScrollBack(target));
    isScrollToBack = false;
    needsTransition = true;
    scrollStripTo(index, true);
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    scheduleDrop([weakSelf, index, target, changeShelf] {
        const auto self = std::static_pointer_cast<CategoryController>(weakSelf.lock());
        if (!self) return;
        if (changeShelf && std::dynamic_pointer_cast<AbstractCategory>(target)) {
            BackButtonManager::sharedInstance().goBack(target);
        }
        self->deleteAllViewsAfter(index);
        if (const auto target = self->delegateNow()) target->showCatName();
    });
}

// ---- Refresh after updates ----------------------------------------------------------------------

void CategoryController::resetCategoryView() {
    if (!collectionView) return;
    cancelPendingDrop();
    isOnlyFilters = false;
    isScrollToBack = false;
    isDeleteCell = false;
    isDragging = false;
    isInTransition_ = false;
    startDragginPointX = 0;
    needsTransition = true;
    for (const auto& page : views) {
        if (page) page->removeFromParent();
    }
    views.clear();
    setRootCategory();
    collectionView->reloadData();
    collectionView->setContentOffset({0, 0});
    if (const auto target = delegateNow()) target->showCatName();
    view().setUserInteractionEnabled(true);
}

void CategoryController::checkUpdate() {
    if (views.size() < 2) {
        resetCategoryView();
        return;
    }
    // A page stays while its category (or the leaf chosen on it) still has products.
    const auto pageIsValid = [](const Page& page) {
        const auto main = page ? page->getMainCategory() : nullptr;
        const auto mainRow = main ? main->model() : std::nullopt;
        if (!mainRow) return false;
        const auto leaf = page->getSelectedCategory();
        if (const auto leafRow = leaf ? leaf->model() : std::nullopt) return leafRow->availableProducts().size() > 0;
        return mainRow->availableProducts().size() > 0;
    };
    if (!pageIsValid(views.front())) {
        resetCategoryView();
        return;
    }
    for (std::size_t i = 1; i < views.size(); ++i) {
        if (!pageIsValid(views[i])) {
            goBackTo(views[i - 1]);
            return;
        }
    }
}

void CategoryController::refreshRootCategory() {
    if (views.empty() || !views.front()) return;
    views.front()->set(CategoriesDataManager::rootSubCategories());
}

bool CategoryController::canRefreshView(long index, const std::function<bool(const CategoryViewProtocol&)>& isOfType) {
    if (index < 1) {
        scrolllBackToRoot(false);
        return true;
    }
    if (static_cast<std::size_t>(index) >= views.size() || !views[static_cast<std::size_t>(index)]) return true;
    const auto& page = views[static_cast<std::size_t>(index)];
    const auto main = page->getMainCategory();
    const auto category = std::dynamic_pointer_cast<AbstractCategory>(main);
    if (!main || !category || !isOfType || !isOfType(*main)) return true;
    const auto children = main->subCategories();
    // Nothing left under this page: the caller tries the page before.
    if (children.empty()) return false;
    page->set(children);
    page->reload();
    if (currentCategory_ && main->categoryId() == currentCategory_->categoryId()) return true;
    scrollBackTo(category, false);
    return true;
}

}  // namespace kartova
