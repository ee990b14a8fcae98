#include "kartova/checkout/views/CheckoutProductCell.hpp"

#include "kartova/checkout/DefaultCheckoutPriceObject.hpp"
#include "kartova/checkout/DefaultCheckoutProduct.hpp"
#include "kartova/resources/ElementCustomization.hpp"
#include "kartova/config/ManagerPlatform.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/elements/base/CheckMarkView.hpp"
#include "kartova/elements/extensions/ImageExtensions.hpp"
#include "kartova/elements/extensions/ViewDecorations.hpp"
#include "kartova/shelfparts/tile/KovaPriceView.hpp"
#include "kartova/util/ViewExtensions.hpp"
#include "kartova/elements/widgets/LoadingButton.hpp"
#include "kartova/elements/widgets/PromosLabel.hpp"
#include "kartova/keys/TextKeysCheckout.hpp"
#include "kartova/keys/TextKeysShared.hpp"
#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/productinfo/MetadataManager.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/storage/catalog/Promotion.hpp"
#include "kartova/user/UserRelatedInfo.hpp"
#include "objectdb/Database.hpp"
#include "objectdb/Results.hpp"
#include "render/ImageContext.hpp"
#include "ui/controls/ImageView.hpp"
#include "kartova/keys/ThemeKeysCheckout.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/Outlets.hpp"

#include <optional>

