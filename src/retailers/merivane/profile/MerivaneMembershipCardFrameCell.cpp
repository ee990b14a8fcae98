#include "retailers/merivane/profile/MerivaneMembershipCardFrameCell.hpp"

#include "kartova/common/Constants.hpp"
#include "kartova/util/ViewExtensions.hpp"
#include "kartova/keys/ThemeKeysProfile.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/layers/Path.hpp"
#include "ui/layers/ShapeLayers.hpp"

namespace kartova {

// --- MerivaneMembershipCardFrameView -----------------------------------------------------------

void MerivaneMembershipCardFrameView::setupBackgroundImageView() {
    const ui::Rect frame{0, 0, bounds().width(), bounds().height()};
    if (!backgroundImageView_) {
        backgroundImageView_ = ui::View::make<ui::ImageView>(frame);
        backgroundImageView_->setContentMode(ui::ContentMode::scaleToFill);
        backgroundImageView_->setAccessibilityIdentifier("MerivaneMembershipCardFrameView_backgroundImageView");
        addSubview(backgroundImageView_);
    } else {
        backgroundImageView_->setFrame(frame);
    }
    // The corners follow the picture's height.
    const auto picture = backgroundImageView_->bounds();
    auto mask = ui::ShapeLayer::create();
    mask->setFrame(picture);
    mask->setPath(ui::Path::roundedRect(picture, picture.height() / 5));
    backgroundImageView_->layer().setMask(mask);
}

void MerivaneMembershipCardFrameView::bindThemePictureIfEmpty() {
    setupBackgroundImageView();
    if (backgroundImageView_->image()) return;
    ThemeBindings::set_image(*backgroundImageView_,
                             std::string(keys::theme::BottomCardViews::MembershipCard::backgroundImage));
}

void MerivaneMembershipCardFrameView::initNoMembershipCard(bool /*hidingPlus*/) { bindThemePictureIfEmpty(); }

void MerivaneMembershipCardFrameView::initExistMembershipCard(const std::string& /*cardNumber*/,
                                                              const std::string& /*email*/) {
    bindThemePictureIfEmpty();
}

// --- MerivaneMembershipCardFrameCell -----------------------------------------------------------

MerivaneMembershipCardFrameCell::MerivaneMembershipCardFrameCell() { setupUI(); }

MerivaneMembershipCardFrameCell::MerivaneMembershipCardFrameCell(const ui::Rect& frame) : KovaMembershipCardCell(frame) {
    setupUI();
}

void MerivaneMembershipCardFrameCell::setupUI() {
    // The face fills the card: no padding here.
    setupCardStyle();
    initCardView();
    cardView_->setupBackgroundImageView();
}

void MerivaneMembershipCardFrameCell::setupCardStyle() {
    if (!containerView) return;
    ViewExtensions::dropShadow(*containerView, ui::Color::black(), 0.5f, {0, 0}, 5, true, true);
}

void MerivaneMembershipCardFrameCell::initCardView() {
    const ui::Rect frame{0, 0, containerViewFrame.width(), containerViewFrame.height()};
    if (!cardView_) {
        cardView_ = ui::View::make<MerivaneMembershipCardFrameView>(frame);
        addSubview(cardView_);  // into the container
        return;
    }
    cardView_->setFrame(frame);
}

void MerivaneMembershipCardFrameCell::applyAttribute(const ReusebleCellAttribute& attribute) {
    KovaMembershipCardCell::applyAttribute(attribute);
}

void MerivaneMembershipCardFrameCell::setupCell(const CardCellParams& params) {
    setupUI();
    // Only a card with a number is this card's record.
    if (const auto card = ProfileCards::param<UserMemberShip>(params, Constants::K_DATA)) {
        if (const auto number = card->cardNumber(); number && !number->empty()) membership = card;
    }
    cardView_->bindThemePictureIfEmpty();
}

}  // namespace kartova
