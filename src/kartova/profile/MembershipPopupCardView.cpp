#include "kartova/profile/MembershipPopupCardView.hpp"

#include "kartova/elements/extensions/ImageExtensions.hpp"
#include "kartova/elements/extensions/StringExtensions.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controls/ImageView.hpp"

namespace kartova {

MembershipPopupCardView::MembershipPopupCardView() : MembershipPopupCardView(ui::Rect{}) {}

MembershipPopupCardView::MembershipPopupCardView(const ui::Rect& frame) : ui::View(frame) {
    initCardStyle();
    initRetailerImageView("");
}

void MembershipPopupCardView::initCardStyle() {
    setBackgroundColor(ui::Color::white());
    auto& card = layer();
    card.setCornerRadius(18);
    card.setShadowColor(ui::Color::black());
    card.setShadowOpacity(0.3);
    card.setShadowRadius(1.15);
    card.setShadowOffset({0, 1});
    card.setMasksToBounds(false);
}

void MembershipPopupCardView::setIsActive(std::optional<bool> active) {
    isActive = active;
    // The shopper tells the chosen card from the others at a glance: a ring inside its white edge.
    const bool ringed = active.value_or(false);
    layer().setBorderWidth(ringed ? 3 : 0);
    layer().setBorderColor(ringed ? ResourceManager::shared().UIColorBy("Root.Colors.Brand") : ui::Color::clear());
}

void MembershipPopupCardView::initRetailerImageView(const std::string& url) {
    const ui::Float w = frame().width();
    const ui::Float h = frame().height();
    if (cardRetailerView) cardRetailerView->removeFromSuperview();
    cardRetailerView = ui::View::make<ui::ImageView>(ui::Rect{0.05 * w, 0.1 * h, w - 0.1 * w, h - 0.1 * h});
    if (!url.empty() && StringExtensions::isValidURL(url)) {
        ImageViewExtensions::LoadOptions options;
        options.showPreloader = true;
        options.placeholderImage = Utilities::placeholderKartovaLogoImage();
        ImageViewExtensions::loadImage(cardRetailerView, url, options);
    }
    cardRetailerView->setContentMode(ui::ContentMode::scaleAspectFit);
    cardRetailerView->setUserInteractionEnabled(false);
    cardRetailerView->setClipsToBounds(true);
    cardRetailerView->layer().setMasksToBounds(true);
    addSubview(cardRetailerView);
}

}  // namespace kartova
