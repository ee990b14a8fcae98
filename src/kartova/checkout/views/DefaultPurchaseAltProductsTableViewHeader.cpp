#include "kartova/checkout/views/DefaultPurchaseAltProductsTableViewHeader.hpp"

#include "kartova/address/MaterialDesignTextField.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/checkout/DefaultAlternativeProductsCustomLayer.hpp"
#include "kartova/checkout/DefaultPurchaseCustomizationLayer.hpp"
#include "kartova/checkout/views/PurchaseAltProductsViewController.hpp"
#include "kartova/config/ManagerCore.hpp"
#include "kartova/config/ManagerPlatform.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/shelfparts/tile/KovaPriceView.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/CustomizationLayerProtocol.hpp"
#include "kartova/elements/extensions/DateExtensions.hpp"
#include "kartova/elements/extensions/ImageExtensions.hpp"
#include "kartova/elements/extensions/StringExtensions.hpp"
#include "kartova/elements/extensions/ViewDecorations.hpp"
#include "kartova/elements/widgets/PromosLabel.hpp"
#include "kartova/keys/TextKeysCheckout.hpp"
#include "kartova/keys/TextKeysShared.hpp"
#include "kartova/keys/ThemeKeysCheckout.hpp"
#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/keys/ThemeKeysSignIn.hpp"
#include "kartova/keys/ThemeKeysWalkThrough.hpp"
#include "kartova/productinfo/MetadataManager.hpp"
#include "kartova/resources/ElementCustomization.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/user/UserRelatedInfo.hpp"
#include "kartova/util/Utilities.hpp"
#include "render/ImageContext.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/text/FirstResponder.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/Outlets.hpp"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>

namespace kartova {

namespace {

// The page's margin: the total and the steppers keep off the screen's edge as the rows below do.
constexpr ui::Float altHeaderInset = 16;
constexpr ui::Float altHeaderImageSide = 64;
constexpr ui::Float altHeaderTotalWidth = 90;
constexpr ui::Float altHeaderStepperSide = 32;

std::string altHeaderMoney(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

std::optional<Product> altHeaderCatalogueProduct(const std::optional<DefaultCheckoutProduct>& product) {
    if (!product || product->isInvalidated()) return std::nullopt;
    return Manager::DBGetProductByID(product->productID());
}

std::optional<std::string> altHeaderAverageWeight(const Product& product) {
    auto weight = product.averageWeightString();
    if (weight && weight->empty()) return std::nullopt;
    return weight;
}

const char* altHeaderUnitKey(std::int64_t measure) {
    switch (measure) {
        case 0: return keys::text::General::Measurements::unit;
        case 1: return keys::text::General::Measurements::kgShorty;
        case 2: return keys::text::General::Measurements::literShortly;
        case 3: return keys::text::General::Measurements::lbsShortly;
        default: return "";
    }
}

std::shared_ptr<const ui::Image> altHeaderFaded(const ui::Image& image) {
    render::ImageContext context(image.size(), false, image.scale());
    if (!context.isValid()) return nullptr;
    context.drawImage(image, ui::Point{0, 0}, 0.8);
    return context.image();
}

// The card reads from the leading side, its total on the trailing one, in either direction.
ui::TextAlignment altHeaderLeading() { return Utilities::isRTL() ? ui::TextAlignment::right : ui::TextAlignment::left; }
ui::TextAlignment altHeaderTrailing() { return Utilities::isRTL() ? ui::TextAlignment::left : ui::TextAlignment::right; }

std::shared_ptr<DefaultAlternativeProductsCustomLayer> altHeaderLayer() {
    const auto root = CustomizationLayer::current();
    const auto purchase =
        root ? std::dynamic_pointer_cast<DefaultPurchaseCustomizationLayer>(root->purchaseCustomizationLayer()) : nullptr;
    return purchase ? purchase->alternativeProductLayer : nullptr;
}

}  // namespace

DefaultPurchaseAltProductsTableViewHeader::DefaultPurchaseAltProductsTableViewHeader()
    : containerView(ui::View::make<ui::View>()),
      containerImageView(ui::View::make<ui::View>()),
      productImageView(ui::View::make<ui::ImageView>()),
      productNameLabel(ui::View::make<ui::Label>()),
      productPriceLabel(ui::View::make<ui::Label>()),
      productCountLabel(ui::View::make<ui::Label>()),
      totalPriceLabel(ui::View::make<ui::Label>()),
      promosLabel(ui::View::make<PromosLabel>()),
      containerPlusButton(ui::View::make<ui::View>()),
      containerMinusButton(ui::View::make<ui::View>()),
      plusButtonImageView(ui::View::make<ui::ImageView>()),
      minusButtonImageView(ui::View::make<ui::ImageView>()),
      digitalTicketImageView(ui::View::make<ui::ImageView>()),
      commentTextField(MaterialDesignTextField::make()),
      productQtyLabelOnImage(ui::View::make<ui::Label>()),
      productWeightLabelOnImage(ui::View::make<ui::Label>()),
      customLayer(altHeaderLayer()) {
    addSubview(containerView);
    containerView->addSubview(containerImageView);
    containerImageView->addSubview(productImageView);
    containerImageView->addSubview(productQtyLabelOnImage);
    containerImageView->addSubview(productWeightLabelOnImage);
    containerImageView->addSubview(digitalTicketImageView);
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             productNameLabel, productPriceLabel, productCountLabel, totalPriceLabel, promosLabel, containerMinusButton,
             containerPlusButton, commentTextField}) {
        containerView->addSubview(view);
    }
    containerMinusButton->addSubview(minusButtonImageView);
    containerPlusButton->addSubview(plusButtonImageView);
    KARTOVA_OUTLET(productNameLabel);
    KARTOVA_OUTLET(productPriceLabel);
    KARTOVA_OUTLET(productCountLabel);
    KARTOVA_OUTLET(totalPriceLabel);
    KARTOVA_OUTLET(plusButtonImageView);
    KARTOVA_OUTLET(minusButtonImageView);
    KARTOVA_OUTLET(digitalTicketImageView);
    KARTOVA_OUTLET(commentTextField);
    KARTOVA_OUTLET(productQtyLabelOnImage);
    KARTOVA_OUTLET(productWeightLabelOnImage);
    KARTOVA_OUTLET(productImageView);
}

