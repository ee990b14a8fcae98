#include "kartova/basket/PromoDefaultNotificationView.hpp"

#include "kartova/config/ManagerPlatform.hpp"
#include "kartova/elements/extensions/ImageExtensions.hpp"
#include "kartova/util/ViewExtensions.hpp"
#include "kartova/keys/TextKeysOnboardingNotifications.hpp"
#include "kartova/keys/ThemeKeysNotifications.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/storage/catalog/Promotion.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/layout/LayoutAnchor.hpp"
#include "ui/layout/LayoutConstraint.hpp"
#include "ui/layout/StackView.hpp"
#include "ui/text/Label.hpp"
#include "ui/text/TextMeasurer.hpp"
#include "ui/views/Outlets.hpp"

#include <cctype>
#include <cmath>

namespace kartova {

namespace {

using PopupBannerKeys = keys::theme::Notifications::PromoNotification::PromoDefaultNotification;

constexpr ui::Float kPromoImageSide = 80;
constexpr ui::Float kSupportImageSide = 48;
constexpr ui::Float kPillHeight = 30;
constexpr ui::Float kIconWidth = 20;
constexpr ui::Float kTextHeight = 48;

std::shared_ptr<ui::ImageView> defaultBannerImage(ui::Float side) {
    auto view = ui::View::make<ui::ImageView>();
    view->widthAnchor().constraintEqualToConstant(side)->setActive(true);
    view->heightAnchor().constraintEqualToConstant(side)->setActive(true);
    return view;
}

// An address the image loader can fetch: a scheme, "://" and more, with no white space.
bool promoIconAddressIsValid(const std::string& text) {
    const auto scheme = text.find("://");
    if (scheme == std::string::npos || scheme == 0 || scheme + 3 >= text.size()) return false;
    for (std::size_t i = 0; i < scheme; ++i)
        if (!std::isalnum(static_cast<unsigned char>(text[i])) && text[i] != '+' && text[i] != '-' && text[i] != '.')
            return false;
    for (const char c : text)
        if (std::isspace(static_cast<unsigned char>(c))) return false;
    return true;
}

void pinInside(ui::View& view, ui::View& parent, ui::Float horizontal, ui::Float vertical) {
    view.setTranslatesAutoresizingMaskIntoConstraints(false);
    ui::LayoutConstraint::activate({
        view.leadingAnchor().constraintEqualTo(parent.leadingAnchor(), horizontal),
        view.trailingAnchor().constraintEqualTo(parent.trailingAnchor(), -horizontal),
        view.topAnchor().constraintEqualTo(parent.topAnchor(), vertical),
        view.bottomAnchor().constraintEqualTo(parent.bottomAnchor(), -vertical),
    });
}

// The nib: the coloured card, a row of the images and the info column (text over the pill).
std::shared_ptr<ui::View> buildPromoDefaultNotificationView(std::any& /*owner*/) {
    const auto width = ui::Screen::main().bounds().size.width;
    // No height of its own: the presenter asks sizeThatFits, which answers the height constraint.
    auto banner = ui::View::make<PromoDefaultNotificationView>(ui::Rect{0, 0, width, 0});
    banner->heightConstraint = banner->heightAnchor().constraintEqualToConstant(PromoDefaultNotificationView::kDefaultHeight);

    banner->containerView = ui::View::make<ui::View>();
    banner->addSubview(banner->containerView);
    pinInside(*banner->containerView, *banner, 8, 4);

    banner->promoImageView = defaultBannerImage(kPromoImageSide);
    banner->supportImageView = defaultBannerImage(kSupportImageSide);
    banner->promoTextLabel = ui::View::make<ui::Label>();

    banner->buttonView = ui::View::make<ui::View>();
    banner->buttonViewWidth = banner->buttonView->widthAnchor().constraintEqualToConstant(120);
    banner->buttonViewWidth->setActive(true);
    banner->buttonView->heightAnchor().constraintEqualToConstant(kPillHeight)->setActive(true);
    banner->buttonViewIcon = ui::View::make<ui::ImageView>();
    banner->buttonViewTitleLabel = ui::View::make<ui::Label>();
    // Beside two product pictures on a narrow phone the pill gets less than its title asks:
    // the title shrinks a little rather than lose its end.
    banner->buttonViewTitleLabel->setAdjustsFontSizeToFitWidth(true);
    banner->buttonViewTitleLabel->setMinimumScaleFactor(0.75);
    for (const auto& inner : {std::shared_ptr<ui::View>(banner->buttonViewIcon),
                              std::shared_ptr<ui::View>(banner->buttonViewTitleLabel)}) {
        banner->buttonView->addSubview(inner);
        inner->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    // The pill's icon and title follow the stack it stands in, mirrored with it right to left,
    // rather than the left-to-right default of plain views.
    banner->buttonView->setSemanticContentAttribute(ui::SemanticContentAttribute::unspecified);
    auto& pill = *banner->buttonView;
    auto& icon = *banner->buttonViewIcon;
    auto& title = *banner->buttonViewTitleLabel;
    banner->titleAfterIcon = title.leadingAnchor().constraintEqualTo(icon.trailingAnchor(), 6);
    banner->titleAtPillEdge = title.leadingAnchor().constraintEqualTo(pill.leadingAnchor(), 14);
    ui::LayoutConstraint::activate({
        icon.leadingAnchor().constraintEqualTo(pill.leadingAnchor(), 8),
        icon.centerYAnchor().constraintEqualTo(pill.centerYAnchor()),
        icon.widthAnchor().constraintEqualToConstant(kIconWidth),
        icon.heightAnchor().constraintEqualToConstant(18),
        banner->titleAfterIcon,
        title.trailingAnchor().constraintEqualTo(pill.trailingAnchor(), -14),
        title.topAnchor().constraintEqualTo(pill.topAnchor()),
        title.bottomAnchor().constraintEqualTo(pill.bottomAnchor()),
    });

    banner->buttonStackView = ui::View::make<ui::StackView>();
    banner->buttonStackView->setAxis(ui::LayoutConstraintAxis::horizontal);
    banner->buttonStackView->addArrangedSubview(banner->buttonView);

    banner->infoStackView = ui::View::make<ui::StackView>();
    banner->infoStackView->setAxis(ui::LayoutConstraintAxis::vertical);
    banner->infoStackView->setAlignment(ui::StackViewAlignment::leading);
    banner->infoStackView->setSpacing(12);
    banner->infoStackView->addArrangedSubview(banner->promoTextLabel);
    banner->infoStackView->addArrangedSubview(banner->buttonStackView);
    banner->promoTextLabel->widthAnchor().constraintEqualTo(banner->infoStackView->widthAnchor())->setActive(true);
    // Room for the two lines the text may take.
    banner->promoTextLabel->heightAnchor().constraintGreaterThanOrEqualToConstant(kTextHeight)->setActive(true);

    banner->notificationStackView = ui::View::make<ui::StackView>();
    banner->notificationStackView->setAxis(ui::LayoutConstraintAxis::horizontal);
    banner->notificationStackView->setAlignment(ui::StackViewAlignment::center);
    banner->notificationStackView->setSpacing(12);
    banner->notificationStackView->addArrangedSubview(banner->promoImageView);
    banner->notificationStackView->addArrangedSubview(banner->supportImageView);
    banner->notificationStackView->addArrangedSubview(banner->infoStackView);
    banner->containerView->addSubview(banner->notificationStackView);
    pinInside(*banner->notificationStackView, *banner->containerView, 12, 12);

    auto& outlets = ui::outletsOf(*banner);
    const char* owner = "PromoDefaultNotificationView";
    outlets.add(owner, "promoImageView", banner->promoImageView);
    outlets.add(owner, "promoTextLabel", banner->promoTextLabel);
    outlets.add(owner, "containerView", banner->containerView);
    outlets.add(owner, "supportImageView", banner->supportImageView);
    outlets.add(owner, "buttonView", banner->buttonView);
    outlets.add(owner, "buttonViewIcon", banner->buttonViewIcon);
    outlets.add(owner, "buttonViewTitleLabel", banner->buttonViewTitleLabel);
    return banner;
}

}  // namespace

PromoDefaultNotificationView::PromoDefaultNotificationView() : PromoDefaultNotificationView(ui::Rect{}) {}
PromoDefaultNotificationView::PromoDefaultNotificationView(const ui::Rect& frame) : ui::View(frame) {}

void PromoDefaultNotificationView::registerNib(ui::ScreenRegistry& registry) {
    if (!registry.hasNib(kNibName)) registry.registerNib(kNibName, buildPromoDefaultNotificationView);
}

std::shared_ptr<PromoDefaultNotificationView> PromoDefaultNotificationView::loadFromNib() {
    auto& registry = ui::ScreenRegistry::shared();
    registerNib(registry);
    return registry.loadNib<PromoDefaultNotificationView>(kNibName);
}

std::string PromoDefaultNotificationView::bannerId() const {
    return std::string(kNibName) + ":" + std::to_string(popupType ? static_cast<int>(*popupType) : -1) + ":" +
           promotionMessageValue.value_or("");
}

ui::Size PromoDefaultNotificationView::sizeThatFits(const ui::Size& size) const {
    return {size.width, heightConstraint ? ui::Float(heightConstraint->constant()) : kDefaultHeight};
}

void PromoDefaultNotificationView::awakeFromNib() {
    ui::View::awakeFromNib();
    setupUI();
}

void PromoDefaultNotificationView::setupUI() {
    if (!containerView) return;
    setBackgroundColor(ui::Color::clear());
    setClipsToBounds(false);
    ViewExtensions::dropShadow(*this, ui::Color::black(), 0.5f, {0, 0}, 5, true, true);
    ThemeBindings::setT_backgroundColor(*containerView, std::string(PopupBannerKeys::backgroundColor));
    containerView->layer().setCornerRadius(12);
    promoImageView->setContentMode(ui::ContentMode::scaleAspectFit);
    promoImageView->setImage(Manager::getProductPlaceHolder(false));
    setupMessageLabel();
    tapGesture_ = std::make_shared<ui::TapGestureRecognizer>([this](ui::GestureRecognizer&) { didTapOnSuggestPromo(); });
    addGestureRecognizer(tapGesture_);
    setupButtonView();
    supportImageView->setContentMode(ui::ContentMode::scaleAspectFit);
    setupButtonImageView();
    setupButtonViewLabel();
    setupRTL();
    ui::setAccessibilityIdentifiers(*this);
}

void PromoDefaultNotificationView::setupMessageLabel() {
    ThemeBindings::set_font(*promoTextLabel, std::string(PopupBannerKeys::promoTextLabelTextFont));
    ThemeBindings::set_textColor(*promoTextLabel, std::string(PopupBannerKeys::promoTextLabelTextColor));
    promoTextLabel->setTextAlignment(Utilities::isRTL() ? ui::TextAlignment::right : ui::TextAlignment::left);
    promoTextLabel->setNumberOfLines(2);
    promoTextLabel->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
}

void PromoDefaultNotificationView::setupButtonView() {
    ThemeBindings::setT_backgroundColor(*buttonView, std::string(PopupBannerKeys::buttonViewBackgroundColor));
    buttonView->layer().setCornerRadius(15);
    buttonView->setClipsToBounds(true);
}

void PromoDefaultNotificationView::setupButtonImageView() {
    buttonViewIcon->setContentMode(ui::ContentMode::scaleAspectFit);
    buttonViewIcon->setImage(nullptr);
    if (const auto image = ResourceManager::shared().UIImageBy(PopupBannerKeys::buttonViewIconImage, true)) {
        buttonViewIcon->setImage(image->withRenderingMode(ui::Image::RenderingMode::alwaysTemplate));
        buttonViewIcon->setTintColor(ui::Color::white());
    }
}

void PromoDefaultNotificationView::setupButtonViewLabel() {
    ThemeBindings::set_font(*buttonViewTitleLabel, std::string(PopupBannerKeys::buttonViewLabelTextFont));
    ThemeBindings::set_textColor(*buttonViewTitleLabel, std::string(PopupBannerKeys::buttonViewLabelTextColor));
    buttonViewTitleLabel->setTextAlignment(ui::TextAlignment::left);
    buttonViewTitleLabel->setText("Add to cart");
}

void PromoDefaultNotificationView::setupRTL() {
    if (!Utilities::isRTL()) return;
    for (const auto& stack : {notificationStackView, infoStackView, buttonStackView})
        stack->setSemanticContentAttribute(ui::SemanticContentAttribute::forceRightToLeft);
}

void PromoDefaultNotificationView::applyDataToUI(const Promotion& promo, std::shared_ptr<const ui::Image> promoImage,
                                                 PromotionPopupSubtype type) {
    popupType = type;
    promoTextLabel->setText(promo.promotionDescription());
    promotionMessageValue = promo.promotionDescription();
    promoImageView->setImage(std::move(promoImage));
    setupViewAccordingToPopupType(type, promo);
    setButtonViewWidth();
}

void PromoDefaultNotificationView::setupViewAccordingToPopupType(PromotionPopupSubtype type, const Promotion& promo) {
    // Subtypes that add the product carry the icon and "add to cart"; the others invite a look.
    bool adds = false;
    bool support = false;
    switch (type) {
        case PromotionPopupSubtype::competitive:
        case PromotionPopupSubtype::upSale: adds = true; break;
        case PromotionPopupSubtype::alternativeRecommendation:
            adds = true;
            support = true;
            break;
        case PromotionPopupSubtype::crossSale:
        case PromotionPopupSubtype::lead:
        case PromotionPopupSubtype::productRecommendation: break;
    }
    supportImageView->setHidden(!support);
    buttonViewIcon->setHidden(!adds);
    titleAfterIcon->setActive(adds);
    titleAtPillEdge->setActive(!adds);
    buttonViewTitleLabel->setTextAlignment(adds ? ui::TextAlignment::left : ui::TextAlignment::center);
    ThemeBindings::set_text(*buttonViewTitleLabel,
                            std::string(adds ? keys::text::Notifications::addToCart : keys::text::Notifications::checkItOut));
    if (adds) actionButtonTypeValue = NotificationButtonActionType::addToCart;
    if (type == PromotionPopupSubtype::productRecommendation) {
        promoImageView->setImage(supportImageView->image());
        loadPromotionIcon(promoImageView, promo);
    } else if (type == PromotionPopupSubtype::alternativeRecommendation) {
        loadPromotionIcon(supportImageView, promo);
    }
}

void PromoDefaultNotificationView::loadPromotionIcon(const std::shared_ptr<ui::ImageView>& into, const Promotion& promo) {
    const std::string address = promo.promotionIcon();
    if (!promoIconAddressIsValid(address)) return;
    ImageViewExtensions::LoadOptions options;
    options.showPreloader = true;
    ImageViewExtensions::loadImage(into, address, options);
}

void PromoDefaultNotificationView::setButtonViewWidth() {
    const auto measurer = ui::currentTextMeasurer();
    const ui::Float titleWidth = measurer->width(buttonViewTitleLabel->text(), buttonViewTitleLabel->font());
    const ui::Float iconWidth = buttonViewIcon->frame().size.width > 0 ? buttonViewIcon->frame().size.width : kIconWidth;
    buttonViewWidth->setConstant(std::ceil(titleWidth) + iconWidth + defaultPadding);
}

void PromoDefaultNotificationView::didTapOnSuggestPromo() {
    // A banner never filled names no subtype: there is nothing to offer.
    if (!popupType) return;
    sendTap({{"promotionType", std::string("promo_default")},
             {"promo_popup_type", static_cast<std::int64_t>(*popupType)}});
}

}  // namespace kartova
