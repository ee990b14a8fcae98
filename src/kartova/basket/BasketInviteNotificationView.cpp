#include "kartova/basket/BasketInviteNotificationView.hpp"

#include "kartova/basket/ContactManager.hpp"
#include "kartova/keys/TextKeysSharedBasketNotifications.hpp"
#include "kartova/keys/ThemeKeysNotifications.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/text/Label.hpp"

namespace kartova {

namespace {

using InviteKeys = keys::theme::Notifications::BasketNotifications::BasketInviteNotification;
using InviteTexts = keys::text::CartUserNotifications;

std::shared_ptr<ui::Button> inviteButton(const char* background, const char* titleColor, const char* font,
                                         const char* title) {
    auto button = ui::View::make<ui::Button>();
    ThemeBindings::setS_backgroundColor(*button, std::string(background));
    ThemeBindings::_setTitleColor(*button, std::string(titleColor), ui::controlStateNormal);
    ThemeBindings::_setTitle(*button, std::string(title), ui::controlStateNormal);
    button->titleLabel().setFont(ResourceManager::shared().UIFontBy(font));
    button->setClipsToBounds(true);
    return button;
}

}  // namespace

BasketInviteNotificationView::BasketInviteNotificationView(const ui::Rect& frame) : SharedBasketBannerView(frame) {
    ThemeBindings::setT_backgroundColor(*containerView, std::string(InviteKeys::backgroundColor));
    ThemeBindings::set_font(*messageLabel, std::string(InviteKeys::messageLabelTextFont));
    ThemeBindings::set_textColor(*messageLabel, std::string(InviteKeys::messageLabelTextColor));
    acceptButton = inviteButton(InviteKeys::acceptButtonBackgroundColor, InviteKeys::acceptButtonTitleColor,
                                InviteKeys::acceptButtonTitleFont, InviteTexts::acceptButtonText);
    acceptButton->addTarget(this, [this](ui::Control&) { acceptAction(); }, ui::touchUpInside);
    declineButton = inviteButton(InviteKeys::cancelButtonBackgroundColor, InviteKeys::cancelButtonTitleColor,
                                 InviteKeys::cancelButtonTitleFont, InviteTexts::cancelButtonText);
    declineButton->addTarget(this, [this](ui::Control&) { declineAction(); }, ui::touchUpInside);
    containerView->addSubview(acceptButton);
    containerView->addSubview(declineButton);
    messageLabel->setAccessibilityIdentifier("BasketInviteNotificationView_messageLabel");
    acceptButton->setAccessibilityIdentifier("BasketInviteNotificationView_acceptButton");
    declineButton->setAccessibilityIdentifier("BasketInviteNotificationView_declineButton");
    closeUpButton->setAccessibilityIdentifier("BasketInviteNotificationView_closeUpButton");
    avatarImageView->setAccessibilityIdentifier("BasketInviteNotificationView_userImage");
}

void BasketInviteNotificationView::layoutSubviews() {
    SharedBasketBannerView::layoutSubviews();
    const auto W = bounds().size.width;
    const auto H = bounds().size.height;
    const bool rtl = Utilities::isRTL();
    // The picture-to-text gap is tighter on the smallest phones.
    const ui::Float gap = W <= 320 ? 16 : 32;
    const ui::Float side = 48;
    const ui::Float textX = 16 + side + gap;
    const ui::Float closeSide = 32;
    const ui::Float textW = W - textX - closeSide - 12;
    messageLabel->setFrame({rtl ? W - textX - textW : textX, 12, textW, H - 12 - 44 - 16});
    const ui::Float buttonH = 36;
    const ui::Float buttonW = (W - 16 * 3) / 2;
    const ui::Float y = H - buttonH - 14;
    acceptButton->setFrame({rtl ? W - 16 - buttonW : 16, y, buttonW, buttonH});
    declineButton->setFrame({rtl ? 16 : 32 + buttonW, y, buttonW, buttonH});
    acceptButton->layer().setCornerRadius(buttonH / 2);
    declineButton->layer().setCornerRadius(buttonH / 2);
}

void BasketInviteNotificationView::setupNotification(const CartPushContainer& push, std::function<void()> accept,
                                                     std::function<void()> decline) {
    const bool hasPerformer = beginFilling(push);
    acceptButtonAction = std::move(accept);
    declineButtonAction = std::move(decline);
    if (!hasPerformer) return;
    setTextToLabel(ContactManager::contactName(*push.performer));
    setUserImage(*push.performer);
    reportShown();
}

void BasketInviteNotificationView::setTextToLabel(const std::optional<std::string>& name) {
    const std::string text = directionPrefix() + name.value_or("") + " " +
                             ResourceManager::shared().LocalizedStringBy(InviteTexts::isSharingCartWithYou);
    ui::TextAttributes style;
    style.font = ResourceManager::shared().UIFontBy(InviteKeys::messageLabelTextFont);
    style.foregroundColor = ResourceManager::shared().UIColorBy(InviteKeys::messageLabelTextColor);
    messageLabel->setAttributedText(ui::AttributedString(text, style));
}

void BasketInviteNotificationView::acceptAction() {
    if (acceptButtonAction) acceptButtonAction();
}

void BasketInviteNotificationView::declineAction() {
    if (declineButtonAction) declineButtonAction();
}

}  // namespace kartova
