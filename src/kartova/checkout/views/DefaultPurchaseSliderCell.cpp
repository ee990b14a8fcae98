#include "kartova/checkout/views/DefaultPurchaseSliderCell.hpp"

#include "kartova/analytics/CartEvent.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/checkout/DefaultCheckoutDataModel.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/config/ManagerPlatform.hpp"
#include "kartova/elements/extensions/ImageExtensions.hpp"
#include "kartova/elements/extensions/ViewDecorations.hpp"
#include "kartova/elements/widgets/LoadingButton.hpp"
#include "kartova/keys/TextKeysCheckout.hpp"
#include "kartova/keys/ThemeKeysCheckout.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/storage/catalog/ProductVariant.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/text/Label.hpp"

#include <algorithm>
#include <cstdio>

namespace kartova {

namespace {

using SliderTheme = PurchaseTheme::SliderCell;

ui::SemanticContentAttribute sliderDirection() {
    return Utilities::isRTL() ? ui::SemanticContentAttribute::forceRightToLeft
                              : ui::SemanticContentAttribute::forceLeftToRight;
}

ui::Float sliderScreenWidth() { return ui::Screen::main().bounds().size.width; }

std::optional<ui::CollectionViewLayoutAttributes> pointLike(std::optional<ui::CollectionViewLayoutAttributes> attributes) {
    if (!attributes) return attributes;
    attributes->transform3D = ui::Transform3D::scale(0.01, 0.01);
    attributes->alpha = 0.1;
    return attributes;
}

}  // namespace

DefaultPurchaseSliderCellState sliderCellStateFromRaw(std::int64_t raw) {
    return raw == 1 ? DefaultPurchaseSliderCellState::added : DefaultPurchaseSliderCellState::notAdded;
}

// ---- Layout ---------------------------------------------------------------------------------

bool SliderFlowLayout::flipsHorizontallyInOppositeLayoutDirection() const { return Utilities::isRTL(); }

std::optional<ui::CollectionViewLayoutAttributes> SliderFlowLayout::initialLayoutAttributesForAppearingItem(
    const ui::IndexPath& indexPath) const {
    return pointLike(ui::CollectionViewFlowLayout::initialLayoutAttributesForAppearingItem(indexPath));
}

std::optional<ui::CollectionViewLayoutAttributes> SliderFlowLayout::finalLayoutAttributesForDisappearingItem(
    const ui::IndexPath& indexPath) const {
    return pointLike(ui::CollectionViewFlowLayout::finalLayoutAttributesForDisappearingItem(indexPath));
}

// ---- Product tile ---------------------------------------------------------------------------

void DefaultPurchaseSliderProductCell::registerNib(ui::ScreenRegistry& registry) {
    registry.registerNib("DefaultPurchaseSliderProductCell", [](std::any&) -> std::shared_ptr<ui::View> {
        return ui::View::make<DefaultPurchaseSliderProductCell>();
    });
}

DefaultPurchaseSliderProductCell::DefaultPurchaseSliderProductCell()
    : productImageView(ui::View::make<ui::ImageView>()),
      productNameLabel(ui::View::make<ui::Label>()),
      productPriceLabel(ui::View::make<ui::Label>()),
      addButton(ui::View::make<LoadingButton>()),
      view(ui::View::make<ui::View>()) {
    contentView()->addSubview(view);
    for (const auto& part : std::initializer_list<std::shared_ptr<ui::View>>{productImageView, productNameLabel,
                                                                             productPriceLabel, addButton}) {
        view->addSubview(part);
    }
    std::weak_ptr<bool> alive = alive_;
    addButton->addTarget(this, [this, alive](ui::Control&) {
        if (alive.lock()) didTapAddButton();
    }, ui::touchUpInside);
}

void DefaultPurchaseSliderProductCell::awakeFromNib() {
    ui::CollectionViewCell::awakeFromNib();
    setupCell();
}

void DefaultPurchaseSliderProductCell::setupCell() {
    productImageView->setContentMode(ui::ContentMode::scaleAspectFit);
    setupAddButton();
    setupProductNameLabel();
    setupProductPriceLabel();
    ThemeBindings::setT_backgroundColor(*contentView(), std::string(SliderTheme::backgroundColor));
    contentView()->layer().setCornerRadius(8);
    view->setSemanticContentAttribute(sliderDirection());
    ViewExtensions::dropShadow(*this, ThemeManager::getShadowStyle(SliderTheme::shadowType));
}

void DefaultPurchaseSliderProductCell::setupAddButton() {
    ThemeBindings::setS_backgroundColor(*addButton, std::string(SliderTheme::addButtonBackgroundColor));
    ThemeBindings::set_font(addButton->titleLabel(), std::string(SliderTheme::addButtonTextFont));
    ThemeBindings::set_tintColor(*addButton, std::string(SliderTheme::addButtonTextColor));
    ViewExtensions::roundCorners(*addButton);
    addButton->titleLabel().setTextAlignment(ui::TextAlignment::center);
    addButton->titleLabel().setNumberOfLines(1);
    addButton->titleLabel().setAdjustsFontSizeToFitWidth(true);
    ThemeBindings::_setTitle(*addButton, std::string(PurchaseLocalized::SliderCell::addButtonTitle), ui::controlStateNormal);
}

void DefaultPurchaseSliderProductCell::setupProductNameLabel() {
    productNameLabel->setNumberOfLines(0);
    ThemeBindings::set_font(*productNameLabel, std::string(SliderTheme::titleFont));
    ThemeBindings::set_textColor(*productNameLabel, std::string(SliderTheme::titleColor));
}

void DefaultPurchaseSliderProductCell::setupProductPriceLabel() {
    productPriceLabel->setNumberOfLines(1);
    ThemeBindings::set_font(*productPriceLabel, std::string(SliderTheme::priceFont));
    ThemeBindings::set_textColor(*productPriceLabel, std::string(SliderTheme::priceColor));
    productPriceLabel->setAdjustsFontSizeToFitWidth(true);
    // The amount is drawn in the order it is written (figures then sign in English, sign then
    // figures in Hebrew), whatever the page's direction.
    productPriceLabel->setSemanticContentAttribute(ui::SemanticContentAttribute::forceLeftToRight);
}

void DefaultPurchaseSliderProductCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    const auto size = contentView()->bounds().size;
    view->setFrame({0, 0, size.width, size.height});
    const bool rtl = Utilities::isRTL();
    const ui::Float picture = std::max<ui::Float>(0, size.height - 20);
    const ui::Float textWidth = std::max<ui::Float>(0, size.width - picture - 30);
    const ui::Float textX = rtl ? 10 : picture + 20;
    productImageView->setFrame({rtl ? size.width - 10 - picture : 10, 10, picture, picture});
    productNameLabel->setFrame({textX, 10, textWidth, std::max<ui::Float>(0, size.height - 86)});
    productPriceLabel->setFrame({textX, size.height - 72, textWidth, 22});
    const ui::Float buttonWidth = std::min<ui::Float>(textWidth, 96);
    addButton->setFrame({rtl ? textX : textX + textWidth - buttonWidth, size.height - 44, buttonWidth, 32});
    const auto alignment = rtl ? ui::TextAlignment::right : ui::TextAlignment::left;
    productNameLabel->setTextAlignment(alignment);
    productPriceLabel->setTextAlignment(alignment);
    addButton->titleLabel().setTextAlignment(ui::TextAlignment::center);
    ViewExtensions::roundCorners(*addButton);
}