DefaultPurchaseAltProductsTableViewHeader::~DefaultPurchaseAltProductsTableViewHeader() {
    if (pendingUnpause_) pendingUnpause_(true);
    commentTextField->setDelegate(nullptr);
}

std::shared_ptr<DefaultPurchaseAltProductsTableViewHeader> DefaultPurchaseAltProductsTableViewHeader::initFromNib() {
    auto header = ui::View::make<DefaultPurchaseAltProductsTableViewHeader>();
    header->awakeFromNib();
    return header;
}

void DefaultPurchaseAltProductsTableViewHeader::awakeFromNib() {
    ui::View::awakeFromNib();
    setupUI();
}

void DefaultPurchaseAltProductsTableViewHeader::setupUI() {
    setBackgroundColor(ui::Color::clear());
    containerView->setBackgroundColor(ui::Color::white());
    ViewExtensions::setCardView(*containerView, 0, 2, {0.5, 1}, 0.35f, ui::Color::black());
    initProductNameLabel();
    initProductPriceLabel();
    initProductCountLabel();
    initTotalPriceLabel();
    promosLabel->defaultSetup(altHeaderLeading());
    // Amounts in a promotion are written with the currency before them, as the checkout writes
    // the prices beside it.
    promosLabel->promotionWording = [](const std::string& description) {
        return KovaPriceView::pricedText(description, CurrencySymbolType::before);
    };
    ElementCustomization::setCustomization(*promosLabel, keys::theme::ProductInfoView::promotionCellLabel);
    promosLabel->setHidden(true);
    for (const auto& area : {containerMinusButton, containerPlusButton}) {
        auto tap = std::make_shared<ui::TapGestureRecognizer>([this](ui::GestureRecognizer& gesture) { animateButtonTap(gesture); });
        area->addGestureRecognizer(tap);
        area->setUserInteractionEnabled(true);
    }
    configureMinusButton();
    configurePlusButton();
    initWeightLabel();
    initDigitalTicketImageView();
    setupCommentTextField();
    setupProductQtyLabelOnImage();
    productImageView->setContentMode(ui::ContentMode::scaleAspectFit);
    productImageView->setBackgroundColor(ui::Color::clear());
    ui::setAccessibilityIdentifiers(*this);
}

