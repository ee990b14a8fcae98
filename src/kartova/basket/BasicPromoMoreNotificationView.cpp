#include "kartova/basket/BasicPromoMoreNotificationView.hpp"

#include "kartova/basket/KovaMessagesManager.hpp"

#include "kartova/config/ManagerPlatform.hpp"
#include "kartova/elements/extensions/ImageExtensions.hpp"
#include "kartova/util/ViewExtensions.hpp"
#include "kartova/keys/TextKeysOnboardingNotifications.hpp"
#include "kartova/keys/ThemeKeysNotifications.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/storage/catalog/Promotion.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/text/Label.hpp"

#include <algorithm>

namespace kartova {

namespace {

using PromoKeys = keys::theme::Notifications::PromoNotification;
using MoreKeys = PromoKeys::PromoMoreNotification;
using DefaultKeys = PromoKeys::PromoDefaultNotification;

std::shared_ptr<ui::ImageView> promoMoreImageView(ui::View& parent) {
    auto view = ui::View::make<ui::ImageView>();
    view->setContentMode(ui::ContentMode::scaleAspectFit);
    parent.addSubview(view);
    return view;
}

}  // namespace

BasicPromoMoreNotificationView::BasicPromoMoreNotificationView(const ui::Rect& frame) : ui::View(frame) {
    containerView = ui::View::make<ui::View>();
    addSubview(containerView);
    imagesView = ui::View::make<ui::View>();
    containerView->addSubview(imagesView);
    productImageView = promoMoreImageView(*imagesView);
    promoImageView = promoMoreImageView(*imagesView);
    messageLabel = ui::View::make<ui::Label>();
    containerView->addSubview(messageLabel);
    buttonView = ui::View::make<ui::View>();
    containerView->addSubview(buttonView);
    buttonViewIcon = promoMoreImageView(*buttonView);
    buttonViewTitleLabel = ui::View::make<ui::Label>();
    buttonView->addSubview(buttonViewTitleLabel);
    arrowImageView = promoMoreImageView(*containerView);
    setupUI();
}

std::string BasicPromoMoreNotificationView::bannerId() const {
    return std::string(bundleKey) + ":" + promotionMessage_.value_or("");
}

void BasicPromoMoreNotificationView::setupUI() {
    setBackgroundColor(ui::Color::clear());
    setClipsToBounds(false);
    ViewExtensions::dropShadow(*this, ui::Color::black(), 0.5f, {0, 0}, 5, true, true);
    ThemeBindings::setT_backgroundColor(*containerView, std::string(MoreKeys::backgroundColor));
    productImageView->setImage(Manager::getProductPlaceHolder(false));
    ThemeBindings::setT_backgroundColor(*buttonView, std::string(DefaultKeys::buttonViewBackgroundColor));
    ThemeBindings::set_font(*messageLabel, std::string(MoreKeys::messageLabelTextFont));
    ThemeBindings::set_textColor(*messageLabel, std::string(MoreKeys::messageLabelTextColor));
    messageLabel->setTextAlignment(ui::TextAlignment::left);
    messageLabel->setNumberOfLines(0);
    messageLabel->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
    tapGesture_ = std::make_shared<ui::TapGestureRecognizer>([this](ui::GestureRecognizer&) { didTapOnMorePromo(); });
    addGestureRecognizer(tapGesture_);
    if (auto icon = ResourceManager::shared().UIImageBy(DefaultKeys::buttonViewIconImage, true)) {
        buttonViewIcon->setImage(icon->withRenderingMode(ui::Image::RenderingMode::alwaysTemplate));
        buttonViewIcon->setTintColor(ui::Color::white());
    }
    ThemeBindings::set_font(*buttonViewTitleLabel, std::string(DefaultKeys::buttonViewLabelTextFont));
    ThemeBindings::set_textColor(*buttonViewTitleLabel, std::string(DefaultKeys::buttonViewLabelTextColor));
    buttonViewTitleLabel->setTextAlignment(ui::TextAlignment::left);
    promoImageView->setImage(Manager::getProductPlaceHolder(false));
    ThemeBindings::set_image(*arrowImageView, std::string(PromoKeys::arrowImage));
    ThemeBindings::setS_tintColor(*arrowImageView, std::string(PromoKeys::arrowColor));
    // The arrow turns with the language by its own direction, whatever the screen behind it
    // says: a flip on top of a picture that mirrors itself pointed it back the wrong way.
    arrowImageView->setSemanticContentAttribute(Utilities::isRTL() ? ui::SemanticContentAttribute::forceRightToLeft
                                                                   : ui::SemanticContentAttribute::forceLeftToRight);
    arrowImageView->setFlipsImageForRightToLeftLayoutDirection(true);
    if (Utilities::isRTL()) {
        messageLabel->setTextAlignment(ui::TextAlignment::right);
        buttonViewTitleLabel->setTextAlignment(ui::TextAlignment::right);
    }
    messageLabel->setAccessibilityIdentifier("BasicPromoMoreNotificationView_messageLabel");
    buttonViewTitleLabel->setAccessibilityIdentifier("BasicPromoMoreNotificationView_buttonViewTitleLabel");
    productImageView->setAccessibilityIdentifier("BasicPromoMoreNotificationView_productImageView");
    promoImageView->setAccessibilityIdentifier("BasicPromoMoreNotificationView_promoImageView");
    buttonViewIcon->setAccessibilityIdentifier("BasicPromoMoreNotificationView_buttonViewIcon");
    arrowImageView->setAccessibilityIdentifier("BasicPromoMoreNotificationView_arrowImageView");
}

void BasicPromoMoreNotificationView::layoutSubviews() {
    ui::View::layoutSubviews();
    const auto W = bounds().size.width;
    const auto H = bounds().size.height;
    const bool rtl = Utilities::isRTL();
    // Mirrors a rectangle laid out left to right inside the container.
    const auto place = [&](ui::View& view, ui::Rect r, ui::Float width) {
        if (rtl) r.origin.x = width - r.origin.x - r.size.width;
        view.setFrame(r);
    };
    containerView->setFrame({8, 4, W - 16, H - 8});
    const auto cw = W - 16;
    const auto ch = H - 8;
    // The shelf may make the banner taller than its default, down past its price block: the
    // picture keeps its default size, in the middle of the height, so the text keeps its column.
    const ui::Float imageSide = std::min<ui::Float>(ch - 16, kDefaultHeight - 8 - 16);
    place(*imagesView, {8, (ch - imageSide) / 2, imageSide, imageSide}, cw);
    productImageView->setFrame({0, 0, imageSide, imageSide});
    // The promotion's sticker in the picture's top outer corner, a 3.5th of its side as on a shelf
    // tile: the corner a product's picture keeps clear of the pack, away from the text.
    const ui::Float iconSide = imageSide / 3.5f;
    place(*promoImageView, {0, 0, iconSide, iconSide}, imageSide);
    const ui::Float textX = 8 + imageSide + 12;
    const ui::Float textW = cw - textX - 12;
    const ui::Float buttonH = 30;
    place(*messageLabel, {textX, 8, textW, ch - 16 - buttonH - 6}, cw);
    const bool icon = !buttonViewIcon->isHidden();
    const ui::Float titleW = buttonViewTitleLabel->sizeThatFits({textW, buttonH}).width;
    const ui::Float buttonW = std::min(textW - 28, titleW + (icon ? 44 : 24));
    place(*buttonView, {textX, ch - 8 - buttonH, buttonW, buttonH}, cw);
    place(*buttonViewIcon, {10, 6, 18, 18}, buttonW);
    place(*buttonViewTitleLabel, {icon ? ui::Float(34) : ui::Float(12), 0, buttonW - (icon ? 44 : 24), buttonH}, buttonW);
    ViewExtensions::roundCorners(*buttonView);
    buttonView->setClipsToBounds(true);
    place(*arrowImageView, {textX + buttonW + 6, ch - 8 - buttonH + 5, 20, 20}, cw);
}

void BasicPromoMoreNotificationView::applyDataToUI(const std::string& text,
                                                   const std::shared_ptr<const ui::Image>& productImage,
                                                   Promotion& promo) {
    // The variant has no activity flag: its product's counts (a predicate on the variant would not compile).
    const bool single = KovaMessagesManager::promotionVariantsOnSale(promo).size() == 1;
    buttonViewIcon->setHidden(!single);
    parameters = {{"promotionType", std::string(single ? "promo_more" : "promo_more_multiple")}};
    buttonViewTitleLabel->setText(ResourceManager::shared().LocalizedStringBy(
        single ? keys::text::Notifications::addToCart : keys::text::Notifications::addToCartMultiple));
    actionButtonType_ = single ? NotificationButtonActionType::addToCart : NotificationButtonActionType::goToShelf;
    messageLabel->setText(text);
    productImageView->setImage(productImage);
    setPromoImage(promo);
    promotionMessage_ = text;
    setNeedsLayout();
}

void BasicPromoMoreNotificationView::setPromoImage(const Promotion& promo) {
    promoImageView->setImage(Manager::getProductPlaceHolder(false));
    const std::string icon = promo.promotionIcon();
    if (icon.find("://") == std::string::npos) return;
    ImageViewExtensions::LoadOptions options;
    options.showPreloader = true;
    options.placeholderImage = Manager::getProductPlaceHolder(false);
    ImageViewExtensions::loadImage(promoImageView, icon, options);
}

void BasicPromoMoreNotificationView::updateLabel(const std::string& text) {
    const std::string current = messageLabel->text();
    const auto cut = current.find('\n');
    messageLabel->setText(current.substr(0, cut) + "\n" + text);
}

void BasicPromoMoreNotificationView::didTapOnMorePromo() {
    sendTap(parameters);
}

}  // namespace kartova
