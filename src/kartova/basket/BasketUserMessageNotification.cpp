#include "kartova/basket/BasketUserMessageNotification.hpp"

#include "kartova/basket/ContactManager.hpp"
#include "kartova/config/ManagerPlatform.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/CustomizationLayerProtocol.hpp"
#include "kartova/slots/PushNotificationCustomizationProtocol.hpp"
#include "kartova/elements/extensions/ImageExtensions.hpp"
#include "kartova/elements/extensions/StringExtensions.hpp"
#include "kartova/keys/TextKeysSharedBasketNotifications.hpp"
#include "kartova/keys/ThemeKeysNotifications.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/util/TextOperations.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/text/Label.hpp"

namespace kartova {

namespace {

using ProductKeys = keys::theme::Notifications::BasketNotifications::BasketProductNotification;
using MemberTexts = keys::text::CartUserNotifications;

struct MemberBannerStyles {
    ui::TextAttributes name, message, action;
};

const MemberBannerStyles& memberBannerStyles() {
    static MemberBannerStyles styles;
    auto& resources = ResourceManager::shared();
    styles.name.font = resources.UIFontBy(ProductKeys::nameTextFont);
    styles.name.foregroundColor = resources.UIColorBy(ProductKeys::nameTextColor);
    styles.message.font = resources.UIFontBy(ProductKeys::messageLabelTextFont);
    styles.message.foregroundColor = resources.UIColorBy(ProductKeys::messageLabelTextColor);
    styles.action.font = resources.UIFontBy(ProductKeys::actionTextFont);
    styles.action.foregroundColor = resources.UIColorBy(ProductKeys::actionTextColor);
    return styles;
}

void memberBannerSetup(SharedBasketBannerView& banner) {
    ThemeBindings::setT_backgroundColor(*banner.containerView, std::string(ProductKeys::backgroundColor));
}

/// `prefix` + name + ": " + rest, the name and its colon in the name style.
ui::AttributedString namedText(const std::string& name, const std::string& rest, std::size_t* restStart = nullptr) {
    const std::string prefix = SharedBasketBannerView::directionPrefix();
    const auto& styles = memberBannerStyles();
    ui::AttributedString text(prefix + name + ": " + rest, styles.message);
    const auto start = ui::utf16Length(prefix);
    text.addAttributes(styles.name, {start, ui::utf16Length(name) + 1});
    if (restStart) *restStart = start + ui::utf16Length(name) + 2;
    return text;
}

}  // namespace

// ---- The member's share status, a declined invitation, a removal ------------------------------

BasketUserMessageNotification::BasketUserMessageNotification(const ui::Rect& frame) : SharedBasketBannerView(frame) {
    memberBannerSetup(*this);
    messageLabel->setAccessibilityIdentifier("BasketUserMessageNotification_messageLabel");
    closeUpButton->setAccessibilityIdentifier("BasketUserMessageNotification_closeUpButton");
    avatarImageView->setAccessibilityIdentifier("BasketUserMessageNotification_avatarImageView");
}

std::string BasketUserMessageNotification::cartNameWithBrackets(const CartPushContainer& push) {
    if (!push.cart || !push.cart->name) return {};
    // In the language's own quotation marks, as the other banners quote a basket's name.
    return " " + StringExtensions::quotedInInterfaceLanguage(*push.cart->name);
}

void BasketUserMessageNotification::setupNotification(const CartPushContainer& push, Cart::ShareStatus type) {
    if (!beginFilling(push)) return;
    setTextToLabel(push, type, ContactManager::contactName(*push.performer));
    setUserImage(*push.performer);
    reportShown();
}

void BasketUserMessageNotification::setTextToLabel(const CartPushContainer& push, Cart::ShareStatus type,
                                                   const std::string& name) {
    auto& resources = ResourceManager::shared();
    std::string status;
    switch (type) {
        case Cart::ShareStatus::cart: status = resources.LocalizedStringBy(MemberTexts::backFromCheckout); break;
        case Cart::ShareStatus::checkout: status = resources.LocalizedStringBy(MemberTexts::enteredCheckout); break;
        case Cart::ShareStatus::order:
            status = resources.LocalizedStringBy(MemberTexts::orderedProductsFromBasket) + " " +
                     (push.cart && push.cart->name ? *push.cart->name : std::string()) + " :-)";
            break;
    }
        // The bracketed name brings its own leading blank.
    messageLabel->setAttributedText(namedText(name, status + cartNameWithBrackets(push)));
}

void BasketUserMessageNotification::setupDeclineMessageNotification(const CartPushContainer& push) {
    if (!beginFilling(push)) return;
    const auto name = ContactManager::contactName(*push.performer);
    messageLabel->setAttributedText(namedText(name, ResourceManager::shared().LocalizedStringBy(MemberTexts::userDeclinedToShare)));
    setUserImage(*push.performer);
    reportShown();
}

void BasketUserMessageNotification::setupRemovedMessageNotification(const CartPushContainer& push) {
    if (!beginFilling(push)) return;
    const auto name = ContactManager::contactName(*push.performer);
    std::optional<std::string> cartName;
    if (push.cart && push.cart->name && !push.cart->name->empty()) {
        cartName = StringExtensions::quotedInInterfaceLanguage(*push.cart->name);
    }
    const auto text = compactedAndJoined(
        {name, ResourceManager::shared().LocalizedStringBy(MemberTexts::unshareMessage), cartName}, " ");
    messageLabel->setAttributedText(
        ui::AttributedString(directionPrefix() + text.value_or(""), memberBannerStyles().message));
    setUserImage(*push.performer);
    reportShown();
}

// ---- A product another member changed -----------------------------------------------------------

BasketProductUpdateNotification::BasketProductUpdateNotification(const ui::Rect& frame)
    : SharedBasketBannerView(frame) {
    memberBannerSetup(*this);
    leadingImageWidth = 56;
    productImageView = ui::View::make<ui::ImageView>();
    productImageView->setContentMode(ui::ContentMode::scaleAspectFit);
    productImageView->setImage(Manager::getProductPlaceHolder(false));
    containerView->addSubview(productImageView);
    messageLabel->setAccessibilityIdentifier("BasketProductUpdateNotification_messageLabel");
    productImageView->setAccessibilityIdentifier("BasketProductUpdateNotification_productImageView");
    avatarImageView->setAccessibilityIdentifier("BasketProductUpdateNotification_avatarImageView");
}

void BasketProductUpdateNotification::layoutSubviews() {
    SharedBasketBannerView::layoutSubviews();
    const auto W = bounds().size.width;
    const auto H = bounds().size.height;
    ui::Rect r{12, (H - 52) / 2, 52, 52};
    if (Utilities::isRTL()) r.origin.x = W - r.origin.x - r.size.width;
    productImageView->setFrame(r);
}

void BasketProductUpdateNotification::setupNotification(const CartPushContainer& push) {
    if (!beginFilling(push)) return;
    setTextToLabel(push, ContactManager::contactName(*push.performer));
    setUserImage(*push.performer);
    reportShown();
}

void BasketProductUpdateNotification::setTextToLabel(const CartPushContainer& push, const std::string& name) {
    const std::string productId = push.product ? push.product->productId : std::string();
    if (const auto product = Manager::DBGetProductByID(productId)) {
        const auto url = product->imageURLString();
        if (url.find("://") != std::string::npos) {
            ImageViewExtensions::LoadOptions options;
            options.showPreloader = true;
            ImageViewExtensions::loadImage(productImageView, url, options);
        }
    }
    ProductChangedNotificationMessage::Message message;
    if (const auto layer = CustomizationLayer::current()) {
        if (const auto pushes = layer->pushNotificationsCustomizationLayer()) {
            if (const auto carts = pushes->cartPushNotifications()) {
                if (const auto handler = carts->productChanged()) message = handler->message(push);
            }
        }
    }
    std::size_t start = 0;
    auto text = namedText(name, message.text, &start);
    if (message.count > 0) text.addAttributes(memberBannerStyles().action, {start, static_cast<std::size_t>(message.count)});
    messageLabel->setAttributedText(std::move(text));
}

}  // namespace kartova
