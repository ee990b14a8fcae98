#pragma once

namespace kartova {

/// Text keys of shared-basket pushes and their banners.
struct CartUserNotificationsLocalized {
#define KARTOVA_CART_PUSH_KEY(member, suffix) \
    static constexpr const char* member = "Notifications.CartUserNotifications." suffix;
    KARTOVA_CART_PUSH_KEY(changedProductQuantity, "ChangedProductQuantity")
    KARTOVA_CART_PUSH_KEY(in, "In")
    KARTOVA_CART_PUSH_KEY(acceptButtonText, "AcceptButtonText")
    KARTOVA_CART_PUSH_KEY(cancelButtonText, "CancelButtonText")
    KARTOVA_CART_PUSH_KEY(unshareMessage, "UnshareMessage")
    KARTOVA_CART_PUSH_KEY(userDeclinedToShare, "UserDeclinedToShare")
    KARTOVA_CART_PUSH_KEY(orderedProductsFromBasket, "OrderedProductsFromBasket")
    KARTOVA_CART_PUSH_KEY(inSharedBasket, "InSharedBasket")
    KARTOVA_CART_PUSH_KEY(enteredCheckout, "EnteredCheckout")
    KARTOVA_CART_PUSH_KEY(backFromCheckout, "BackFromCheckout")
    KARTOVA_CART_PUSH_KEY(increasedNumberOfItems, "IncreasedNumberOfItems")
    KARTOVA_CART_PUSH_KEY(decreasedNumberOfItems, "DecreasedNumberOfItems")
    KARTOVA_CART_PUSH_KEY(isSharingCartWithYou, "IsSharingCartWithYou")
    KARTOVA_CART_PUSH_KEY(addedPrefix, "AddedPrefix")
    KARTOVA_CART_PUSH_KEY(removedPrefix, "RemovedPrefix")
#undef KARTOVA_CART_PUSH_KEY
};

}  // namespace kartova