namespace kartova {


namespace {

constexpr ui::Float kRowCardTop = 4;
constexpr ui::Float kRowImageSide = 64;
constexpr ui::Float kRowTotalWidth = 84;

bool checkoutRowIsDigitalTicket(const Product& product) {
    return !product.isNull() && product.isManaged() && MetadataManager::isDigitalTicket(product);
}

bool checkoutRowHasComment(const std::string& productId) {
    const auto info = Manager::getUserRelatedInfo(productId);
    return info && info->comment().has_value();
}

ui::Color checkoutRowThemeColor(std::string_view keyPath) { return ResourceManager::shared().UIColorBy(keyPath); }

std::shared_ptr<const ui::Image> checkoutRowFaded(const ui::Image& image) {
    render::ImageContext context(image.size(), false, image.scale());
    if (!context.isValid()) return nullptr;
    context.drawImage(image, ui::Point{0, 0}, 0.8);
    return context.image();
}

}  // namespace

ui::Color CheckoutProductCell::homeDeliveryOnlyColor() { return ui::Color::rgb255(255, 59, 48); }

CheckoutProductCell::CheckoutProductCell()
    : mainView(ui::View::make<ui::View>()),
      productImageView(ui::View::make<ui::ImageView>()),
      productNameLabel(ui::View::make<ui::Label>()),
      productPriceLabel(ui::View::make<ui::Label>()),
      productTotalPriceLabel(ui::View::make<ui::Label>()),
      productSubLabelOnImage(ui::View::make<ui::Label>()),
      productQtyLabelOnImage(ui::View::make<ui::Label>()),
      digitalTicketImageView(ui::View::make<ui::ImageView>()),
      promosLabel(ui::View::make<PromosLabel>()),
      commentLabel(ui::View::make<CommentsLabel>()),
      extraInformationLabel(ui::View::make<ui::Label>()),
      promoView(ui::View::make<ui::View>()),
      promoLabel(ui::View::make<ui::Label>()),
      promoButton(ui::View::make<LoadingButton>()) {
    using Keys = PurchaseTheme::ProductCell;
    const bool rtl = Utilities::isRTL();
    const auto leading = rtl ? ui::TextAlignment::right : ui::TextAlignment::left;
    setBackgroundColor(ui::Color::clear());
    contentView()->setBackgroundColor(ui::Color::clear());
    setSelectionStyle(SelectionStyle::none);
    contentView()->addSubview(mainView);
    mainView->setBackgroundColor(ui::Color::white());
    ViewExtensions::setCardView(*mainView, 0, 3.5, {0, 0}, 0.25f, ui::Color::lightGray().withAlpha(0.8));
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             productImageView, productQtyLabelOnImage, productSubLabelOnImage, digitalTicketImageView,
             productNameLabel, productPriceLabel, productTotalPriceLabel, promosLabel, commentLabel,
             extraInformationLabel, promoView}) {
        mainView->addSubview(view);
    }
    promoView->addSubview(promoLabel);
    promoView->addSubview(promoButton);
    ThemeBindings::setT_backgroundColor(promoView->layer(), std::string(Keys::promotionBorderColor));
    promoView->setHidden(true);

    productImageView->setContentMode(ui::ContentMode::scaleAspectFit);
    productImageView->setBackgroundColor(ui::Color::clear());
    ThemeBindings::set_image(*digitalTicketImageView, std::string(PurchaseTheme::digitalTicketImage));
    digitalTicketImageView->setTintColor(ui::Color::black());
    digitalTicketImageView->setAlpha(0);

    ThemeBindings::set_textColor(*productTotalPriceLabel, Keys::priceTextColor);
    ThemeBindings::set_font(*productTotalPriceLabel, Keys::priceTextFont);
    productTotalPriceLabel->setAdjustsFontSizeToFitWidth(true);
    productTotalPriceLabel->setTextAlignment(rtl ? ui::TextAlignment::left : ui::TextAlignment::right);
    productNameLabel->setTextAlignment(leading);
    productNameLabel->setNumberOfLines(2);
    ThemeBindings::set_font(*productNameLabel, Keys::productNameLabelTextFont);
    ThemeBindings::set_textColor(*productNameLabel, Keys::productNameLabelTextColor);
    productPriceLabel->setTextAlignment(leading);
    ThemeBindings::set_font(*productPriceLabel, Keys::priceForItemLabelTextFont);
    ThemeBindings::set_textColor(*productPriceLabel, Keys::priceForItemLabelTextColor);
    promosLabel->defaultSetup(leading);
    // Amounts in a promotion are written with the currency before them, as the checkout writes
    // the prices beside it.
    promosLabel->promotionWording = [](const std::string& description) {
        return KovaPriceView::pricedText(description, CurrencySymbolType::before);
    };
    ElementCustomization::setCustomization(*promosLabel, keys::theme::ProductInfoView::promotionCellLabel);
    promosLabel->setHidden(true);

    // Texts drawn over the picture carry a shadow so they read on any image.
    for (const auto& label : {productQtyLabelOnImage, productSubLabelOnImage}) {
        label->setTextAlignment(ui::TextAlignment::center);
        label->setUserInteractionEnabled(false);
        ThemeBindings::set_textColor(*label, Keys::averageWeightLabelTextColor);
        label->layer().setShadowOpacity(1.0f);
        label->layer().setShadowOffset({0.5, 0.5});
        label->layer().setShadowColor(ui::Color::black());
    }
    ThemeBindings::set_font(*productQtyLabelOnImage, Keys::productCountLabelTextFont);
    ThemeBindings::set_font(*productSubLabelOnImage, Keys::averageWeightLabelTextFont);
    productSubLabelOnImage->setAdjustsFontSizeToFitWidth(true);
    productSubLabelOnImage->setHidden(true);

    ThemeBindings::set_font(*promoLabel, Keys::promotionLabelFont);
    ThemeBindings::set_textColor(*promoLabel, Keys::promotionLabelColor);
    promoLabel->setAdjustsFontSizeToFitWidth(true);
    ThemeBindings::set_text(*promoLabel, PurchaseLocalized::ProductCell::promoLabelText);
    promoLabel->setTextAlignment(leading);
    ThemeBindings::setT_backgroundColor(promoButton->layer(), std::string(Keys::promotionButtonBackgroundColor));
    ThemeBindings::_setTitle(*promoButton, PurchaseLocalized::ProductCell::promoButtonText, ui::controlStateNormal);
    ThemeBindings::_setTitleColor(*promoButton, Keys::promotionButtonTextColor, ui::controlStateNormal);
    promoButton->setTintColor(checkoutRowThemeColor(Keys::promotionButtonTextColor));
    promoButton->addTarget(this, [this](ui::Control&) { fullfillPromotionAction(); }, ui::touchUpInside);

    commentLabel->configure(ui::TextAlignment::right);
    ThemeBindings::set_font(*commentLabel, Keys::commentTextFont);
    ThemeBindings::set_textColor(*commentLabel, Keys::commentTextColor);
    ThemeBindings::set_font(*extraInformationLabel, Keys::digitalDeliveredProductTextFont);
    ThemeBindings::set_textColor(*extraInformationLabel, Keys::digitalDeliveredProductTextColor);
    extraInformationLabel->setTextAlignment(leading);
    extraInformationLabel->setHidden(true);

    KARTOVA_OUTLET(productNameLabel);
    KARTOVA_OUTLET(productPriceLabel);
    KARTOVA_OUTLET(productTotalPriceLabel);
    KARTOVA_OUTLET(productQtyLabelOnImage);
    KARTOVA_OUTLET(productSubLabelOnImage);
    KARTOVA_OUTLET(extraInformationLabel);
    KARTOVA_OUTLET(promoLabel);
    KARTOVA_OUTLET(promoButton);
    ui::setAccessibilityIdentifiers(*this);
}