void DefaultPurchaseAltProductsTableViewHeader::initProductNameLabel() {
    using Keys = PurchaseTheme::ProductCell;
    productNameLabel->setTextAlignment(altHeaderLeading());
    ThemeBindings::set_font(*productNameLabel, Keys::productNameLabelTextFont);
    ThemeBindings::set_textColor(*productNameLabel, Keys::productNameLabelTextColor);
    productNameLabel->setNumberOfLines(2);
    productNameLabel->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
    productNameLabel->setBackgroundColor(ui::Color::clear());
    productNameLabel->setUserInteractionEnabled(true);
    productNameLabel->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([this](ui::GestureRecognizer&) { tapHandler(); }));
}

void DefaultPurchaseAltProductsTableViewHeader::initProductPriceLabel() {
    using Keys = PurchaseTheme::ProductCell;
    productPriceLabel->setTextAlignment(altHeaderLeading());
    ThemeBindings::set_font(*productPriceLabel, Keys::priceForItemLabelTextFont);
    ThemeBindings::set_textColor(*productPriceLabel, Keys::priceForItemLabelTextColor);
    productPriceLabel->setNumberOfLines(2);
    productPriceLabel->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
    productPriceLabel->setBackgroundColor(ui::Color::clear());
    productPriceLabel->setUserInteractionEnabled(true);
    productPriceLabel->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([this](ui::GestureRecognizer&) { tapHandler(); }));
}

void DefaultPurchaseAltProductsTableViewHeader::initProductCountLabel() {
    using Keys = PurchaseTheme::ProductCell;
    productCountLabel->setTextAlignment(altHeaderLeading());
    ThemeBindings::set_font(*productCountLabel, Keys::numberItemsLabelTextFont);
    ThemeBindings::set_textColor(*productCountLabel, Keys::numberItemsLabelTextColor);
    productCountLabel->setHidden(true);
    productCountLabel->setUserInteractionEnabled(true);
    productCountLabel->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([this](ui::GestureRecognizer&) { tapHandler(); }));
}

void DefaultPurchaseAltProductsTableViewHeader::initTotalPriceLabel() {
    using Keys = PurchaseTheme::ProductCell;
    totalPriceLabel->setTextAlignment(altHeaderTrailing());
    ThemeBindings::set_font(*totalPriceLabel, Keys::totalPriceTextFont);
    ThemeBindings::set_textColor(*totalPriceLabel, Keys::totalPriceTextColor);
    totalPriceLabel->setClipsToBounds(false);
    totalPriceLabel->setAdjustsFontSizeToFitWidth(true);
    totalPriceLabel->setUserInteractionEnabled(true);
    totalPriceLabel->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([this](ui::GestureRecognizer&) { tapHandler(); }));
}

void DefaultPurchaseAltProductsTableViewHeader::initWeightLabel() {
    using Keys = PurchaseTheme::ProductCell;
    auto& label = *productWeightLabelOnImage;
    label.setTextAlignment(ui::TextAlignment::center);
    ThemeBindings::set_font(label, Keys::averageWeightLabelTextFont);
    ThemeBindings::set_textColor(label, Keys::averageWeightLabelTextColor);
    label.setHidden(true);
    label.setText("");
    label.setBackgroundColor(ui::Color::clear());
    label.setUserInteractionEnabled(false);
    label.setAdjustsFontSizeToFitWidth(true);
    configShadow(label);
}

