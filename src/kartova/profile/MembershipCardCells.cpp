#include "kartova/profile/MembershipCardCells.hpp"

#include "kartova/common/Constants.hpp"
#include "kartova/elements/extensions/ImageExtensions.hpp"
#include "kartova/elements/extensions/StringExtensions.hpp"
#include "kartova/elements/extensions/ViewDecorations.hpp"
#include "kartova/keys/ThemeKeysProfile.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/storage/ManagerStoreQueries.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/text/Label.hpp"

#include <algorithm>

namespace kartova {

namespace {

using MembershipCardTheme = keys::theme::BottomCardViews::AddressCard;

constexpr ui::Float kCardNameHeight = 28;

}  // namespace

// --- KovaMembershipCardCell --------------------------------------------------------------------

void KovaMembershipCardCell::setupUI() { padding = ProfileCards::devicePadding(); }

void KovaMembershipCardCell::setupCell(const CardCellParams& /*params*/) { setupUI(); }

void KovaMembershipCardCell::layoutSubviews() {
    ReusebleCell::layoutSubviews();
    setupUI();
}

void KovaMembershipCardCell::applyAttribute(const ReusebleCellAttribute& attribute) {
    ReusebleCell::applyAttribute(attribute);
    setupUI();
}

// --- MembershipCardFrameCell -------------------------------------------------------------------

MembershipCardFrameCell::MembershipCardFrameCell() { setupUI(); }

MembershipCardFrameCell::MembershipCardFrameCell(const ui::Rect& frame) : KovaMembershipCardCell(frame) { setupUI(); }

void MembershipCardFrameCell::setupUI() {
    KovaMembershipCardCell::setupUI();
    setupCardStyle();
    setupBackgroundImageView();
    layoutNameLabel();
}

void MembershipCardFrameCell::applyAttribute(const ReusebleCellAttribute& attribute) {
    KovaMembershipCardCell::applyAttribute(attribute);
}

void MembershipCardFrameCell::setupCardStyle() {
    if (!containerView) return;
    ViewExtensions::setCardView(*containerView, cornerRadius, 2, {0.5, 1.0}, 0.35f, ui::Color::black());
    containerView->setBackgroundColor(ui::Color::white());
}

void MembershipCardFrameCell::setupBackgroundImageView() {
    const auto size = containerViewFrame.size;
    const ui::Float p = padding;
    // The club's name, when shown, takes the bottom of the card.
    const ui::Float name = retailerNameLabel && !retailerNameLabel->isHidden() ? kCardNameHeight : 0;
    const ui::Rect frame{2 * p, 2 * p, std::max<ui::Float>(0, size.width - 4 * p),
                         std::max<ui::Float>(0, size.height - 4 * p - name)};
    if (!backgroundImageView) {
        backgroundImageView = ui::View::make<ui::ImageView>(frame);
        backgroundImageView->setContentMode(ui::ContentMode::scaleAspectFit);
        backgroundImageView->setAccessibilityIdentifier("MembershipCardFrameCell_backgroundImageView");
        addSubview(backgroundImageView);
        return;
    }
    backgroundImageView->setFrame(frame);
}

void MembershipCardFrameCell::layoutNameLabel() {
    if (!retailerNameLabel) return;
    const auto size = containerViewFrame.size;
    const ui::Float p = padding;
    retailerNameLabel->setFrame({2 * p, std::max<ui::Float>(0, size.height - 2 * p - kCardNameHeight),
                                 std::max<ui::Float>(0, size.width - 4 * p), kCardNameHeight});
}

void MembershipCardFrameCell::setupCell(const CardCellParams& params) {
    setupUI();
    if (const auto card = ProfileCards::param<UserMemberShip>(params, Constants::K_DATA)) {
        membership = card;
        setMembershipImage(card->sourceID());
        return;
    }
    if (const auto retailer = ProfileCards::param<Retailer>(params, Constants::K_DATA)) {
        membership.reset();
        setMembershipImage(retailer->retailerId());
        return;
    }
    Utilities::print("Membership is nil");
}

void MembershipCardFrameCell::setMembershipImage(std::int64_t retailerID) {
    const auto retailer = Manager::DBGetSourceByID(retailerID);
    // A logo alone does not say which club a card belongs to: the club's name goes under it.
    showRetailerName(retailer ? retailer->retailerName() : std::string());
    const auto logo = retailer ? retailer->retailerTopLogo() : std::string();
    if (retailer && !logo.empty() && StringExtensions::isValidURL(logo)) {
        backgroundImageView->setContentMode(ui::ContentMode::scaleAspectFit);
        ImageViewExtensions::LoadOptions options;
        options.showPreloader = true;
        ImageViewExtensions::loadImage(backgroundImageView, logo, options);
        return;
    }
    ImageViewExtensions::cancelImageLoad(*backgroundImageView);
    // The small placeholder logo keeps its own size in the middle of a large card.
    backgroundImageView->setContentMode(ui::ContentMode::center);
    ImageViewExtensions::animateChangeOfImages(*backgroundImageView, Utilities::placeholderKartovaLogoImage(),
                                               kPlaceholderFadeDuration);
}

void MembershipCardFrameCell::showRetailerName(const std::string& name) {
    if (name.empty()) {
        if (retailerNameLabel) retailerNameLabel->setHidden(true);
        setupBackgroundImageView();
        return;
    }
    if (!retailerNameLabel) {
        retailerNameLabel = ui::View::make<ui::Label>();
        retailerNameLabel->setAccessibilityIdentifier("MembershipCardFrameCell_retailerNameLabel");
        retailerNameLabel->setTextAlignment(ui::TextAlignment::center);
        retailerNameLabel->setBackgroundColor(ui::Color::clear());
        ThemeBindings::set_font(*retailerNameLabel, std::string(MembershipCardTheme::addressCardNameLabelTextFont));
        ThemeBindings::set_textColor(*retailerNameLabel, std::string(MembershipCardTheme::addressCardNameLabelTextColor));
        addSubview(retailerNameLabel);
        layoutNameLabel();
    }
    retailerNameLabel->setHidden(false);
    retailerNameLabel->setText(name);
    setupBackgroundImageView();
}

}  // namespace kartova
