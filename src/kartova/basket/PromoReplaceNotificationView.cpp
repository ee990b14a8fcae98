#include "kartova/basket/PromoReplaceNotificationView.hpp"

#include "kartova/config/ManagerPlatform.hpp"
#include "kartova/util/ViewExtensions.hpp"
#include "kartova/keys/ThemeKeysNotifications.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/storage/catalog/Promotion.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/animation/Animation.hpp"
#include "ui/animation/MediaTimingFunction.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/layout/LayoutAnchor.hpp"
#include "ui/layout/LayoutConstraint.hpp"
#include "ui/layout/StackView.hpp"
#include "ui/layers/Layer.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/Outlets.hpp"

#include <cmath>
#include <numbers>

namespace kartova {

namespace {

using ReplaceKeys = keys::theme::Notifications::PromoNotification::PromoReplaceNotification;

constexpr ui::Float kReplaceImageSide = 80;
constexpr ui::Float kArrowSide = 28;
// Points sampled along the Bézier curve for the key frames.
constexpr int kCurveSamples = 24;

std::shared_ptr<ui::ImageView> replaceBannerImage(ui::Float side) {
    auto view = ui::View::make<ui::ImageView>();
    view->widthAnchor().constraintEqualToConstant(side)->setActive(true);
    view->heightAnchor().constraintEqualToConstant(side)->setActive(true);
    return view;
}

// The nib: the coloured card with the message over the row of the two products and the arrow.
std::shared_ptr<ui::View> buildPromoReplaceNotificationView(std::any& /*owner*/) {
    const auto width = ui::Screen::main().bounds().size.width;
    auto banner = ui::View::make<PromoReplaceNotificationView>(ui::Rect{0, 0, width, 0});
    banner->heightConstraint = banner->heightAnchor().constraintEqualToConstant(PromoReplaceNotificationView::kDefaultHeight);

    banner->containerView = ui::View::make<ui::View>();
    banner->addSubview(banner->containerView);
    banner->containerView->setTranslatesAutoresizingMaskIntoConstraints(false);
    auto& card = *banner->containerView;
    ui::LayoutConstraint::activate({
        card.leadingAnchor().constraintEqualTo(banner->leadingAnchor(), 8),
        card.trailingAnchor().constraintEqualTo(banner->trailingAnchor(), -8),
        card.topAnchor().constraintEqualTo(banner->topAnchor(), 4),
        card.bottomAnchor().constraintEqualTo(banner->bottomAnchor(), -4),
    });

    banner->productImageView = replaceBannerImage(kReplaceImageSide);
    banner->promoProductImageView = replaceBannerImage(kReplaceImageSide);
    banner->replaceImageView = replaceBannerImage(kArrowSide);
    banner->imagesStackView = ui::View::make<ui::StackView>();
    banner->imagesStackView->setAxis(ui::LayoutConstraintAxis::horizontal);
    banner->imagesStackView->setAlignment(ui::StackViewAlignment::center);
    banner->imagesStackView->setSpacing(20);
    banner->imagesStackView->addArrangedSubview(banner->productImageView);
    banner->imagesStackView->addArrangedSubview(banner->replaceImageView);
    banner->imagesStackView->addArrangedSubview(banner->promoProductImageView);
    banner->messageLabel = ui::View::make<ui::Label>();
    for (const auto& part : {std::shared_ptr<ui::View>(banner->imagesStackView),
                             std::shared_ptr<ui::View>(banner->messageLabel)}) {
        card.addSubview(part);
        part->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    auto& images = *banner->imagesStackView;
    auto& message = *banner->messageLabel;
    ui::LayoutConstraint::activate({
        message.leadingAnchor().constraintEqualTo(card.leadingAnchor(), 16),
        message.trailingAnchor().constraintEqualTo(card.trailingAnchor(), -16),
        message.topAnchor().constraintEqualTo(card.topAnchor(), 12),
        images.centerXAnchor().constraintEqualTo(card.centerXAnchor()),
        images.topAnchor().constraintEqualTo(message.bottomAnchor(), 8),
        images.bottomAnchor().constraintEqualTo(card.bottomAnchor(), -12),
    });

    auto& outlets = ui::outletsOf(*banner);
    const char* owner = "PromoReplaceNotificationView";
    outlets.add(owner, "replaceImageView", banner->replaceImageView);
    outlets.add(owner, "productImageView", banner->productImageView);
    outlets.add(owner, "promoProductImageView", banner->promoProductImageView);
    outlets.add(owner, "messageLabel", banner->messageLabel);
    outlets.add(owner, "containerView", banner->containerView);
    return banner;
}

ui::Point cubicPoint(ui::Point p0, ui::Point p1, ui::Point p2, ui::Point p3, double t) {
    const double u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {ui::Float(a * p0.x + b * p1.x + c * p2.x + d * p3.x), ui::Float(a * p0.y + b * p1.y + c * p2.y + d * p3.y)};
}

}  // namespace

PromoReplaceNotificationView::PromoReplaceNotificationView() : PromoReplaceNotificationView(ui::Rect{}) {}
PromoReplaceNotificationView::PromoReplaceNotificationView(const ui::Rect& frame) : ui::View(frame) {}

void PromoReplaceNotificationView::registerNib(ui::ScreenRegistry& registry) {
    if (!registry.hasNib(kNibName)) registry.registerNib(kNibName, buildPromoReplaceNotificationView);
}

std::shared_ptr<PromoReplaceNotificationView> PromoReplaceNotificationView::loadFromNib() {
    auto& registry = ui::ScreenRegistry::shared();
    registerNib(registry);
    return registry.loadNib<PromoReplaceNotificationView>(kNibName);
}

std::string PromoReplaceNotificationView::bannerId() const { return std::string(kNibName) + ":" + messageText_; }

ui::Size PromoReplaceNotificationView::sizeThatFits(const ui::Size& size) const {
    return {size.width, heightConstraint ? ui::Float(heightConstraint->constant()) : kDefaultHeight};
}

void PromoReplaceNotificationView::awakeFromNib() {
    ui::View::awakeFromNib();
    setupUI();
}

void PromoReplaceNotificationView::setupUI() {
    if (!containerView) return;
    setBackgroundColor(ui::Color::clear());
    setClipsToBounds(false);
    ViewExtensions::dropShadow(*this, ui::Color::black(), 0.5f, {0, 0}, 5, true, true);
    ThemeBindings::setT_backgroundColor(*containerView, std::string(ReplaceKeys::backgroundColor));
    containerView->layer().setCornerRadius(12);
    for (const auto& image : {productImageView, promoProductImageView}) {
        image->setContentMode(ui::ContentMode::scaleAspectFit);
        image->setImage(Manager::getProductPlaceHolder(false));
    }
    setupMessageLabel();
    tapGesture_ = std::make_shared<ui::TapGestureRecognizer>([this](ui::GestureRecognizer&) { didTapOnReplacePromo(); });
    addGestureRecognizer(tapGesture_);
    replaceImageView->setContentMode(ui::ContentMode::scaleAspectFit);
    ThemeBindings::set_image(*replaceImageView, std::string(keys::theme::Notifications::PromoNotification::arrowImage));
    replaceImageView->setTintColor(ui::Color::black());
    if (Utilities::isRTL()) imagesStackView->setSemanticContentAttribute(ui::SemanticContentAttribute::forceRightToLeft);
    ui::setAccessibilityIdentifiers(*this);
}

void PromoReplaceNotificationView::setupMessageLabel() {
    ThemeBindings::set_font(*messageLabel, std::string(ReplaceKeys::messageLabelTextFont));
    ThemeBindings::set_textColor(*messageLabel, std::string(ReplaceKeys::messageLabelTextColor));
    messageLabel->setTextAlignment(ui::TextAlignment::center);
    messageLabel->setNumberOfLines(2);
    messageLabel->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
}

void PromoReplaceNotificationView::applyDataToUI(const Promotion& promo, std::shared_ptr<const ui::Image> productImage,
                                                 std::shared_ptr<const ui::Image> promoImage) {
    messageText_ = promo.promotionDescription();
    messageLabel->setText(messageText_);
    productImageView->setImage(std::move(productImage));
    promoProductImageView->setImage(std::move(promoImage));
}

void PromoReplaceNotificationView::didTapOnReplacePromo() {
    if (!wasReplaced_) {
        sendTap({{"promotionType", std::string("promo_replace")}});
        performAnimation();
    }
    wasReplaced_ = true;
}

void PromoReplaceNotificationView::performAnimation() {
    const auto from = productImageView->center();
    const auto to = promoProductImageView->center();
    auto arrow = replaceImageView;
    ui::View::animate(animationDuration_, [arrow] {
        arrow->setTransform(ui::AffineTransform::rotation(ui::Float(std::numbers::pi)));
    });
    animateThroughCurve(*productImageView, from, to, true);
    animateThroughCurve(*promoProductImageView, to, from, false);
}

std::pair<ui::Point, ui::Point> PromoReplaceNotificationView::curveControlPoints(ui::Point from, ui::Point to,
                                                                                 ui::Float height, bool throughTop) {
    if (throughTop) return {{from.x + 0.5f * height, from.y}, {to.x, to.y - height}};
    return {{from.x - 0.5f * height, from.y}, {to.x, to.y + height}};
}

void PromoReplaceNotificationView::animateThroughCurve(ui::View& view, ui::Point from, ui::Point to, bool throughTop) {
    const auto [c1, c2] = curveControlPoints(from, to, view.frame().size.height, throughTop);
    ui::KeyframeAnimation animation("position");
    for (int i = 0; i <= kCurveSamples; ++i) animation.values.push_back(cubicPoint(from, c1, c2, to, double(i) / kCurveSamples));
    animation.duration = animationDuration_;
    animation.timingFunction = ui::MediaTimingFunction::easeIn();
    animation.fillMode = ui::FillMode::forwards;
    animation.removedOnCompletion = false;
    view.layer().addAnimation(animation, kCurveAnimationKey);
}

}  // namespace kartova
