#pragma once

// Text keys of the shared-basket banners on the shelf (written out so the demo's language files
// carry them).

namespace kartova::keys::text {

struct CartUserNotifications {
    static constexpr const char* acceptButtonText = "Notifications.CartUserNotifications.AcceptButtonText";
    static constexpr const char* cancelButtonText = "Notifications.CartUserNotifications.CancelButtonText";
    static constexpr const char* isSharingCartWithYou = "Notifications.CartUserNotifications.IsSharingCartWithYou";
    static constexpr const char* userDeclinedToShare = "Notifications.CartUserNotifications.UserDeclinedToShare";
    static constexpr const char* unshareMessage = "Notifications.CartUserNotifications.UnshareMessage";
    static constexpr const char* backFromCheckout = "Notifications.CartUserNotifications.BackFromCheckout";
    static constexpr const char* enteredCheckout = "Notifications.CartUserNotifications.EnteredCheckout";
    static constexpr const char* orderedProductsFromBasket =
        "Notifications.CartUserNotifications.OrderedProductsFromBasket";
    static constexpr const char* changedProductQuantity = "Notifications.CartUserNotifications.ChangedProductQuantity";
    static constexpr const char* increasedNumberOfItems = "Notifications.CartUserNotifications.IncreasedNumberOfItems";
    static constexpr const char* decreasedNumberOfItems = "Notifications.CartUserNotifications.DecreasedNumberOfItems";
    static constexpr const char* addedPrefix = "Notifications.CartUserNotifications.AddedPrefix";
    static constexpr const char* removedPrefix = "Notifications.CartUserNotifications.RemovedPrefix";
    static constexpr const char* in = "Notifications.CartUserNotifications.In";
    static constexpr const char* inSharedBasket = "Notifications.CartUserNotifications.InSharedBasket";
    /// Shown when accepting a shared basket fails.
    static constexpr const char* acceptFailed = "Notifications.CartUserNotifications.AcceptFailed";
    /// Shown when the server does not take a basket's new name.
    static constexpr const char* renameFailed = "Notifications.CartUserNotifications.RenameFailed";
};

}  // namespace kartova::keys::text
