#include "kartova/productinfo/ProductInfoView.hpp"

#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/elements/widgets/EdgeView.hpp"
#include "kartova/productinfo/AlternativeProductsCell.hpp"
#include "kartova/productinfo/MetadataManager.hpp"
#include "kartova/productinfo/ProductInfoHeaderView.hpp"
#include "kartova/productinfo/ProductInfoPriceCells.hpp"
#include "kartova/productinfo/ProductInfoTextCells.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/shelfparts/ShelfConstants.hpp"
#include "kartova/shelfparts/tile/ProductView.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"

#include "foundation/NotificationCenter.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/layers/ShapeLayers.hpp"
#include "ui/layout/LayoutConstraint.hpp"
#include "ui/text/FirstResponder.hpp"

namespace kartova {
namespace {

constexpr double kProductInfoFadeOut = 0.15;
constexpr double kProductInfoFadeIn = 0.15;
constexpr double kProductInfoReloadDelay = 0.01;
constexpr double kProductInfoScrollDelay = 0.05;
constexpr double kProductInfoRevealDelay = 0.1;

bool productInfoModuleOn(std::string_view key) {
    return Manager::defaultsGetBool(key, DataStorageIdentificators::platform, false);
}

double productInfoScreenHeight() { return ui::Screen::main().bounds().size.height; }
double productInfoScreenWidth() { return ui::Screen::main().bounds().size.width; }

}  // namespace

ProductInfoView::ProductInfoView() : ProductInfoView(ui::Rect{}) {}

ProductInfoView::ProductInfoView(const ui::Rect& frame) : KovaProductInfoView(frame) {
    ProductInfoView::setupOrder();
    initCollectionView();
    initTapGesture();
}

ProductInfoView::~ProductInfoView() {
    if (showDelay) showDelay(true);
    if (collectionView) {
        collectionView->setDataSource(nullptr);
        collectionView->setDelegate(nullptr);
    }
}

void ProductInfoView::setupOrder() {
    using S = ProductInfoSections;
    ProductInfoOrder order;
    order[S::actions] = 0;
    order[S::prices] = 1;
    order[S::promotions] = 2;
    order[S::comment] = 3;
    order[S::rating] = 4;
    order[S::homeDeliveryOnly] = 5;
    order[S::otcWarning] = 6;
    order[S::images] = 7;
    order[S::onlyOnline] = 8;
    order[S::loyalty] = 9;
    order[S::description] = 10;
    order[S::products] = 12;
    order[S::digitalTicket] = kFirstAttributeSection;  // never a fixed section
    productInfoOrder = order;
}

void ProductInfoView::registerNibs(ui::ScreenRegistry& registry) {
    registerProductInfoPriceNibs(registry);
    registerProductInfoTextNibs(registry);
    registerProductInfoHeaderNib(registry);
}

void ProductInfoView::initCollectionView() {
    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    layout->setMinimumLineSpacing(0);
    layout->setMinimumInteritemSpacing(0);
    // The list fills the drawer however the drawer itself is placed (frame or constraints).
    collectionView = ui::View::make<ui::CollectionView>(bounds(), layout);
    collectionView->setAutoresizingMask(ui::flexibleWidth | ui::flexibleHeight);
    addSubview(collectionView);

    auto& registry = ui::ScreenRegistry::shared();
    registerNibs(registry);
    for (const char* identifier : {kPriceSingleCellIdeintifier, ProductInfoPromotionCell::kIdentifier, kDescriptionCellIdentifier,
                                   ProductInfoRatingCell::kIdentifier, ProductInfoActionsCell::kIdentifier,
                                   kPropertiesCellIdentifier, ProductInfoCommentCell::kIdentifier, kLongCellIdentifier}) {
        if (registry.hasNib(identifier)) collectionView->registerNib(identifier, identifier);
    }
    collectionView->registerClass<AlternativeProductsCell>(AlternativeProductsCell::kIdentifier);
    collectionView->registerClass<ui::CollectionViewCell>(kMissingRetailerCellIdentifier);
    collectionView->registerSupplementaryNib(ui::kElementKindSectionHeader, kProductInfoHeaderIdentifier,
                                             kProductInfoHeaderIdentifier);
    collectionView->setDataSource(this);
    collectionView->setDelegate(this);
    collectionView->setShowsVerticalScrollIndicator(false);
    collectionView->setShowsHorizontalScrollIndicator(false);
    collectionView->setBackgroundColor(ui::Color::clear());
    collectionView->setContentInset({0, 0, 60, 0});
    // The drawer shows its edge: the packs it rises over read as passing beneath it, not cut off.
    topEdge_ = ui::View::make<EdgeView>(ui::Rect{0, 0, bounds().width(), 1});
    topEdge_->setBackgroundColor(ui::Color::black().withAlpha(0.14));
    topEdge_->setAutoresizingMask(ui::flexibleWidth);
    topEdge_->setUserInteractionEnabled(false);
    addSubview(topEdge_);
}

void ProductInfoView::layoutSubviews() {
    KovaProductInfoView::layoutSubviews();
    if (collectionView && collectionView->frame() != bounds()) collectionView->setFrame(bounds());
    if (topEdge_) {
        topEdge_->setFrame({0, 0, bounds().width(), 1});
        bringSubviewToFront(topEdge_.get());
    }
    fadeOutAboveShelfButtons();
}

// The open drawer's foot lies under the shelf's bottom row (the basket's tab and the buttons at
// its sides): the list fades out just above that row instead of running on beneath it. Its last
// rows scroll clear of the row (the last section's inset).
void ProductInfoView::fadeOutAboveShelfButtons() {
    constexpr double kFade = 12;
    const ui::Rect b = bounds();
    const double row = productInfoScreenHeight() - ShelfConstants::flatButtonsYMultishelf();
    if (b.height() <= row + kFade || b.width() <= 0) {
        layer().setMask(nullptr);
        return;
    }
    if (!buttonsFade_) {
        buttonsFade_ = ui::GradientLayer::create();
        buttonsFade_->setColors({ui::Color::black(), ui::Color::black(), ui::Color::clear(), ui::Color::clear()});
    }
    const double h = b.height();
    buttonsFade_->setLocations({0, (h - row - kFade) / h, (h - row) / h, 1});
    buttonsFade_->setFrame({0, 0, b.width(), h});
    layer().setMask(buttonsFade_);
}

void ProductInfoView::initTapGesture() {
    if (!collectionView) return;
    tapGesture_ = std::make_shared<ui::TapGestureRecognizer>([this](ui::GestureRecognizer& gesture) {
        handleCollectionTap(gesture.locationIn(collectionView.get()));
    });
    tapGesture_->setCancelsTouchesInView(false);
    collectionView->addGestureRecognizer(tapGesture_);
}

void ProductInfoView::handleCollectionTap(const ui::Point& location) {
    const auto item = collectionView->indexPathForItem(location);
    if (!item) return;
    const auto section = getSectionTypeForOrderValue(static_cast<int>(item->section));
    if (!section || *section == ProductInfoSections::comment) return;
    if (const auto cell = commentCell.lock()) {
        if (auto* comment = dynamic_cast<ProductInfoCommentCell*>(cell.get())) comment->endCommentEditing();
    }
}

void ProductInfoView::closeProductInfo() {
    foundation::NotificationCenter::defaultCenter().post(std::string(closeProductInfoNotification));
}

void ProductInfoView::willHide() {
    if (const auto cell = commentCell.lock()) {
        if (auto* comment = dynamic_cast<ProductInfoCommentCell*>(cell.get())) comment->endCommentEditing();
    }
}

// ---- Loading a product -------------------------------------------------------------------------

void ProductInfoView::show(const Product& product, double delay, std::optional<ProductInfoSections> section,
                           const std::optional<std::string>& attributeAliasName, bool /*medical*/) {
    if (state == ProductInfoStates::normal) {
        const auto list = collectionView;
        ui::View::animate(kProductInfoFadeOut, 0, ui::animationCurveEaseOut | ui::animationBeginFromCurrentState,
                          [list] { list->setAlpha(0); });
    }
    if (showDelay) showDelay(true);
    const std::weak_ptr<ui::View> weakSelf = shared_from_this();
    showDelay = Utilities::delay(delay, [weakSelf, id = product.productId(), section, attributeAliasName] {
        if (const auto self = std::static_pointer_cast<ProductInfoView>(weakSelf.lock())) {
            self->setProductId(id, section, attributeAliasName);
        }
    });
}

void ProductInfoView::setProductId(const std::string& productID, std::optional<ProductInfoSections> section,
                                   const std::optional<std::string>& attributeAliasName) {
    promotions.clear();
    productId = productID;
    const auto product = Manager::DBGetProductByID(productID);
    getPromotions(product);
    parseAttributes(product);
    rangeProducts.reset();
    if (product && productInfoModuleOn(Platform::Modules::K_Alternative_Products_Support)) {
        rangeProducts = product->getRangeProducts();
    }

    const std::weak_ptr<ui::View> weakSelf = shared_from_this();
    Utilities::delay(kProductInfoReloadDelay, [weakSelf, section, attributeAliasName] {
        const auto self = std::static_pointer_cast<ProductInfoView>(weakSelf.lock());
        if (!self) return;
        self->collectionView->reloadData();
        if (attributeAliasName) {
            self->showingUIAnimations(*attributeAliasName);
        } else {
            self->showingUIAnimations(section);
        }
    });
}

void ProductInfoView::getPromotions(const std::optional<Product>& product) {
    if (!product) return;
    const auto found = product->getProductPromotions();
    if (!found || found->isEmpty()) return;
    for (std::size_t i = 0; i < found->count(); ++i) promotions.push_back(found->at(i));
}

void ProductInfoView::parseAttributes(const std::optional<Product>& product) {
    attributes.clear();
    if (!product) return;
    const auto list = product->productAttributes();
    if (list.size() == 0) {
        Utilities::print("Attributes are empty");
        return;
    }
    attributes = MetadataManager::rebuildAttributesToTitlesDict(
        MetadataManager::parseProductAttributesIntoSortedArray(list, Manager::metaData()));
}

// ---- Revealing and scrolling -------------------------------------------------------------------

void ProductInfoView::fadeIn(std::function<void()> completion) {
    const auto list = collectionView;
    ui::View::animate(kProductInfoFadeIn, 0,
                      ui::animationCurveEaseOut | ui::animationAllowUserInteraction | ui::animationBeginFromCurrentState,
                      [list] { list->setAlpha(1); },
                      [completion = std::move(completion)](bool) {
                          if (completion) completion();
                      });
}

void ProductInfoView::scrollToProductsSection() {
    const long section = getOrderValueForSectionType(ProductInfoSections::products);
    if (section < collectionView->numberOfSections() && collectionView->numberOfItems(section) > 0) {
        collectionView->scrollToItem(ui::IndexPath(0, section), ui::scrollPositionTop, false);
    }
}

void ProductInfoView::showingUIAnimations(std::optional<ProductInfoSections> section) {
    if (state == ProductInfoStates::products) {
        scrollToProductsSection();
        return;
    }
    if (!section) {
        setContentOffsetY(std::optional<ProductInfoSections>());
        const std::weak_ptr<ui::View> weakSelf = shared_from_this();
        Utilities::delay(kProductInfoRevealDelay, [weakSelf] {
            if (const auto self = std::static_pointer_cast<ProductInfoView>(weakSelf.lock())) self->fadeIn(nullptr);
        });
        return;
    }
    const std::weak_ptr<ui::View> weakSelf = shared_from_this();
    fadeIn([weakSelf, section] {
        if (const auto self = std::static_pointer_cast<ProductInfoView>(weakSelf.lock())) self->setContentOffsetY(section);
    });
}

void ProductInfoView::showingUIAnimations(const std::string& attributeAliasName) {
    if (state == ProductInfoStates::products) {
        scrollToProductsSection();
        return;
    }
    const std::weak_ptr<ui::View> weakSelf = shared_from_this();
    fadeIn([weakSelf, attributeAliasName] {
        if (const auto self = std::static_pointer_cast<ProductInfoView>(weakSelf.lock())) {
            self->setContentOffsetYForAttribute(attributeAliasName);
        }
    });
}

void ProductInfoView::scrollAfterDelay(long section, bool animated) {
    const std::weak_ptr<ui::View> weakSelf = shared_from_this();
    Utilities::delay(kProductInfoScrollDelay, [weakSelf, section, animated] {
        const auto self = std::static_pointer_cast<ProductInfoView>(weakSelf.lock());
        if (!self) return;
        auto& list = *self->collectionView;
        if (section < list.numberOfSections() && list.numberOfItems(section) > 0) {
            list.scrollToItem(ui::IndexPath(0, section), ui::scrollPositionTop, animated);
        }
    });
}

void ProductInfoView::setContentOffsetY(std::optional<ProductInfoSections> section) {
    long target = 0;
    bool animated = false;
    if (section) {
        const long n = getOrderValueForSectionType(*section);
        if (n < collectionView->numberOfSections() && collectionView->numberOfItems(n) > 0) {
            target = n;
            animated = true;
        }
    }
    scrollAfterDelay(target, animated);
}

void ProductInfoView::setContentOffsetYForAttribute(const std::optional<std::string>& attributeAliasName) {
    long target = 0;
    bool animated = false;
    if (attributeAliasName) {
        const auto n = getOrderValueForSection(*attributeAliasName);
        if (n && *n < collectionView->numberOfSections() && collectionView->numberOfItems(*n) > 0) {
            target = *n;
            animated = true;
        }
    }
    scrollAfterDelay(target, animated);
}

// ---- Cells' calls ------------------------------------------------------------------------------

void ProductInfoView::favorite(bool isFavorite) {
    const auto shelf = currentDelegate();
    if (!shelf) return;
    if (const auto tile = shelf->getCenterShelfView()) tile->showHideFavoriteContainer(isFavorite);
    shelf->refreshFavoritesCategory();
}

void ProductInfoView::addProduct(std::optional<CartEvent::Gesture> gesture) {
    if (const auto events = KovaEventManager::current()) events->addToCartSubject().sendLocation(CartEvent::Location::shelf);
    if (const auto shelf = currentDelegate()) shelf->addProduct(gesture);
}

// ---- Data source and layout ----------------------------------------------------------------------

long ProductInfoView::rangeCount() const {
    return rangeProducts ? static_cast<long>(rangeProducts->count()) : static_cast<long>(alternativeProductsIds.size());
}

double ProductInfoView::rowWidth() const { return 0.9 * collectionView->bounds().size.width - 8; }

long ProductInfoView::numberOfSections(ui::CollectionView&) {
    return kFirstAttributeSection + static_cast<long>(attributes.size());
}

long ProductInfoView::numberOfItemsInSection(ui::CollectionView&, long section) {
    if (section >= kFirstAttributeSection) return numberOfRows(section);
    const auto fixed = getSectionTypeForOrderValue(static_cast<int>(section));
    if (!fixed) return 0;
    switch (*fixed) {
        case ProductInfoSections::rating: {
            if (!productInfoModuleOn(Platform::Modules::K_Rating_Support)) return 0;
            const auto product = Manager::DBGetProductByID(productId);
            if (!product) return 1;
            return MetadataManager::isMedicalProduct(*product) ? 0 : 1;
        }
        case ProductInfoSections::prices:
        case ProductInfoSections::actions: return 1;
        case ProductInfoSections::promotions: return promotions.empty() ? 0 : 1;
        case ProductInfoSections::products:
            if (!productInfoModuleOn(Platform::Modules::K_Alternative_Products_Support)) return 0;
            return rangeCount() >= 2 ? 1 : 0;
        case ProductInfoSections::comment: return productInfoModuleOn(Platform::Modules::K_Comments_Support) ? 1 : 0;
        default: return 0;
    }
}

std::optional<ui::Size> ProductInfoView::sizeForItemAt(ui::CollectionView&, ui::CollectionViewLayout&,
                                                       const ui::IndexPath& indexPath) {
    if (indexPath.section >= kFirstAttributeSection) return calculateHeightForLongTextCell(indexPath);
    const auto fixed = getSectionTypeForOrderValue(static_cast<int>(indexPath.section));
    const double w = rowWidth();
    const double h = productInfoScreenHeight();
    if (!fixed) return ui::Size{0, 0};
    switch (*fixed) {
        case ProductInfoSections::rating: {
            const auto user = Manager::DBGetCurrentUser(true);
            return ui::Size{w, (!user || user->anonymous()) ? h / 12 + 28 : h / 12};
        }
        case ProductInfoSections::prices: return ui::Size{w, 63};
        case ProductInfoSections::promotions: {
            const auto index = static_cast<std::size_t>(indexPath.item);
            const bool separator = index < promotions.size() && promotions[index].promotionDescription() == identifierCellWithOR;
            return ui::Size{w, separator ? 15 : h / 15};
        }
        case ProductInfoSections::products: return ui::Size{w, h / 5};
        case ProductInfoSections::comment:
        case ProductInfoSections::actions: return ui::Size{w, 85};
        default: return ui::Size{0, 0};
    }
}

std::optional<ui::Size> ProductInfoView::referenceSizeForHeaderInSection(ui::CollectionView&, ui::CollectionViewLayout&,
                                                                         long section) {
    const ui::Size shown{productInfoScreenWidth(), productInfoScreenHeight() / 10};
    if (section >= kFirstAttributeSection) {
        if (sectionInlineTitleKey(section)) return ui::Size{0, 0};
        if (const auto title = uniqueEnglishTitle(section)) {
            const auto* group = MetadataManager::attributeGroup(*title);
            if (group && group->hiddenTitle) return ui::Size{0, 0};
        }
        if (numberOfRows(section) < 1 && !isTitleOnly(section)) return ui::Size{0, 0};
        return shown;
    }
    if (getSectionTypeForOrderValue(static_cast<int>(section)) == ProductInfoSections::products && rangeCount() > 1) {
        return shown;
    }
    return ui::Size{0, 0};
}

std::optional<ui::EdgeInsets> ProductInfoView::insetForSectionAt(ui::CollectionView& list, ui::CollectionViewLayout&,
                                                                 long section) {
    // The last rows scroll clear of the shelf's bottom buttons.
    if (section == list.numberOfSections() - 1) {
        return ui::EdgeInsets{0, 0, productInfoScreenHeight() - ShelfConstants::flatButtonsYMultishelf() + 8, 0};
    }
    return ui::EdgeInsets{0, 0, 0, 0};
}

std::shared_ptr<ui::CollectionReusableView> ProductInfoView::viewForSupplementaryElement(ui::CollectionView& list,
                                                                                         const std::string& kind,
                                                                                         const ui::IndexPath& indexPath) {
    if (kind != ui::kElementKindSectionHeader) return ui::View::make<ui::CollectionReusableView>();
    if (indexPath.section >= kFirstAttributeSection) {
        const auto title = uniqueEnglishTitle(indexPath.section);
        if (!title) return ui::View::make<ui::CollectionReusableView>();
        auto view = list.dequeueReusableSupplementaryView(kind, kProductInfoHeaderIdentifier, indexPath);
        auto header = std::dynamic_pointer_cast<ProductInfoHeaderView>(view);
        if (!header) return view;
        header->setAccessibilityIdentifierFor(*title);
        const auto imageName = getHeaderImageName(indexPath.section).value_or(*title);
        auto image = ResourceManager::shared().UIImageBy("MetaData.AttributesImages." + imageName, false);
        header->setDataFromMetadata(*title, std::move(image));
        return header;
    }
    const auto fixed = getSectionTypeForOrderValue(static_cast<int>(indexPath.section));
    if (!fixed) return ui::View::make<ui::CollectionReusableView>();
    auto view = list.dequeueReusableSupplementaryView(kind, kProductInfoHeaderIdentifier, indexPath);
    if (const auto header = std::dynamic_pointer_cast<ProductInfoHeaderView>(view)) {
        header->setData(*fixed);
        header->setAccessibilityIdentifierFor(headerTitle(*fixed));
    }
    return view;
}

}  // namespace kartova
