#include "kartova/checkout/views/PurchaseProductPromoCell.hpp"

#include "kartova/elements/extensions/ImageExtensions.hpp"
#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "kartova/keys/TextKeysShelf.hpp"
#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/resources/ElementCustomization.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/Outlets.hpp"

#include <algorithm>
#include <cmath>

namespace kartova {

PurchaseProductPromoCell::PurchaseProductPromoCell()
    : imageContainer(ui::View::make<ui::View>()),
      promoImage(ui::View::make<ui::ImageView>()),
      stackView(ui::View::make<ui::View>()),
      promoText(ui::View::make<MarqueeLabel>()),
      orLabel(ui::View::make<ui::Label>()) {
    contentView()->addSubview(imageContainer);
    imageContainer->addSubview(promoImage);
    contentView()->addSubview(stackView);
    stackView->addSubview(promoText);
    stackView->addSubview(orLabel);
    KARTOVA_OUTLET(imageContainer);
    KARTOVA_OUTLET(promoImage);
    KARTOVA_OUTLET(stackView);
    KARTOVA_OUTLET(promoText);
    KARTOVA_OUTLET(orLabel);
    ui::setAccessibilityIdentifiers(*this);
}

void PurchaseProductPromoCell::awakeFromNib() {
    ui::CollectionViewCell::awakeFromNib();
    setupPromoLabel();
    // The tint follows theme updates, as the separator text follows the language.
    ThemeBindings::setS_tintColor(*promoImage, std::string(keys::theme::BottomBar::starButtonFilledColor));
    promoImage->setContentMode(ui::ContentMode::scaleAspectFit);
    setupOr();
}

void PurchaseProductPromoCell::setupPromoLabel() {
    ElementCustomization::setCustomization(*promoText, keys::theme::ProductInfoView::promotionCellLabel);
    promoText->setType(MarqueeLabel::Type::continuous);
    promoText->setTextAlignment(ui::TextAlignment::left);
    promoText->setFadeLength(10);
    promoText->setAnimationCurve(ui::AnimationCurve::easeInOut);
    promoText->setSpeed(MarqueeLabel::SpeedLimit::rate(30));
    promoText->setBackgroundColor(ui::Color::clear());
}

void PurchaseProductPromoCell::setupOr() {
    orLabel->setTextColor(ui::Color::gray());
    orLabel->setTextAlignment(ui::TextAlignment::center);
    ThemeBindings::set_text(*orLabel, std::string(keys::text::ProductInfoView::PromotionInnerCell::or_));
}

void PurchaseProductPromoCell::setupInnerPromotionCell(const Promotion& promo, bool hideOr) {
    promotion_ = promo;
    promoText->setText(promo.promotionDescription());
    orLabel->setHidden(hideOr);
    const auto icon = promo.promotionIcon();
    if (icon.empty()) {
        ImageViewExtensions::cancelImageLoad(*promoImage);
        promoImage->setImage(nullptr);
    } else {
        ImageViewExtensions::loadImage(promoImage, icon);
    }
    setNeedsLayout();
}

void PurchaseProductPromoCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    const auto size = contentView()->bounds().size;
    const ui::Float side = std::min<ui::Float>(size.height, 24);
    const bool rtl = Utilities::isRTL();
    imageContainer->setFrame({rtl ? size.width - side : 0, (size.height - side) / 2, side, side});
    promoImage->setFrame(imageContainer->bounds());
    const ui::Float textX = rtl ? 0 : side + 8;
    stackView->setFrame({textX, 0, std::max<ui::Float>(0, size.width - side - 8), size.height});
    const auto stack = stackView->bounds().size;
    const ui::Float orHeight = orLabel->isHidden() ? 0 : 16;
    // The text keeps its left alignment; right to left it hugs its text against the picture, so
    // it still reads from the right (a text too long for the column runs the column's width).
    const ui::Float textWidth = rtl ? std::min(stack.width, std::ceil(promoText->intrinsicContentSize().width)) : stack.width;
    promoText->setFrame({stack.width - textWidth, 0, textWidth, stack.height - orHeight});
    // The separator stands between two promotions, not under one text: centred on the cell.
    orLabel->setFrame({-stackView->frame().minX(), stack.height - orHeight, size.width, orHeight});
}

void VelmstadDeletionButtonSetup::startSetuping(const std::vector<std::shared_ptr<ui::View>>&, double) {}

void VelmstadDeletionButtonSetup::deleteButtonSwipeHandler(ui::GestureRecognizer&) {}

}  // namespace kartova
