#include "retailers/brenmoor/order/BrenmoorOrderViewEmptyFrameCell.hpp"

#include "kartova/keys/TextKeysProfile.hpp"
#include "kartova/keys/ThemeKeysProfile.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "retailers/brenmoor/order/BrenmoorOrderCardFrameCell.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/text/Label.hpp"

namespace kartova {

BrenmoorOrderViewEmptyFrameCell::BrenmoorOrderViewEmptyFrameCell() : BrenmoorOrderViewEmptyFrameCell(ui::Rect{}) {}

BrenmoorOrderViewEmptyFrameCell::BrenmoorOrderViewEmptyFrameCell(const ui::Rect& frame) : ReusebleCell(frame) {
    setupImage();
    initEmptyLabel();
}

void BrenmoorOrderViewEmptyFrameCell::awakeFromNib() {
    ReusebleCell::awakeFromNib();
    setupImage();
    initEmptyLabel();
}

void BrenmoorOrderViewEmptyFrameCell::applyAttribute(const ReusebleCellAttribute& attribute) {
    ReusebleCell::applyAttribute(attribute);
    setupImage();
    initEmptyLabel();
}

void BrenmoorOrderViewEmptyFrameCell::setupImage() {
    if (!containerView) return;
    using Card = BrenmoorOrderCardFrameCell;
    const auto body = containerView->frame();
    const ui::Rect frame{2 * (body.size.width - Card::imageWidth) / 3, body.origin.y, Card::imageWidth, Card::imageHeight};
    if (!noOrdersYetImage) {
        noOrdersYetImage = ui::View::make<ui::ImageView>(frame);
        noOrdersYetImage->setAccessibilityIdentifier("BrenmoorOrderViewEmptyFrameCell_noOrdersYetImage");
        ThemeBindings::set_image(*noOrdersYetImage, std::string(ProfileControllerTheme::profileNoOrdersYetImage));
        containerView->addSubview(noOrdersYetImage);
        return;
    }
    noOrdersYetImage->setFrame(frame);
}

void BrenmoorOrderViewEmptyFrameCell::initEmptyLabel() {
    if (!containerView || !noOrdersYetImage) return;
    using Card = BrenmoorOrderCardFrameCell;
    const auto width = 0.8 * containerViewFrame.size.width;
    const ui::Rect frame{(containerViewFrame.size.width - width) / 2,
                         noOrdersYetImage->frame().size.height + Card::labelSpaceFromTop, width, Card::labelHeight};
    if (!emptyLabel) {
        emptyLabel = ui::View::make<ui::Label>(frame);
        emptyLabel->setAccessibilityIdentifier("BrenmoorOrderViewEmptyFrameCell_emptyLabel");
        ThemeBindings::set_text(*emptyLabel, std::string(keys::text::Profile::BottomCardViews::Orders::emptyLabel));
        ThemeBindings::set_font(*emptyLabel, std::string(ProfileControllerTheme::ordersPlaceholderTextFont));
        ThemeBindings::set_textColor(*emptyLabel, std::string(ProfileControllerTheme::ordersPlaceholderTextColor));
        emptyLabel->setTextAlignment(ui::TextAlignment::center);
        emptyLabel->setAdjustsFontSizeToFitWidth(true);
        containerView->addSubview(emptyLabel);
        return;
    }
    emptyLabel->setFrame(frame);
}

}  // namespace kartova