CheckoutProductCell::~CheckoutProductCell() {
    realmNotificationToken_.invalidate();
    if (pendingUnpause_) pendingUnpause_(true);
}

ui::Float CheckoutProductCell::height(const CheckoutProductCellViewModel& viewModel) {
    ui::Float height = rowHeight;
    if (checkoutRowHasComment(viewModel.productId)) height += stripHeight;
    if (checkoutRowIsDigitalTicket(viewModel.product) || viewModel.isHomeDeliveryOnly) height += stripHeight;
    if (viewModel.isProductAvailable && viewModel.missingPromotionUnits() >= 1) height += promoHeight;
    return height;
}

void CheckoutProductCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const auto size = contentView()->bounds().size;
    const bool rtl = Utilities::isRTL();
    // The card is centred and takes its share of the width.
    const ui::Float margin = (size.width - size.width * currentWidthRatio) * 0.5;
    const ui::Float cardWidth = size.width - 2 * margin;
    mainView->setFrame({margin, kRowCardTop, cardWidth, size.height - 2 * kRowCardTop});
    const ui::Float inset = 8;
    const auto mirrored = [&](ui::Float x, ui::Float width) { return rtl ? cardWidth - x - width : x; };
    productImageView->setFrame({mirrored(inset, kRowImageSide), inset, kRowImageSide, kRowImageSide});
    productSubLabelOnImage->setFrame({mirrored(inset, kRowImageSide), inset + 2, kRowImageSide, 16});
    productQtyLabelOnImage->setFrame({mirrored(inset, kRowImageSide), inset + kRowImageSide - 22, kRowImageSide, 20});
    digitalTicketImageView->setFrame({mirrored(inset + kRowImageSide - 18, 18), inset, 18, 18});
    const ui::Float textX = inset + kRowImageSide + 10;
    const ui::Float textWidth = cardWidth - textX - kRowTotalWidth - 2 * inset;
    productNameLabel->setFrame({mirrored(textX, textWidth), inset, textWidth, 36});
    productPriceLabel->setFrame({mirrored(textX, textWidth), inset + 38, textWidth, 18});
    promosLabel->setFrame({mirrored(textX, textWidth + kRowTotalWidth), inset + 58, textWidth + kRowTotalWidth, 18});
    productTotalPriceLabel->setFrame({mirrored(cardWidth - inset - kRowTotalWidth, kRowTotalWidth), inset, kRowTotalWidth, 24});
    // Strips under the card's main block, in order, only those shown.
    ui::Float y = rowHeight - 2 * kRowCardTop;
    const ui::Float stripWidth = cardWidth - 2 * inset;
    if (hasComment_) {
        commentLabel->setFrame({inset, y, stripWidth, stripHeight - 2});
        y += stripHeight;
    } else {
        commentLabel->setFrame({inset, y, stripWidth, 0});
    }
    extraInformationLabel->setFrame({inset, y, stripWidth, extraInformationLabel->isHidden() ? 0 : stripHeight - 2});
    if (!extraInformationLabel->isHidden()) y += stripHeight;
    promoView->setFrame({0, y, cardWidth, promoView->isHidden() ? 0 : promoHeight});
    const ui::Float buttonWidth = 110;
    promoButton->setFrame({rtl ? inset : cardWidth - inset - buttonWidth, 6, buttonWidth, promoHeight - 12});
    promoLabel->setFrame({rtl ? inset + buttonWidth + 8 : inset, 6, cardWidth - 3 * inset - buttonWidth, promoHeight - 12});
    ViewExtensions::roundCorners(*promoButton);
}

