#include "kartova/basket/SharedBasketBannerView.hpp"

#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/user/Contact.hpp"
#include "kartova/basket/ContactManager.hpp"
#include "kartova/elements/extensions/ImageExtensions.hpp"
#include "kartova/elements/extensions/ViewDecorations.hpp"
#include "kartova/keys/ThemeKeysNotifications.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/text/Label.hpp"

#include <algorithm>
#include <cmath>

namespace kartova {

namespace {
using CloseButtonKeys = keys::theme::Notifications::BasketNotifications::BasketInviteNotification;
}  // namespace

SharedBasketBannerView::SharedBasketBannerView(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(ui::Color::clear());
    setClipsToBounds(false);
    containerView = ui::View::make<ui::View>();
    addSubview(containerView);
    avatarImageView = ui::View::make<ui::ImageView>();
    avatarImageView->setContentMode(ui::ContentMode::scaleAspectFill);
    avatarImageView->setClipsToBounds(true);
    avatarImageView->setImage(Utilities::getPlaceholderForUserPic(std::nullopt));
    containerView->addSubview(avatarImageView);
    messageLabel = ui::View::make<ui::Label>();
    messageLabel->setNumberOfLines(0);
    messageLabel->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
    messageLabel->setTextAlignment(Utilities::isRTL() ? ui::TextAlignment::right : ui::TextAlignment::left);
    containerView->addSubview(messageLabel);
    closeUpButton = ui::View::make<ui::Button>();
    closeUpButton->setBackgroundColor(ui::Color::clear());
    closeUpButton->setTitle("", ui::controlStateNormal);
    ThemeBindings::_setImage(*closeUpButton, std::string(CloseButtonKeys::closeUpButtonImage), ui::controlStateNormal);
    closeUpButton->addTarget(this, [this](ui::Control&) { closeUpAction(); }, ui::touchUpInside);
    containerView->addSubview(closeUpButton);
    ViewExtensions::setCardView(*this, 0, 3.5, {0, 0}, 0.25f, ui::Color::white(1.0 / 3, 0.8));
}

std::string SharedBasketBannerView::directionPrefix() { return Utilities::isRTL() ? kRightToLeftMark : ""; }

void SharedBasketBannerView::closeUpAction() { ui::BannerPresenter::shared().hide(true); }

namespace {
constexpr ui::Float kBannerAvatarSide = 48;
constexpr ui::Float kBannerCloseSide = 32;
constexpr ui::Float kBannerMargin = 16;
}  // namespace

ui::Size SharedBasketBannerView::messageFittingSize(const ui::Size& size) const {
    const auto W = size.width > 0 ? size.width : bounds().size.width;
    const ui::Float textX = kBannerMargin + leadingImageWidth + kBannerAvatarSide + 12;
    const ui::Float textWidth = std::max<ui::Float>(1, W - textX - kBannerCloseSide - 12);
    const auto text = messageLabel->sizeThatFits({textWidth, 0}).height;
    // The message takes the banner's height less its margins above and below (layoutSubviews).
    return {W, std::max(kHeight, std::ceil(text) + 2 * kBannerMargin)};
}

void SharedBasketBannerView::layoutSubviews() {
    ui::View::layoutSubviews();
    const auto W = bounds().size.width;
    const auto H = bounds().size.height;
    const bool rtl = Utilities::isRTL();
    const auto mirror = [&](ui::Rect r, ui::Float width) {
        if (rtl) r.origin.x = width - r.origin.x - r.size.width;
        return r;
    };
    containerView->setFrame({0, 0, W, H});
    const ui::Float side = kBannerAvatarSide;
    const ui::Float top = std::min<ui::Float>(kBannerMargin, (H - side) / 2);
    avatarImageView->setFrame(mirror({kBannerMargin + leadingImageWidth, top, side, side}, W));
    avatarImageView->layer().setCornerRadius(side / 2);
    const ui::Float closeSide = kBannerCloseSide;
    closeUpButton->setFrame(mirror({W - closeSide - 8, 8, closeSide, closeSide}, W));
    const ui::Float textX = kBannerMargin + leadingImageWidth + side + 12;
    messageLabel->setFrame(mirror({textX, top - 4, W - textX - closeSide - 12, std::max<ui::Float>(side + 8, H - 2 * top)}, W));
}

bool SharedBasketBannerView::beginFilling(const CartPushContainer& push) {
    messageId_ = std::to_string(push.id);
    return push.performer.has_value();
}

void SharedBasketBannerView::setUserImage(const CartPerformerPushObject& performer) {
    if (performer.avatar) {
        if (performer.avatar->find("://") == std::string::npos) return;
        ImageViewExtensions::LoadOptions options;
        options.showPreloader = true;
        options.placeholderImage = Utilities::getPlaceholderForUserPic(std::nullopt);
        ImageViewExtensions::loadImage(avatarImageView, *performer.avatar, options);
        return;
    }
    const auto contact = ContactManager::fetchContact(performer.mobilePhone);
    if (!contact) return;
    if (const auto data = contact->image(); data && !data->empty()) {
        if (auto image = ui::Image::decode(*data)) avatarImageView->setImage(image);
    }
}

void SharedBasketBannerView::reportShown() {
    if (const auto events = KovaEventManager::current()) events->shareMessageShow(Json{{"share_type", "share_cart"}});
}

}  // namespace kartova