void DefaultPurchaseAltProductsTableViewHeader::setupProductQtyLabelOnImage() {
    auto& label = *productQtyLabelOnImage;
    label.setTextAlignment(ui::TextAlignment::center);
    ThemeBindings::set_font(label, PurchaseTheme::ProductCell::productCountLabelTextFont);
    ThemeBindings::set_textColor(label, keys::theme::ShelfView::productCountLabelTextColor);
    label.setUserInteractionEnabled(false);
    configShadow(label);
}

void DefaultPurchaseAltProductsTableViewHeader::configShadow(ui::Label& label) {
    label.layer().setShadowOpacity(1.0f);
    label.layer().setShadowOffset({0.5, 0.5});
    label.layer().setShadowColor(ui::Color::black());
    label.layer().setShouldRasterize(true);
}

void DefaultPurchaseAltProductsTableViewHeader::configureMinusButton() {
    using Keys = PurchaseTheme::AlternativeProducts;
    minusButtonImageView->setContentMode(ui::ContentMode::scaleAspectFit);
    ThemeBindings::set_image(*minusButtonImageView, std::string(Keys::minusButtonImage));
    ThemeBindings::setS_tintColor(*minusButtonImageView, std::string(Keys::minusButtonImageColor));
}

void DefaultPurchaseAltProductsTableViewHeader::configurePlusButton() {
    using Keys = PurchaseTheme::AlternativeProducts;
    plusButtonImageView->setContentMode(ui::ContentMode::scaleAspectFit);
    ThemeBindings::set_image(*plusButtonImageView, std::string(Keys::plusButtonImage));
    ThemeBindings::setS_tintColor(*plusButtonImageView, std::string(Keys::plusButtonImageColor));
}

void DefaultPurchaseAltProductsTableViewHeader::initDigitalTicketImageView() {
    digitalTicketImageView->setBackgroundColor(ui::Color::clear());
    ThemeBindings::set_image(*digitalTicketImageView, std::string(PurchaseTheme::digitalTicketImage));
    digitalTicketImageView->setTintColor(ui::Color::black());
    digitalTicketImageView->setAlpha(0);
}

void DefaultPurchaseAltProductsTableViewHeader::setupCommentTextField() {
    using Keys = PurchaseTheme::AlternativeProducts;
    auto& field = *commentTextField;
    field.setBackgroundColor(ui::Color::clear());
    field.setKeyboardType(ui::KeyboardType::defaultType);
    field.setKeyboardAppearance(ui::KeyboardAppearance::defaultAppearance);
    field.setTextAlignment(altHeaderLeading());
    field.setReturnKeyType(ui::ReturnKeyType::done);
    field.setDelegate(this);
    field.setClearButtonMode(ui::TextFieldViewMode::always);
    ThemeBindings::set_tintColor(field.clearButton(), std::string(Keys::clearButtonColor));
    ThemeBindings::set_textColor(field, std::string(Keys::commentTextFieldTextColor));
    ThemeBindings::set_font(field, std::string(Keys::commentTextFieldTextFont));
    ThemeBindings::set_tintColor(field, std::string(keys::theme::WalkThrough::textCursorColor));
    ThemeBindings::set_borderActiveColor(field, std::string(keys::theme::LoginPhone::numberTextFieldActiveBorderColor));
    ThemeBindings::set_borderInactiveColor(field, std::string(keys::theme::LoginPhone::numberTextFieldBorderColor));
    ThemeBindings::set_placeholderFont(field, std::string(Keys::commentTextFieldPlaceholderTextFont));
    ThemeBindings::set_placeholderColor(field, std::string(Keys::commentTextFieldPlaceholderTextColor));
    ThemeBindings::set_placeholder(field, std::string(PurchaseLocalized::ProductCell::commentPlaceholder));
    field.controller->floatingPlaceholderNormalColor.reset();
    field.controller->floatingPlaceholderActiveColor.reset();
    field.controller->isFloatingPlaceholderEnabled = false;
}

