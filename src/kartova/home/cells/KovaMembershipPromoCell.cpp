#include "kartova/home/cells/KovaMembershipPromoCell.hpp"

#include "kartova/keys/ThemeKeysHome.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/layers/Path.hpp"

namespace kartova {

MembershipCell::MembershipCell() {
    membershipImageView = ui::View::make<ui::ImageView>();
    contentView()->addSubview(membershipImageView);
    setupImageView();
    setupView();
}

void MembershipCell::layoutSubviews() {
    KovaMembershipPromoCell::layoutSubviews();
    membershipImageView->setFrame(contentView()->bounds().insetBy(8, 8));
    setupImageView();
    setupView();
}

void MembershipCell::setupImageView() {
    membershipImageView->setContentMode(ui::ContentMode::scaleAspectFill);
    const auto bounds = membershipImageView->bounds();
    // All four corners rounded by a fifth of the picture's height.
    membershipImageView->layer().setCornerRadius(membershipImageView->frame().height() / 5);
    membershipImageView->setClipsToBounds(bounds.height() > 0);
}

void MembershipCell::setupView() {
    contentView()->setBackgroundColor(ui::Color::clear());
    ThemeBindings::setT_backgroundColor(*this, std::string(keys::theme::HomePage::CellHeader::backgroundColor));
    layer().setCornerRadius(frame().height() / 5);
    layer().setShadowColor(ui::Color::black());
    layer().setShadowOpacity(0.35);
    layer().setShadowRadius(2.0);
    layer().setShadowOffset(ui::Size{0, 1});
    layer().setMasksToBounds(false);
}

}  // namespace kartova