void CheckoutProductCell::prepareForReuse() {
    ui::TableViewCell::prepareForReuse();
    promoView->setHidden(true);
    promosLabel->setHidden(true);
    productSubLabelOnImage->setHidden(true);
    productPriceLabel->setText("");
    productTotalPriceLabel->setText("");
    digitalTicketImageView->setAlpha(0);
    if (pendingUnpause_) {
        pendingUnpause_(true);
        pendingUnpause_ = nullptr;
    }
    setCardBorder(0, ui::Color::clear());
    realmNotificationToken_.invalidate();
    realmNotificationToken_ = {};
    clearComment();
    extraInformationLabel->setHidden(true);
}

void CheckoutProductCell::setupCell(std::shared_ptr<CheckoutProductCellViewModel> model) {
    if (!model) return;
    loadData(*model);
    viewModel = std::move(model);
    observeProductChanges();
    refresh();
}

void CheckoutProductCell::loadData(const BaseProductCellViewModel& model) {
    productNameLabel->setText(model.product.isManaged() ? model.product.productName() : std::string());
    loadProductImage(model);
    loadPricePerUnit(model);
    if (const double total = model.calculateTotalPrice(); total > 0) {
        productTotalPriceLabel->setText(PlatformCurrencySymbol() + DefaultCheckoutPriceObject::money(total));
    }
    productQtyLabelOnImage->setText(model.quantityText());
    loadMeasureType(model);
    loadPromotions(model);
}

void CheckoutProductCell::loadPricePerUnit(const BaseProductCellViewModel& model) {
    if (model.pricePerUnit <= 0) return;
    const auto price = PlatformCurrencySymbol() + DefaultCheckoutPriceObject::money(model.pricePerUnit);
    const auto measure = model.measureTypeKey();
    const auto weight = model.averageWeight();
    if (weight && *weight > 0) {
        ThemeBindings::_setText(*productPriceLabel, price + " %@%@ | %@-" + *model.product.averageWeightString() + " %@ %@%@",
                                {keys::text::General::Prepositions::to, measure, measure,
                                 keys::text::General::Prepositions::As, keys::text::General::Prepositions::to,
                                 keys::text::General::Measurements::unit});
    } else {
        ThemeBindings::_setText(*productPriceLabel, price + " %@%@", {keys::text::General::Prepositions::to, measure});
    }
}

void CheckoutProductCell::loadMeasureType(const BaseProductCellViewModel& model) {
    const auto& product = model.product;
    if (product.isNull() || !product.isManaged()) return;
    if (product.productMeasure() != static_cast<std::int64_t>(ProductMeasureType::gram)) return;
    if (product.averageWeightString()) return;
    ThemeBindings::set_text(*productSubLabelOnImage, model.measureTypeKey());
    productSubLabelOnImage->setHidden(false);
}

void CheckoutProductCell::loadPromotions(const BaseProductCellViewModel& model) {
    std::optional<db::Results<Promotion>> promotions;
    if (!model.product.isNull() && model.product.isManaged()) promotions = model.product.getProductPromotions();
    if (!promotions || promotions->size() == 0) {
        // The strip keeps its last promotions when given none; a row refreshed after its product
        // lost them must not go on showing them.
        promosLabel->setHidden(true);
        return;
    }
    std::vector<Promotion> list;
    for (const auto& promotion : *promotions) list.push_back(promotion);
    promosLabel->setHidden(false);
    promosLabel->initPromos(list);
    promosLabel->pauseLabel();
    if (pendingUnpause_) pendingUnpause_(true);
    // Let the shopper read the first promotion before the strip starts moving.
    std::weak_ptr<PromosLabel> strip = promosLabel;
    pendingUnpause_ = Utilities::delay(3.0, [strip] {
        if (auto label = strip.lock()) label->unpauseLabel();
    });
}

void CheckoutProductCell::loadProductImage(const BaseProductCellViewModel& model) {
    if (!model.shouldPresentProductImage()) {
        productImageView->setImage(Manager::getUnavailableProductImage(false));
        return;
    }
    // The shelf's road: the full address from the image base, handed over on the main queue.
    std::weak_ptr<ui::View> weak = weak_from_this();
    model.product.getAsyncImageURL("", false, 1, [weak, id = model.productId, available = model.isProductAvailable](
                                                     std::optional<ProductImageURLs> urls) {
        auto self = std::static_pointer_cast<CheckoutProductCell>(weak.lock());
        // A row reused for another product meanwhile keeps that product's picture.
        if (!self || (self->viewModel && self->viewModel->productId != id)) return;
        if (!urls || !urls->imageURL) {
            self->productImageView->setImage(Manager::getUnavailableProductImage(false));
            return;
        }
        self->changeProductImage(*urls->imageURL, available);
    });
}