void DefaultPurchaseAltProductsTableViewHeader::layoutSubviews() {
    ui::View::layoutSubviews();
    const auto size = bounds().size;
    const bool rtl = Utilities::isRTL();
    // The card fills the header, so the replace icon's place (in the header's space) is the
    // card's own.
    containerView->setFrame({0, 0, size.width, size.height});
    const ui::Float width = size.width;
    const auto mirrored = [&](ui::Float x, ui::Float w) { return rtl ? width - x - w : x; };
    const ui::Float inset = altHeaderInset;
    containerImageView->setFrame({mirrored(inset, altHeaderImageSide), inset, altHeaderImageSide, altHeaderImageSide});
    productImageView->setFrame(containerImageView->bounds());
    productWeightLabelOnImage->setFrame({0, 2, altHeaderImageSide, 16});
    productQtyLabelOnImage->setFrame({0, altHeaderImageSide - 22, altHeaderImageSide, 20});
    digitalTicketImageView->setFrame({rtl ? 0 : altHeaderImageSide - 18, 0, 18, 18});
    const ui::Float textX = inset + altHeaderImageSide + 10;
    const ui::Float textWidth = std::max<ui::Float>(0, width - textX - altHeaderTotalWidth - 2 * inset);
    productNameLabel->setFrame({mirrored(textX, textWidth), inset, textWidth, 38});
    productPriceLabel->setFrame({mirrored(textX, textWidth), inset + 38, textWidth, 30});
    productCountLabel->setFrame({mirrored(textX, textWidth), inset + 38, textWidth, 0});
    const ui::Float totalX = width - inset - altHeaderTotalWidth;
    totalPriceLabel->setFrame({mirrored(totalX, altHeaderTotalWidth), inset, altHeaderTotalWidth, 26});
    // Minus then plus in reading order, under the total.
    const ui::Float stepY = inset + 32;
    const ui::Float plusX = width - inset - altHeaderStepperSide;
    const ui::Float minusX = plusX - 12 - altHeaderStepperSide;
    containerPlusButton->setFrame({mirrored(plusX, altHeaderStepperSide), stepY, altHeaderStepperSide, altHeaderStepperSide});
    containerMinusButton->setFrame({mirrored(minusX, altHeaderStepperSide), stepY, altHeaderStepperSide, altHeaderStepperSide});
    for (const auto& icon : {plusButtonImageView, minusButtonImageView}) icon->setFrame({7, 7, altHeaderStepperSide - 14, altHeaderStepperSide - 14});
    const ui::Float fieldY = inset + altHeaderImageSide + 4;
    const ui::Float iconHalf = size.height / 3.5 / 2;
    const ui::Float fieldHeight = std::clamp<ui::Float>(size.height - iconHalf - 4 - fieldY, 0, 34);
    promosLabel->setFrame({mirrored(textX, width - textX - inset), inset + 70 - 18, width - textX - inset, 0});
    if (!promosLabel->isHidden()) {
        // The promotions take the line under the price; the comment follows the picture.
        productPriceLabel->setFrame({mirrored(textX, textWidth), inset + 38, textWidth, 18});
        promosLabel->setFrame({mirrored(textX, width - textX - inset), inset + 56, width - textX - inset, 18});
    }
    commentTextField->setFrame({inset, fieldY, width - 2 * inset, fieldHeight});
    updateCornerRadiusForMinusPlusButtons();
    updatePlusMinusColor();
}

void DefaultPurchaseAltProductsTableViewHeader::updateCornerRadiusForMinusPlusButtons() {
    for (const auto& area : {containerMinusButton, containerPlusButton}) {
        area->layer().setCornerRadius(area->bounds().size.width / 2);
        area->layer().setBorderWidth(1);
        area->layer().setBorderColor(ResourceManager::shared().UIColorBy(PurchaseTheme::AlternativeProducts::plusButtonImageColor));
    }
}