void DefaultPurchaseSliderProductCell::prepareForReuse() {
    ui::CollectionViewCell::prepareForReuse();
    ViewExtensions::roundCorners(*addButton);
}

std::optional<std::string> DefaultPurchaseSliderProductCell::priceText(double price, const std::string& symbol,
                                                                      bool rightToLeft) {
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.2f", price);
    return rightToLeft ? symbol + digits : digits + symbol;
}

void DefaultPurchaseSliderProductCell::setProductData(const Product& product) {
    const auto variants = product.productVariants();
    if (variants.count() == 0) return;
    const auto price = variants[0].productVariantInventoryPrice();
    if (!price) return;
    productNameLabel->setText(product.productName());
    productPriceLabel->setText(priceText(*price, PlatformCurrencySymbol(), Utilities::isRTL()).value_or(""));
    setImage(product);
}

void DefaultPurchaseSliderProductCell::setImage(const Product& product) {
    const auto url = product.imageURLString();
    if (url.empty() || url.find("://") == std::string::npos) return;
    const auto placeholder = Manager::getProductPlaceHolder(false);
    productImageView->setImage(placeholder);
    ImageViewExtensions::LoadOptions options;
    options.showPreloader = true;
    options.placeholderImage = placeholder;
    options.failureImage = Manager::getUnavailableProductImage(false);
    ImageViewExtensions::loadImage(productImageView, url, options);
}

