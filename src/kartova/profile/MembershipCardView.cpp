#include "kartova/profile/MembershipCardView.hpp"

#include "kartova/util/DeviceClass.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/core/DeviceProfile.hpp"

namespace kartova {

MembershipCardView::MembershipCardView() : MembershipCardView(ui::Rect{}) {}

MembershipCardView::MembershipCardView(const ui::Rect& frame) : ui::View(frame) {
    padding = DeviceClass::screen() == DeviceTypes::iphone5 ? 4 : 4 * ui::Screen::main().scale();
    initCardStyle();
    initRetailerImageView();
}

MembershipCardView::MembershipCardView(FromArchive, const ui::Rect& frame) : ui::View(frame) {
    initCardStyle();
    initRetailerImageView();
}

void MembershipCardView::layoutSubviews() {
    ui::View::layoutSubviews();
    initCardStyle();
    initRetailerImageView();
}

void MembershipCardView::initCardStyle() {
    setBackgroundColor(cardColor);
    auto& card = layer();
    card.setCornerRadius(18);
    card.setShadowColor(ui::Color::black());
    card.setShadowOpacity(0.5);
    card.setShadowOffset({0, 1.5});
    card.setMasksToBounds(false);
}

void MembershipCardView::initRetailerImageView() {
    const ui::Float p = padding;
    const ui::Rect inner{4 * p, 4 * p, frame().width() - 8 * p, frame().height() - 8 * p};
    if (cardRetailer) {
        cardRetailer->setFrame(inner);
        return;
    }
    cardRetailer = ui::View::make<ui::ImageView>(inner);
    cardRetailer->setContentMode(ui::ContentMode::scaleAspectFit);
    cardRetailer->setUserInteractionEnabled(false);
    cardRetailer->setClipsToBounds(true);
    cardRetailer->layer().setMasksToBounds(true);
    addSubview(cardRetailer);
}

}  // namespace kartova