void DefaultPurchaseAltProductsTableViewHeader::setData(const DefaultCheckoutProduct& shown, std::optional<std::int64_t> maxQty,
                                                        std::int64_t qty) {
    initReplaceProduct();
    product = shown;
    productQty = qty;
    productMaxQty = maxQty;
    productNameLabel->setText(shown.name());
    setPriceLabel();
    setTotalPriceLabel();
    setWeightLabel();
    updateImage();
    updateProductCount();
    getAlternativeProductPromotions();
    setDigitalTicketImage(shown.productID());
    if (const auto info = Manager::getUserRelatedInfo(shown.productID())) {
        if (const auto comment = info->comment()) commentTextField->setText(comment->text());
    }
    setNeedsLayout();
}

void DefaultPurchaseAltProductsTableViewHeader::initReplaceProduct() {
    const auto size = bounds().size;
    const ui::Float side = size.height / 3.5;
    if (!replaceImageView) {
        replaceImageView = ui::View::make<ui::ImageView>();
        replaceImageView->setContentMode(ui::ContentMode::scaleAspectFit);
        replaceImageView->setBackgroundColor(ui::Color::clear());
        ThemeBindings::set_image(*replaceImageView, std::string(PurchaseTheme::ProductCell::replaceImage));
        replaceImageView->setTintColor(ui::Color::black().withAlpha(0.5));
        containerView->addSubview(replaceImageView);
        KARTOVA_OUTLET(replaceImageView);
    }
    replaceImageView->setHidden(false);
    replaceImageView->setFrame({(size.width - side) / 2, size.height - side / 2, side, side});
}

void DefaultPurchaseAltProductsTableViewHeader::showReplaceImageView() {
    if (!replaceImageView) return;
    std::weak_ptr<ui::ImageView> icon = replaceImageView;
    ui::View::animate(0.15, 0, ui::animationBeginFromCurrentState | ui::animationCurveEaseOut, [icon] {
        if (const auto view = icon.lock()) view->setAlpha(1);
    });
}

void DefaultPurchaseAltProductsTableViewHeader::hideReplaceImageView() {
    if (!replaceImageView) return;
    std::weak_ptr<ui::ImageView> icon = replaceImageView;
    ui::View::animate(0.15, 0, ui::animationBeginFromCurrentState | ui::animationCurveEaseOut, [icon] {
        if (const auto view = icon.lock()) view->setAlpha(0);
    });
}

void DefaultPurchaseAltProductsTableViewHeader::setPriceLabel() {
    const auto catalogue = altHeaderCatalogueProduct(product);
    if (!catalogue) return;
    const double unit = product->unitPrice();
    if (unit <= 0) {
        ThemeBindings::_setText(*productPriceLabel, "", {});
        return;
    }
    const std::string price = PlatformCurrencySymbol() + altHeaderMoney(unit);
    const std::string unitKey = altHeaderUnitKey(catalogue->productMeasure());
    using Words = keys::text::General;
    if (const auto weight = altHeaderAverageWeight(*catalogue)) {
        const auto raw = catalogue->productMeasure();
        const auto measure = productMeasureTypeFromRaw(raw).value_or(ProductMeasureType::item);
        ThemeBindings::_setText(*productPriceLabel, price + " %@%@ | %@-" + *weight + " " + text(measure) + " %@%@",
                                {Words::Prepositions::to, unitKey, Words::Prepositions::As, Words::Prepositions::to,
                                 Words::Measurements::unit});
    } else {
        ThemeBindings::_setText(*productPriceLabel, price + " %@%@", {Words::Prepositions::to, unitKey});
    }
}

void DefaultPurchaseAltProductsTableViewHeader::setTotalPriceLabel() {
    const auto catalogue = altHeaderCatalogueProduct(product);
    if (!catalogue) return;
    const double total = product->unitPrice() * static_cast<double>(productQty) * catalogue->productSaleStep();
    if (total <= 0) {
        totalPriceLabel->setText("");
        return;
    }
    double shown = total;
    if (const auto weight = altHeaderAverageWeight(*catalogue)) {
        char* end = nullptr;
        const double value = std::strtod(weight->c_str(), &end);
        if (end != weight->c_str() && *end == '\0') shown = total * value;
    }
    totalPriceLabel->setText(PlatformCurrencySymbol() + altHeaderMoney(shown));
}

