#include "kartova/shelf/ShelfViewController.hpp"

#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/basket/BasketView.hpp"
#include "kartova/query/AbstractFilterCategory.hpp"
#include "kartova/categories/CategoryController.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/elements/reusable/bubbles/BubbleView.hpp"
#include "kartova/elements/widgets/LayoutConstants.hpp"
#include "kartova/elements/widgets/LinkedLabel.hpp"
#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "kartova/elements/widgets/ShelfViewControllerSearchTextField.hpp"
#include "kartova/keys/LocalizeManagerKeys.hpp"
#include "kartova/query/ProductManager.hpp"
#include "kartova/resources/LocalizeManager.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/shelfparts/BackButtonManager.hpp"
#include "kartova/shelfparts/ShelfConstants.hpp"
#include "kartova/shelfparts/strip/ShelfScrollView.hpp"
#include "kartova/shelfparts/tile/CenteredPriceViewWithPromotion.hpp"
#include "kartova/shelfparts/tile/KovaPriceView.hpp"
#include "kartova/storage/ManagerCategoryQueries.hpp"
#include "kartova/storage/catalog/Categories.hpp"

#include "ui/layout/LayoutConstraint.hpp"
#include "ui/text/Label.hpp"

namespace kartova {
namespace {

void shelfCategoriesSetConstant(const ShelfViewController::Outlet& constraint, double value) {
    if (constraint) constraint->setConstant(value);
}

// The price offset under the strip for the layout class, while the panel opens or closes.
double shelfCategoriesPriceOffset(DeviceTypes type) {
    switch (type) {
        case DeviceTypes::iphone6: return 8;
        case DeviceTypes::iphone5: return 4;
        case DeviceTypes::iphoneX: return 16;
        default: return 24;
    }
}

}  // namespace

// ---- The category panel -----------------------------------------------------------------------

void ShelfViewController::initCategoryView() {
    if (!categoriesVC) categoriesVC = std::make_shared<CategoryController>();
    const auto panel = categoriesView.lock();
    if (panel) panel->setBackgroundColor(ui::Color::clear());
    categoriesVC->view().setFrame(
        {0, 0, view().frame().size.width, LayoutConstants::categoriesViewPartiallyOpenedHeight()});
    addChild(categoriesVC);
    if (panel) panel->addSubview(categoriesVC->viewPtr());
    categoriesVC->didMoveToParent(this);
    connectCategoryBrowser();
}

void ShelfViewController::setCategoriesVCFrame(CategoriesMode mode) {
    if (!categoriesVC) return;
    const double height = mode == CategoriesMode::fullyOpened ? LayoutConstants::categoriesViewFullyOpenedHeight()
                                                              : LayoutConstants::categoriesViewPartiallyOpenedHeight();
    categoriesVC->view().setFrame({0, 0, view().frame().size.width, height});
}

void ShelfViewController::layoutCategoryBrowser() {
    if (categoriesVC) setCategoriesVCFrame(categoriesVC->categoriesMode);
}


void ShelfViewController::showHideCategories(bool hide, double withDelayTime) {
    // Only the last of several quick requests runs.
    if (categoriesAnimationDelay_) {
        auto cancel = std::move(categoriesAnimationDelay_);
        cancel(true);
    }
    std::weak_ptr<ViewController> weakSelf = shared_from_this();
    categoriesAnimationDelay_ = Utilities::delay(withDelayTime, [weakSelf, hide] {
        const auto self = std::static_pointer_cast<ShelfViewController>(weakSelf.lock());
        if (!self) return;
        self->categoriesAnimationDelay_ = nullptr;
        self->runCategoriesPanelStep(hide || self->currentState() == ShelfViewControllerState::categoryViewState);
    });
}

void ShelfViewController::runCategoriesPanelStep(bool closing) {
    stopRecognizing();
    stateChangeInProgress = true;
    // Just below the bar's container, which holds the bar: over the strip and the basket panel,
    // under the bar's foot that overlaps it.
    const auto panel = categoriesView.lock();
    if (panel && bottomBarContainer && panel->superview() == bottomBarContainer->superview()) {
        panel->setHidden(false);
        panel->superview()->insertSubviewBelow(panel, bottomBarContainer.get());
    }
    const double B = LayoutConstants::bottomBarHeight();
    const double BB = LayoutConstants::bottomBarBottomViewHeight();
    const double P = LayoutConstants::categoriesViewPartiallyOpenedHeight();
    const double T = LayoutConstants::bottomBarToCategories();
    const double E = basketPreviewOffset();
    shelfCategoriesSetConstant(cartViewToBottom, closing ? B + E : P + B - BB);
    shelfCategoriesSetConstant(bottomBarPosition, closing ? B : P + B - BB - E);
    shelfCategoriesSetConstant(categoriesToBottomPanel, closing ? T : T - BB);

    setCurrentState(closing ? ShelfViewControllerState::normalState : ShelfViewControllerState::categoryViewState);
    if (bubblesAction) {
        auto action = std::move(bubblesAction);
        bubblesAction = nullptr;
        action();
    }
    setCurrentBottomBarState(closing ? BottomBarState::normalState : BottomBarState::categoriesOpenState);
    changeBottomBarState();
    hideOutOfStockLabel(true);
    if (const auto events = KovaEventManager::current()) {
        if (closing) {
            events->catmenuClose();
        } else {
            events->catmenuOpen();
        }
    }
    if (closing) {
        if (searchField) searchField->setText(std::string(Constants::EmptyString));
    } else if (isProductNotFound) {
        showRootShelf();
    }
    showCatName();
    refreshMaxQuantityLabelVisibility();
    const auto brand = productBrandLabel.lock();
    if (brand) brand->setHidden(false);
    if (productBrandToPriceConstraint) productBrandToPriceConstraint->setActive(true);
    shelfCategoriesSetConstant(shelfToPriceLayout, shelfCategoriesPriceOffset(ShelfConstants::layoutClass()));

    std::weak_ptr<ViewController> weakSelf = shared_from_this();
    ui::View::animate(
        Constants::bottomBarAnimationDuration, 0,
        ui::animationBeginFromCurrentState | ui::animationCurveEaseInOut,
        [weakSelf, closing] {
            const auto self = std::static_pointer_cast<ShelfViewController>(weakSelf.lock());
            if (!self) return;
            self->view().layoutIfNeeded();
            const auto strip = self->shelfView.lock();
            if (const auto bubbles = self->bubblesView.lock()) {
                bubbles->setAlpha(!closing || (strip && strip->isScroll()) ? 0 : 1);
            }
            self->setLayerShelfVisibleItems(closing ? 0 : 1);
            if (const auto brand = self->productBrandLabel.lock()) brand->setAlpha(1);
        },
        [weakSelf, closing](bool) {
            const auto self = std::static_pointer_cast<ShelfViewController>(weakSelf.lock());
            if (!self) return;
            if (const auto bubbles = self->bubblesView.lock()) bubbles->layoutSubviews();
            self->stateChangeInProgress = false;
            if (const auto centered = std::dynamic_pointer_cast<CenteredPriceViewWithPromotion>(self->productPriceView)) {
                centered->setBottomDetailsMode(BottomDetailsMode::defaultTheme());
                centered->updateBottomDetailsLabel();
            }
            if (self->categoriesVC) self->categoriesVC->categoriesMode = CategoriesMode::partiallyOpened;
            self->view().setUserInteractionEnabled(true);
            if (closing) {
                if (const auto product = self->getCentralProduct()) self->canEditProduct(product);
            }
        });
}

void ShelfViewController::openCategoriesInFullMode() {
    stopRecognizing();
    stateChangeInProgress = true;
    const double B = LayoutConstants::bottomBarHeight();
    const double BB = LayoutConstants::bottomBarBottomViewHeight();
    const double F = LayoutConstants::categoriesViewFullyOpenedHeight();
    const double T = LayoutConstants::bottomBarToCategories();
    shelfCategoriesSetConstant(categoriesToBottomPanel, T - BB);
    shelfCategoriesSetConstant(cartViewToBottom, B);
    shelfCategoriesSetConstant(bottomBarPosition, F + B - BB - basketPreviewOffset());
    if (productBrandToPriceConstraint) productBrandToPriceConstraint->setActive(false);
    shelfCategoriesSetConstant(shelfToPriceLayout, 1);
    if (const auto centered = std::dynamic_pointer_cast<CenteredPriceViewWithPromotion>(productPriceView)) {
        centered->setBottomDetailsMode(BottomDetailsMode::hidden());
        centered->updateBottomDetailsLabel();
    }
    if (categoriesVC) categoriesVC->categoriesMode = CategoriesMode::fullyOpened;
    setCategoriesVCFrame(CategoriesMode::fullyOpened);

    std::weak_ptr<ViewController> weakSelf = shared_from_this();
    ui::View::animate(
        Constants::bottomBarAnimationDuration, 0,
        ui::animationBeginFromCurrentState | ui::animationCurveEaseInOut,
        [weakSelf] {
            const auto self = std::static_pointer_cast<ShelfViewController>(weakSelf.lock());
            if (!self) return;
            self->view().layoutIfNeeded();
            self->setLayerShelfVisibleItems(1);
            if (const auto brand = self->productBrandLabel.lock()) brand->setAlpha(0);
        },
        [weakSelf](bool) {
            const auto self = std::static_pointer_cast<ShelfViewController>(weakSelf.lock());
            if (!self) return;
            self->stateChangeInProgress = false;
            if (const auto brand = self->productBrandLabel.lock()) brand->setHidden(true);
            self->view().setUserInteractionEnabled(true);
        });
}

bool ShelfViewController::isOnFilters() const {
    if (!categoriesVC || categoriesVC->views.empty()) return false;
    const auto last = categoriesVC->pageNodes().back();
    return last && last->isFilter();
}

bool ShelfViewController::isFiltersCleanedFromCategories() const {
    if (!categoriesVC) return true;
    for (const auto& page : categoriesVC->pageNodes()) {
        if (std::dynamic_pointer_cast<AbstractFilterCategory>(page)) return false;
    }
    return true;
}

void ShelfViewController::categoryGoToPrevius(bool needsTransition) {
    if (categoriesVC) categoriesVC->drawPreviousCategories(needsTransition);
}

void ShelfViewController::resetCategoriesTool() {
    if (categoriesVC) categoriesVC->scrolllBackToRoot(true);
}

void ShelfViewController::shouldResetFilters() { shouldResetFilters(std::nullopt, false); }

void ShelfViewController::shouldResetFilters(const std::optional<std::string>& andShowProduct, bool andChangeShelf) {
    if (currentState() == ShelfViewControllerState::categoryViewState || !categoriesVC) return;
    if (currentState() == ShelfViewControllerState::keyboardState) {
        const auto before = BackButtonManager::sharedInstance().shelfProviderBeforeFilters();
        if (before && before->type != ShelfProviderType::Category) return;
    }
    categoriesVC->scrollBackFromFilters(andShowProduct, andChangeShelf, true);
}

// ---- Category change and the no-products shelf --------------------------------------------

void ShelfViewController::didChange(const std::shared_ptr<CategoryViewProtocol>& category, ShelfScrollVector vector,
                                   const std::optional<std::string>& andShowProduct, bool addToBackStack,
                                   bool needTransition) {
    if (!categoriesVC || !categoriesVC->needsTransition) return;
    std::weak_ptr<ViewController> weakSelf = shared_from_this();
    ProductManager::main().getResult(category, [weakSelf, category, vector, andShowProduct, addToBackStack,
                                                needTransition](ProductManager::Result result) {
        const auto self = std::static_pointer_cast<ShelfViewController>(weakSelf.lock());
        if (!self) return;
        ShelfProducts products;
        if (auto* ids = std::get_if<std::vector<std::string>>(&result)) products = std::move(*ids);
        if (auto* rows = std::get_if<db::Results<Product>>(&result)) products = *rows;
        self->applyCategoryResult(category, vector, andShowProduct, addToBackStack, needTransition, std::move(products));
    });
}

void ShelfViewController::applyCategoryResult(const std::shared_ptr<CategoryViewProtocol>& category,
                                              ShelfScrollVector vector, const std::optional<std::string>& andShowProduct,
                                              bool addToBackStack, bool needTransition, ShelfProducts products) {
    filterButtonStates();
    showCatName();
    // A category without products leaves the shelf as it is.
    if (ShelfViewControllerDataManager::checkItemsCount(products) == 0) return;

    std::int64_t startIndex = 1;
    if (andShowProduct) {
        if (const auto* rows = std::get_if<db::Results<Product>>(&products)) {
            std::int64_t index = 0;
            for (const auto& product : *rows) {
                if (product.productId() == *andShowProduct) {
                    startIndex = index;
                    break;
                }
                ++index;
            }
        }
    }
    const auto strip = shelfView.lock();
    if (needTransition && strip) {
        auto provider = createShelfProvider(ShelfProviderType::Category, products,
                                            category ? std::optional(category->categoryId()) : std::nullopt, category);
        strip->makeTransitionToProductsWithScrollIndex(provider, static_cast<int>(startIndex), vector, true,
                                                       addToBackStack);
    }
    if (isProductNotFound) shelfNotFoundProducts(false);
    if (category) {
        currentCategoryID = category->categoryId();
        reportShelfChangeEvent(currentCategoryID, ShelfChangeEvent::Context::category,
                               ShelfChangeEvent::Action::categorySelect);
    }
    showCatName();
    if (strip) strip->setUserInteractionEnabled(true);

    const bool rtl = Utilities::isRTL();
    const bool drillDown = (vector == ShelfScrollVector::fromLeftToRight && !rtl) ||
                           (vector == ShelfScrollVector::fromRightToLeft && rtl);
    const auto events = KovaEventManager::current();
    if (!events) return;
    if (drillDown) {
        if (category) {
            events->catmenuDrilldown(Json{{"category_id", category->categoryId()}, {"category_name", category->categoryName()}});
        }
    } else {
        events->catmenuBack(Json{{"back_type", "scroll"}});
    }
}

void ShelfViewController::transitionShelf(const std::shared_ptr<ShelfProvider>& provider, ShelfScrollVector vector) {
    const auto count = provider ? ShelfViewControllerDataManager::checkItemsCount(provider->products) : 0;
    shelfSearchResults = false;
    const auto strip = shelfView.lock();
    if (strip) strip->setUserInteractionEnabled(false);
    if (count == 0) {
        shelfNotFoundProducts(true);
        showCatName();
        if (strip) strip->setUserInteractionEnabled(true);
        return;
    }
    if (strip) strip->makeTransitionToProductsWithScrollIndex(provider, 1, vector, true, true);
    if (isProductNotFound) {
        shelfNotFoundProducts(false);
        showCatName();
        if (strip) strip->setUserInteractionEnabled(true);
    }
}

void ShelfViewController::shelfNotFoundProducts(bool isForce) {
    const auto strip = shelfView.lock();
    const auto gestures = shelfFakeGesturesView.lock();
    const auto name = productNameLabel.lock();
    if (isProductNotFound && !isForce) {
        if (strip) strip->setAlpha(1);
        if (gestures) gestures->setUserInteractionEnabled(true);
        showProductPriceLabelBy(std::string(emptyStringID), std::nullopt);
        if (titleLabel) titleLabel->setAlpha(1);
        if (promotionSignView) showPromotionSignView();
        showBubbles(std::nullopt, false);
        showPlusMinusButtons(true, false);
        checkMinusButtonState(false);
        if (name) name->setAlpha(1);
        isProductNotFound = false;
        return;
    }
    if (strip) strip->setAlpha(0);
    if (gestures) gestures->setUserInteractionEnabled(false);
    if (productPriceView) productPriceView->hideProductPriceLabel(Constants::animationDuration);
    hideProductTitleLabel(Constants::animationDuration);
    if (promotionSignView) hidePromotionSignView(false);
    if (const auto bubbles = bubblesView.lock()) bubbles->hideBubbles(true);
    hidePlusMinusButtons(true, false);
    if (name) {
        ThemeBindings::set_text(*name, std::string(LocalizeManager::Categories::producNameLabelNotFound));
        name->setAlpha(1);
    }
    isProductNotFound = true;
}

void ShelfViewController::showRootShelf() {
    if (!isProductNotFound) return;
    const auto strip = shelfView.lock();
    if (strip) strip->setAlpha(1);
    const auto root = Manager::DBGetRootCategory();
    const auto rootId = root.categoryId();
    if (!rootId.empty() && rootId != emptyStringID) {
        currentCategoryID = rootId;
        if (const auto category = Manager::DBGetCategoryByPrimaryKey(db::Value(rootId))) {
            auto provider = createShelfProvider(ShelfProviderType::Category, category->getAvailableProducts(false), rootId);
            if (strip) {
                strip->makeTransitionToProductsWithScrollIndex(provider, 1, ShelfScrollVector::fromRightToLeft, true, true);
            }
            setTitleText(ResourceManager::shared().LocalizedStringBy(LocalizeManager::Categories::smartShelfTitle));
        }
    }
    if (const auto container = productPriceContainerView.lock()) container->setAlpha(1);
    if (const auto name = productNameLabel.lock()) name->setAlpha(1);
    showProductPriceLabelBy(getCentralProductID(), std::nullopt);
    if (titleLabel) titleLabel->setAlpha(1);
    if (const auto gestures = shelfFakeGesturesView.lock()) gestures->setUserInteractionEnabled(true);
    if (categoriesVC) categoriesVC->resetCategoryView();
    showCatName();
    isProductNotFound = false;
}

}  // namespace kartova