void CheckoutProductCell::changeProductImage(const std::string& url, bool isAvailable) {
    const auto placeholder = Manager::getProductPlaceHolder(false);
    productImageView->setImage(placeholder);
    ImageViewExtensions::LoadOptions options;
    options.showPreloader = true;
    options.placeholderImage = placeholder;
    options.failureImage = Manager::getUnavailableProductImage(false);
    std::weak_ptr<ui::ImageView> weakImage = productImageView;
    ImageViewExtensions::loadImage(productImageView, url, options, [weakImage, isAvailable] {
        auto image = weakImage.lock();
        if (!image || isAvailable) return;
        const auto shown = image->image();
        if (!shown) return;
        const auto grey = ImageExtensions::grayscaleImage(*shown);
        image->setImage(grey ? checkoutRowFaded(*grey) : nullptr);
    });
}

void CheckoutProductCell::refresh() {
    if (!viewModel) return;
    loadData(*viewModel);
    clearComment();
    if (const auto info = Manager::getUserRelatedInfo(viewModel->productId)) {
        if (const auto comment = info->comment()) {
            commentLabel->add(*comment);
            hasComment_ = true;
        }
    }
    loadExtraComments();
    showPromotionBorderIfNeeded();
    setNeedsLayout();
}

void CheckoutProductCell::clearComment() {
    commentLabel->removeImage();
    commentLabel->setText("");
    hasComment_ = false;
}

void CheckoutProductCell::loadExtraComments() {
    using Keys = PurchaseTheme::ProductCell;
    if (checkoutRowIsDigitalTicket(viewModel->product)) {
        const auto color = checkoutRowThemeColor(Keys::digitalTicketBorderColor);
        ThemeBindings::set_text(*extraInformationLabel, PurchaseLocalized::ProductCell::digitalTicket);
        extraInformationLabel->setTextColor(color);
        digitalTicketImageView->setAlpha(1);
        extraInformationLabel->setHidden(false);
        setCardBorder(2, color);
        return;
    }
    if (viewModel->isHomeDeliveryOnly) {
        ThemeBindings::set_text(*extraInformationLabel, std::nullopt);
        extraInformationLabel->setText("Alleen thuisbezorging");
        extraInformationLabel->setTextColor(homeDeliveryOnlyColor());
        extraInformationLabel->setHidden(false);
        setCardBorder(2, homeDeliveryOnlyColor());
    }
}

void CheckoutProductCell::showPromotionBorderIfNeeded() {
    if (!viewModel->isProductAvailable) return;
    if (viewModel->missingPromotionUnits() < 1) return;
    promoButton->hideCheckMark(false);
    promoView->setHidden(false);
    setCardBorder(2, checkoutRowThemeColor(PurchaseTheme::ProductCell::promotionBorderColor));
}

void CheckoutProductCell::fullfillPromotionAction() {
    if (!viewModel) return;
    const auto missing = viewModel->missingPromotionUnits();
    if (missing < 1) return;
    const auto quantity = missing + viewModel->quantity;
    const auto productId = viewModel->productId;
    std::weak_ptr<ui::View> weakRow = weak_from_this();
    promoButton->showCheckMark(CheckMarkState::success, true, false, [this, weakRow, productId, quantity] {
        if (!weakRow.lock()) return;
        if (checkoutDelegate) checkoutDelegate->changeQuantityOfProduct(productId, quantity);
    });
}

void CheckoutProductCell::observeProductChanges() {
    realmNotificationToken_.invalidate();
    realmNotificationToken_ = {};
    const auto& product = viewModel->product;
    if (product.isNull() || !product.isManaged() || !product.database()) return;
    if (product.database()->isInWriteTransaction()) return;
    std::weak_ptr<ui::View> weakRow = weak_from_this();
    realmNotificationToken_ = product.observe([this, weakRow](const db::ObjectChange& change) {
        if (!weakRow.lock()) return;
        if (change.deleted) {
            Utilities::print("The object was deleted.");
            return;
        }
        if (viewModel) refresh();
    });
}

void CheckoutProductCell::setCardBorder(ui::Float width, const ui::Color& color) {
    mainView->layer().setBorderWidth(width);
    mainView->layer().setBorderColor(color);
}

}  // namespace kartova