void DefaultPurchaseAltProductsTableViewHeader::setWeightLabel() {
    const auto catalogue = altHeaderCatalogueProduct(product);
    if (!catalogue) return;
    if (catalogue->productMeasure() == static_cast<std::int64_t>(ProductMeasureType::gram) &&
        !catalogue->averageWeightString()) {
        ThemeBindings::set_text(*productWeightLabelOnImage, std::string(keys::text::General::Measurements::kgShorty));
        productWeightLabelOnImage->setHidden(false);
        return;
    }
    ThemeBindings::set_text(*productWeightLabelOnImage, std::nullopt);
    productWeightLabelOnImage->setText("");
    productWeightLabelOnImage->setHidden(true);
}

void DefaultPurchaseAltProductsTableViewHeader::updateProductCount() {
    auto& resources = ResourceManager::shared();
    using Texts = PurchaseLocalized::ProductCell;
    std::string count;
    if (productQty == 1) {
        count = "1" + resources.LocalizedStringBy(Texts::productsCountSingle);
    } else if (productQty == 0) {
        count = resources.LocalizedStringBy(Texts::productsCount0);
    } else {
        count = std::to_string(productQty) + resources.LocalizedStringBy(Texts::productsCountPlural);
    }
    productCountLabel->setText(count);
    productCountLabel->setHidden(true);
    const auto catalogue = altHeaderCatalogueProduct(product);
    productQtyLabelOnImage->setText(catalogue ? DateExtensions::removeZerosFromSuffix(static_cast<double>(productQty) *
                                                                                      catalogue->productSaleStep())
                                              : std::to_string(productQty));
}

void DefaultPurchaseAltProductsTableViewHeader::updateImage() {
    if (!product || product->isInvalidated()) return;
    const auto url = product->imageURL();
    if (url.empty()) return;
    productImageView->setImage(nullptr);
    ImageViewExtensions::LoadOptions options;
    options.showPreloader = true;
    options.placeholderImage = Manager::getProductPlaceHolder(false);
    options.failureImage = Manager::getUnavailableProductImage(false);
    const bool problematic = product->isProblematic();
    std::weak_ptr<ui::ImageView> weakImage = productImageView;
    ImageViewExtensions::loadImage(productImageView, url, options, [weakImage, problematic] {
        const auto image = weakImage.lock();
        if (!image || !problematic) return;
        const auto shown = image->image();
        if (!shown) return;
        const auto grey = ImageExtensions::grayscaleImage(*shown);
        image->setImage(grey ? altHeaderFaded(*grey) : nullptr);
    });
}

void DefaultPurchaseAltProductsTableViewHeader::getAlternativeProductPromotions() {
    const auto catalogue = altHeaderCatalogueProduct(product);
    const auto found = catalogue ? catalogue->getProductPromotions() : std::nullopt;
    if (!found || found->size() == 0) {
        promotions.clear();
        promosLabel->setHidden(true);
        return;
    }
    promotions.clear();
    for (const auto& promotion : *found) promotions.push_back(promotion);
    promosLabel->setHidden(false);
    promosLabel->initPromos(promotions);
    promosLabel->pauseLabel();
    if (pendingUnpause_) pendingUnpause_(true);
    // The strip starts moving once the shopper has had a moment to read it.
    std::weak_ptr<PromosLabel> strip = promosLabel;
    pendingUnpause_ = Utilities::delay(3.0, [strip] {
        if (const auto label = strip.lock()) label->unpauseLabel();
    });
}

void DefaultPurchaseAltProductsTableViewHeader::setDigitalTicketImage(const std::string& productId) {
    const auto catalogue = Manager::DBGetProductByID(productId);
    if (catalogue && MetadataManager::isDigitalTicket(*catalogue)) {
        digitalTicketImageView->setAlpha(1);
        containerView->layer().setBorderWidth(2);
        containerView->layer().setBorderColor(
            ResourceManager::shared().UIColorBy(PurchaseTheme::ProductCell::digitalTicketBorderColor));
        return;
    }
    digitalTicketImageView->setAlpha(0);
    containerView->layer().setBorderWidth(0);
    containerView->layer().setBorderColor(ui::Color::clear());
}

