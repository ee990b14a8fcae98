#pragma once

// Theme keys of the in-app banners about shared baskets and promotions.

namespace kartova::keys::theme {

struct Notifications {
    struct BasketNotifications {
        struct BasketAddedUserNotifications {
            static constexpr const char* backgroundColor =
                "Notifications.BasketNotifications.BasketAddedUserNotification.BackgroundColor";
            static constexpr const char* messageLabelTextColor =
                "Notifications.BasketNotifications.BasketAddedUserNotification.MessageLabelTextColor";
            static constexpr const char* messageLabelTextFont =
                "Notifications.BasketNotifications.BasketAddedUserNotification.MessageLabelTextFont";

        private:
            static constexpr const char* path =
                "Notifications.BasketNotifications.BasketAddedUserNotification.";
        };

        struct BasketInviteNotification {
            static constexpr const char* backgroundColor =
                "Notifications.BasketNotifications.BasketInviteNotification.BackgroundColor";
            static constexpr const char* messageLabelTextColor =
                "Notifications.BasketNotifications.BasketInviteNotification.MessageLabelTextColor";
            static constexpr const char* cancelButtonTitleColor =
                "Notifications.BasketNotifications.BasketInviteNotification.CancelButtonTitleColor";
            static constexpr const char* cancelButtonBackgroundColor =
                "Notifications.BasketNotifications.BasketInviteNotification.CancelButtonBackgroundColor";
            static constexpr const char* acceptButtonTitleColor =
                "Notifications.BasketNotifications.BasketInviteNotification.AcceptButtonTitleColor";
            static constexpr const char* acceptButtonBackgroundColor =
                "Notifications.BasketNotifications.BasketInviteNotification.AcceptButtonBackgroundColor";
            static constexpr const char* messageLabelTextFont =
                "Notifications.BasketNotifications.BasketInviteNotification.MessageLabelTextFont";
            static constexpr const char* acceptButtonTitleFont =
                "Notifications.BasketNotifications.BasketInviteNotification.AcceptButtonTitleFont";
            static constexpr const char* cancelButtonTitleFont =
                "Notifications.BasketNotifications.BasketInviteNotification.CancelButtonTitleFont";
            static constexpr const char* closeUpButtonImage =
                "Notifications.BasketNotifications.BasketInviteNotification.CloseUpButtonImage";

        private:
            static constexpr const char* path =
                "Notifications.BasketNotifications.BasketInviteNotification.";
        };

        struct BasketRenameNotification {
            static constexpr const char* backgroundColor =
                "Notifications.BasketNotifications.BasketRenameNotification.BackgroundColor";
            static constexpr const char* messageLabelTextColor =
                "Notifications.BasketNotifications.BasketRenameNotification.MessageLabelTextColor";
            static constexpr const char* messageLabelTextFont =
                "Notifications.BasketNotifications.BasketRenameNotification.MessageLabelTextFont";

        private:
            static constexpr const char* path =
                "Notifications.BasketNotifications.BasketRenameNotification.";
        };

        struct BasketProductNotification {
            static constexpr const char* backgroundColor =
                "Notifications.BasketNotifications.BasketProductNotification.BackgroundColor";
            static constexpr const char* messageLabelTextColor =
                "Notifications.BasketNotifications.BasketProductNotification.MessageLabelTextColor";
            static constexpr const char* messageLabelTextFont =
                "Notifications.BasketNotifications.BasketProductNotification.MessageLabelTextFont";
            static constexpr const char* nameTextFont =
                "Notifications.BasketNotifications.BasketProductNotification.NameTextFont";
            static constexpr const char* nameTextColor =
                "Notifications.BasketNotifications.BasketProductNotification.NameTextColor";
            static constexpr const char* actionTextFont =
                "Notifications.BasketNotifications.BasketProductNotification.ActionTextFont";
            static constexpr const char* actionTextColor =
                "Notifications.BasketNotifications.BasketProductNotification.ActionTextColor";

        private:
            static constexpr const char* path =
                "Notifications.BasketNotifications.BasketProductNotification.";
        };

    private:
        static constexpr const char* subPath = "Notifications.BasketNotifications.";
    };

    struct PromoNotification {
        struct PromoMoreNotification {
            static constexpr const char* backgroundColor =
                "Notifications.PromoNotifications.PromoMoreNotification.BackgroundColor";
            static constexpr const char* messageLabelTextColor =
                "Notifications.PromoNotifications.PromoMoreNotification.MessageLabelTextColor";
            static constexpr const char* messageLabelTextFont =
                "Notifications.PromoNotifications.PromoMoreNotification.MessageLabelTextFont";

        private:
            static constexpr const char* path =
                "Notifications.PromoNotifications.PromoMoreNotification.";
        };

        struct PromoReplaceNotification {
            static constexpr const char* backgroundColor =
                "Notifications.PromoNotifications.PromoReplaceNotification.BackgroundColor";
            static constexpr const char* messageLabelTextColor =
                "Notifications.PromoNotifications.PromoReplaceNotification.MessageLabelTextColor";
            static constexpr const char* messageLabelTextFont =
                "Notifications.PromoNotifications.PromoReplaceNotification.MessageLabelTextFont";

        private:
            static constexpr const char* path =
                "Notifications.PromoNotifications.PromoReplaceNotification.";
        };

        struct PromoDefaultNotification {
            static constexpr const char* backgroundColor =
                "Notifications.PromoNotifications.PromoDefaultNotification.BackgroundColor";
            static constexpr const char* promoTextLabelTextFont =
                "Notifications.PromoNotifications.PromoDefaultNotification.PromoTextLabelTextFont";
            static constexpr const char* promoTextLabelTextColor =
                "Notifications.PromoNotifications.PromoDefaultNotification.PromoTextLabelTextColor";
            static constexpr const char* buttonViewBackgroundColor =
                "Notifications.PromoNotifications.PromoDefaultNotification.ButtonViewBackgroundColor";
            static constexpr const char* buttonViewIconImage =
                "Notifications.PromoNotifications.PromoDefaultNotification.ButtonViewIconImage";
            static constexpr const char* buttonViewLabelTextFont =
                "Notifications.PromoNotifications.PromoDefaultNotification.ButtonViewLabelTextFont";
            static constexpr const char* buttonViewLabelTextColor =
                "Notifications.PromoNotifications.PromoDefaultNotification.ButtonViewLabelTextColor";

        private:
            static constexpr const char* path =
                "Notifications.PromoNotifications.PromoDefaultNotification.";
        };

        static constexpr const char* arrowColor = "Notifications.PromoNotifications.ArrowColor";
        static constexpr const char* arrowImage = "Notifications.PromoNotifications.ArrowImage";

    private:
        static constexpr const char* subPath = "Notifications.PromoNotifications.";
    };
};

}  // namespace kartova::keys::theme