void DefaultPurchaseSliderProductCell::setStateData(DefaultPurchaseSliderCellState state) {
    if (state == DefaultPurchaseSliderCellState::notAdded) {
        addButton->hideCheckMark(false, nullptr);
        ThemeBindings::_setTitle(*addButton, std::string(PurchaseLocalized::SliderCell::addButtonTitle),
                                 ui::controlStateNormal);
    } else {
        addButton->showCheckMark(CheckMarkState::success, false, true, [] {});
    }
    ViewExtensions::roundCorners(*addButton);
}

void DefaultPurchaseSliderProductCell::didTapAddButton() {
    addButton->showLoading(true, false);
    addButton->hideLoading(true, false);
    std::weak_ptr<bool> alive = alive_;
    addButton->showCheckMark(CheckMarkState::success, true, true, [this, alive] {
        if (!alive.lock()) return;
        if (const auto receiver = delegate.lock()) receiver->addProduct(*this);
    });
}

// ---- Slider row -----------------------------------------------------------------------------

DefaultPurchaseSliderCell::DefaultPurchaseSliderCell() {
    setupCollectionView();
    setBackgroundColor(ui::Color::clear());
    contentView()->setBackgroundColor(ui::Color::clear());
    setSelectionStyle(SelectionStyle::none);
}

DefaultPurchaseSliderCell::~DefaultPurchaseSliderCell() {
    if (collectionView) {
        collectionView->setDataSource(nullptr);
        collectionView->setDelegate(nullptr);
    }
}

void DefaultPurchaseSliderCell::setupCollectionView() {
    auto layout = std::make_shared<SliderFlowLayout>();
    layout->setScrollDirection(ui::ScrollDirection::horizontal);
    collectionView = ui::View::make<ui::CollectionView>(bounds(), layout);
    contentView()->addSubview(collectionView);
    collectionView->setDelegate(this);
    collectionView->setDataSource(this);
    collectionView->registerNib(DefaultPurchaseSliderProductCell::reuseIdentifier, "DefaultPurchaseSliderProductCell");
    collectionView->setSemanticContentAttribute(sliderDirection());
    collectionView->setAllowsSelection(false);
    collectionView->setBackgroundColor(ui::Color::clear());
    collectionView->setShowsHorizontalScrollIndicator(false);
    // The strip runs on under the screen's edges; the row must not cut it off.
    setClipsToBounds(false);
    contentView()->setClipsToBounds(false);
}

void DefaultPurchaseSliderCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Float half = sliderScreenWidth() / 2;
    const auto size = contentView()->bounds().size;
    const ui::Rect frame{-half, 0, size.width + 2 * half, size.height};
    if (collectionView->frame() != frame) {
        collectionView->setFrame(frame);
        collectionView->collectionViewLayout()->invalidateLayout();
    }
}

void DefaultPurchaseSliderCell::resetLayout() {
    collectionView->collectionViewLayout()->invalidateLayout();
    auto layout = std::make_shared<SliderFlowLayout>();
    layout->setScrollDirection(ui::ScrollDirection::horizontal);
    collectionView->setCollectionViewLayout(layout);
}

void DefaultPurchaseSliderCell::prepareForReuse() {
    ui::TableViewCell::prepareForReuse();
    collectionView->reloadData();
    collectionView->collectionViewLayout()->invalidateLayout();
    collectionView->layoutIfNeeded();
    delegate.reset();
}

void DefaultPurchaseSliderCell::setProducts(std::optional<db::Results<DefaultCheckoutProduct>> list) {
    products = std::move(list);
    token_ = {};
    shownCount_ = products ? static_cast<long>(products->count()) : 0;
    collectionView->reloadData();
    if (!products) return;
    std::weak_ptr<ui::View> weak = weak_from_this();
    token_ = products->observe([this, weak](const db::Results<DefaultCheckoutProduct>&, const db::CollectionChange& change) {
        if (!weak.lock() || change.initial) return;
        applyChange(change);
    });
}