void DefaultPurchaseAltProductsTableViewHeader::tapHandler() {
    if (const auto layer = altHeaderLayer()) layer->close();
}

void DefaultPurchaseAltProductsTableViewHeader::animateButtonTap(ui::GestureRecognizer& gesture) {
    auto* view = gesture.view();
    const auto layer = customLayer;
    const auto screen = layer ? layer->controll.lock() : nullptr;
    const auto refresh = [this] {
        updateProductCount();
        if (product && !product->isInvalidated()) productNameLabel->setText(product->name());
        setPriceLabel();
        setTotalPriceLabel();
        setWeightLabel();
    };
    if (view == containerPlusButton.get()) {
        Manager::simulateTapAnimation(*containerPlusButton);
        if (!productMaxQty || productQty < *productMaxQty) {
            ++productQty;
            if (layer) layer->reloadVisibleViews(productQty);
        }
        refresh();
        if (product && !product->isInvalidated()) {
            const auto id = product->productID();
            if (const auto events = KovaEventManager::current()) events->purchaseAddProduct(Json{{"product_id", id}});
            if (screen) screen->reportAddFromCartEvent(id, CartEvent::Location::checkout, CartEvent::Gesture::tapPlus);
        }
    } else if (view == containerMinusButton.get()) {
        Manager::simulateTapAnimation(*containerMinusButton);
        if (productQty <= 1) {
            if (layer) layer->enterDeleteMode();
        } else {
            --productQty;
            if (layer) layer->reloadVisibleViews(productQty);
            refresh();
            if (product && !product->isInvalidated()) {
                const auto id = product->productID();
                if (const auto events = KovaEventManager::current()) events->purchaseRemoveProduct(Json{{"product_id", id}});
                if (screen) screen->reportRemoveFromCartEvent(id, CartEvent::Location::checkoutReplace, CartEvent::Gesture::tapMinus);
            }
        }
    }
    updatePlusMinusColor();
}

void DefaultPurchaseAltProductsTableViewHeader::updatePlusMinusColor() {
    if (!productMaxQty) return;
    using Keys = PurchaseTheme::AlternativeProducts;
    ThemeBindings::setS_tintColor(*minusButtonImageView, std::string(Keys::minusButtonImageColor));
    if (productQty < *productMaxQty) {
        ThemeBindings::setS_tintColor(*plusButtonImageView, std::string(Keys::plusButtonImageColor));
    } else {
        ThemeBindings::setS_tintColor(*plusButtonImageView, std::nullopt);
        plusButtonImageView->setTintColor(ResourceManager::shared().UIColorBy(Keys::plusButtonImageColor).withAlpha(0.5));
    }
}

void DefaultPurchaseAltProductsTableViewHeader::textFieldDidBeginEditing(ui::TextField&) { commentHasChanged = true; }

bool DefaultPurchaseAltProductsTableViewHeader::textFieldShouldReturn(ui::TextField&) {
    ui::endEditing(*this, true);
    return true;
}

void DefaultPurchaseAltProductsTableViewHeader::textFieldDidEndEditing(ui::TextField& field, ui::TextFieldDidEndEditingReason) {
    if (!product || product->isInvalidated()) return;
    const auto& typed = field.text();
    if (typed.empty()) return;
    if (StringExtensions::hasText(typed)) {
        Manager::setComment(typed, product->productID(), true);
        return;
    }
    Manager::deleteComment(product->productID());
    commentHasChanged = true;
}

bool DefaultPurchaseAltProductsTableViewHeader::textFieldShouldClear(ui::TextField& field) {
    if (!field.isEditing() && product && !product->isInvalidated()) {
        Manager::deleteComment(product->productID());
        commentHasChanged = true;
    }
    return true;
}

}  // namespace kartova