void DefaultPurchaseSliderCell::applyChange(const db::CollectionChange& change) {
    const long now = products ? static_cast<long>(products->count()) : 0;
    if (change.deletions.empty() && change.insertions.empty()) {
        if (!change.modifications.empty()) collectionView->reloadData();
        return;
    }
    const auto paths = [](const std::vector<std::size_t>& rows) {
        std::vector<ui::IndexPath> list;
        for (const auto row : rows) list.push_back(ui::IndexPath::forItem(static_cast<long>(row), 0));
        return list;
    };
    // Counts that do not add up (a change missed while the strip was detached) redraw instead.
    if (shownCount_ - static_cast<long>(change.deletions.size()) + static_cast<long>(change.insertions.size()) != now) {
        shownCount_ = now;
        collectionView->reloadData();
        return;
    }
    shownCount_ = now;
    collectionView->performBatchUpdates(
        [&] {
            if (!change.deletions.empty()) collectionView->deleteItems(paths(change.deletions));
            if (!change.insertions.empty()) collectionView->insertItems(paths(change.insertions));
        },
        [this, now](bool) {
            if (now == 0) resetLayout();
        });
}

long DefaultPurchaseSliderCell::numberOfItemsInSection(ui::CollectionView&, long) {
    return products ? static_cast<long>(products->count()) : 0;
}

std::shared_ptr<ui::CollectionViewCell> DefaultPurchaseSliderCell::cellForItemAt(ui::CollectionView& view,
                                                                               const ui::IndexPath& indexPath) {
    if (!products) return std::make_shared<ui::CollectionViewCell>();
    auto cell = view.dequeueReusableCell(DefaultPurchaseSliderProductCell::reuseIdentifier, indexPath);
    auto tile = std::dynamic_pointer_cast<DefaultPurchaseSliderProductCell>(cell);
    if (!tile) return std::make_shared<ui::CollectionViewCell>();
    tile->setSemanticContentAttribute(sliderDirection());
    tile->delegate = std::dynamic_pointer_cast<DefaultPurchaseSliderCell>(shared_from_this());
    const auto item = static_cast<std::size_t>(indexPath.item);
    if (indexPath.item < 0 || item >= products->count()) return tile;
    const auto suggestion = (*products)[item];
    const auto product = Manager::DBGetProductByID(suggestion.productID());
    const auto slider = suggestion.sliderObject();
    if (!product || !slider) return tile;
    tile->setProductData(*product);
    tile->setStateData(sliderCellStateFromRaw(slider->stateRaw()));
    return tile;
}

std::optional<ui::EdgeInsets> DefaultPurchaseSliderCell::insetForSectionAt(ui::CollectionView&, ui::CollectionViewLayout&,
                                                                           long) {
    const ui::Float side = standartInset + sliderScreenWidth() * 0.5;
    return ui::EdgeInsets{standartInset, side, standartInset, side};
}

std::optional<ui::Float> DefaultPurchaseSliderCell::minimumLineSpacingForSectionAt(ui::CollectionView&,
                                                                                   ui::CollectionViewLayout&, long) {
    return 19;
}

std::optional<ui::Size> DefaultPurchaseSliderCell::sizeForItemAt(ui::CollectionView& view, ui::CollectionViewLayout& layout,
                                                                 const ui::IndexPath& indexPath) {
    const auto insets = insetForSectionAt(view, layout, indexPath.section).value_or(ui::EdgeInsets{});
    const auto bounds = view.bounds().size;
    const ui::Float width = bounds.width - insets.left - insets.right;
    const ui::Float height = bounds.height - insets.top - insets.bottom;
    const ui::Float itemWidth = width - width * (1 - std::min<ui::Float>(standartItemSizeRatio, 1));
    return ui::Size{std::max<ui::Float>(0, itemWidth), std::max<ui::Float>(0, height)};
}

void DefaultPurchaseSliderCell::addProduct(DefaultPurchaseSliderProductCell& from) {
    const auto indexPath = collectionView->indexPathForCell(from);
    if (!indexPath || !products) return;
    const auto item = static_cast<std::size_t>(indexPath->item);
    if (indexPath->item < 0 || item >= products->count()) return;
    const auto product = (*products)[item];
    const auto receiver = delegate.lock();
    if (!receiver) return;
    receiver->add(product);
    receiver->didTapAddProduct(product.productID(), product.orderedCount());
}

}  // namespace kartova
