#pragma once

// Theme keys of the profile screens, the account page cards and the platform card shadow.

namespace kartova {

struct ProfileControllerTheme {
    static constexpr const char* statusBarColorPath = "Profile.StatusbarColor";
    static constexpr const char* backgroundColor = "Profile.BackgroundColor";
    static constexpr const char* userNumberLabelTextColor = "Profile.UserNumberLabelTextColor";
    static constexpr const char* userEmailLabelTextColor = "Profile.UserEmailLabelTextColor";
    static constexpr const char* userNameLabelTextColor = "Profile.UserNameLabelTextColor";
    static constexpr const char* backButtonTextColor = "Profile.BackButtonTextColor";
    static constexpr const char* profileMenuButtonImageTint = "Profile.ProfileMenuButtonImageTint";
    static constexpr const char* navigationMenuTitleTextColor =
        "Profile.NavigationMenuTitleTextColor";
    static constexpr const char* bottomBarElementsTintColor = "Profile.BottomBarElementsTintColor";
    static constexpr const char* bottomBarTintColor = "Profile.BottomBarTintColor";
    static constexpr const char* ordersPlaceholderTextColor = "Profile.OrdersPlaceholderTextColor";
    static constexpr const char* bottomBarInactiveElementsTintColor =
        "Profile.BottomBarInactiveElementsTintColor";
    static constexpr const char* scalledViewLoadingColor = "Profile.ScalledViewLoadingColor";
    static constexpr const char* userNumberLabelTextFont = "Profile.UserNumberLabelTextFont";
    static constexpr const char* userEmailLabelTextFont = "Profile.UserEmailLabelTextFont";
    static constexpr const char* userNameLabelTextFont = "Profile.UserNameLabelTextFont";
    static constexpr const char* backButtonTextFont = "Profile.BackButtonTextFont";
    static constexpr const char* navigationMenuTitleTextFont =
        "Profile.NavigationMenuTitleTextFont";
    static constexpr const char* ordersPlaceholderTextFont = "Profile.OrdersPlaceholderTextFont";
    static constexpr const char* bottomBarElementsFont = "Profile.BottomBarElementsFont";
    static constexpr const char* plusButtonBottomLabel = "Profile.PlusButtonBottomLabel";
    static constexpr const char* plusButtonBottomSubLabelFont =
        "Profile.PlusButtonBottomSubLabelFont";
    static constexpr const char* plusButtonBottomSubLabelTextColor =
        "Profile.PlusButtonBottomSubLabelTextColor";
    static constexpr const char* shippingMethodLabelFont = "Profile.ShippingMethodLabelFont";
    static constexpr const char* shippingMethodLabelColor = "Profile.ShippingMethodLabelColor";
    static constexpr const char* orderNumberLabelFont = "Profile.OrderNumberLabelFont";
    static constexpr const char* orderNumberLabelColor = "Profile.OrderNumberLabelColor";
    static constexpr const char* orderStatusTitleLabelFont = "Profile.OrderStatusTitleLabelFont";
    static constexpr const char* orderStatusTitleLabelColor = "Profile.OrderStatusTitleLabelColor";
    static constexpr const char* orderStatusLabelFont = "Profile.OrderStatusLabelFont";
    static constexpr const char* orderStatusLabelColor = "Profile.OrderStatusLabelColor";
    static constexpr const char* profileMenuButtonImage = "Profile.ProfileMenuButtonImage";
    static constexpr const char* backButtonImage = "Profile.BackButtonImage";
    static constexpr const char* backButtonImageColor = "Profile.BackButtonImageColor";
    /// The profile bar's edit-profile button.
    static constexpr const char* editProfileNavigationBarImage = "Profile.EditProfileNavigationBarImage";
    static constexpr const char* editProfileNavigationBarImageColor = "Profile.EditProfileNavigationBarImageColor";
    /// The back arrow of the card entry page, the simple web page and the settings screen.
    static constexpr const char* validateCardBackButtonImage = "Profile.ValidateCardBackButtonImage";
    static constexpr const char* validateCardBackButtonTintColor = "Profile.ValidateCardBackButtonTintColor";
    static constexpr const char* profileNoOrdersYetImage = "Profile.ProfileNoOrdersYetImage";

    struct TabBarItems {
        static constexpr const char* addressNormalImage =
            "Profile.TabBarItemsImages.AddressNormalImage";
        static constexpr const char* additionalAddressNormalImage =
            "Profile.TabBarItemsImages.AdditionalAddressNormalImage";
        static constexpr const char* creditCardNormalImage =
            "Profile.TabBarItemsImages.CreditCardNormalImage";
        static constexpr const char* ordersNormalImage =
            "Profile.TabBarItemsImages.OrdersNormalImage";
        static constexpr const char* addressesSelectedImage =
            "Profile.TabBarItemsImages.AddressesSelectedImage";
        static constexpr const char* additionalAddressesSelectedImage =
            "Profile.TabBarItemsImages.AdditionalAddressesSelectedImage";
        static constexpr const char* creditCardsSelectedImage =
            "Profile.TabBarItemsImages.CreditCardsSelectedImage";
        static constexpr const char* ordersSelectedImage =
            "Profile.TabBarItemsImages.OrdersSelectedImage";
    };

    struct SettingsView {
        static constexpr const char* settingsNavigationBarColor =
            "Profile.Settings.SettingsNavigationBarColor";
        static constexpr const char* tableViewBackgroundColor =
            "Profile.Settings.TableViewBackgroundColor";
        static constexpr const char* cellLabelFont = "Profile.Settings.CellLabelFont";
        static constexpr const char* cellLabelTextColor = "Profile.Settings.CellLabelTextColor";
    };

    struct BottomCardViews {
        // No trailing dot: the nested holder appends ".OrderCell.".
        static constexpr const char* subPath = "Profile.BottomCardViews";

        struct Order {
            static constexpr const char* progressBarFilledColor =
                "Profile.BottomCardViews.OrderCell.ProgressBarFilledColor";
            static constexpr const char* progressBarEmptyColor =
                "Profile.BottomCardViews.OrderCell.ProgressBarEmptyColor";

        private:
            static constexpr const char* path = "Profile.BottomCardViews.OrderCell.";
        };
    };

    struct ProfileEditViewController {
        static constexpr const char* genderTitleLabel =
            "Profile.ProfileEditViewController.GenderTitleLabel";
        static constexpr const char* maleGenderButton =
            "Profile.ProfileEditViewController.MaleGenderButton";
        static constexpr const char* femaleGenderButton =
            "Profile.ProfileEditViewController.FemaleGenderButton";
        static constexpr const char* genderButtonActiveColor =
            "Profile.ProfileEditViewController.GenderButtonActiveColor";
        static constexpr const char* genderButtonInactiveColor =
            "Profile.ProfileEditViewController.GenderButtonInactiveColor";
        static constexpr const char* separatorBorderColor =
            "Profile.ProfileEditViewController.SeparatorBorderColor";
        static constexpr const char* genderErrorLabel =
            "Profile.ProfileEditViewController.GenderErrorLabel";
        static constexpr const char* changeAvatarButton =
            "Profile.ProfileEditViewController.ChangeAvatarButton";
        static constexpr const char* phoneLabel = "Profile.ProfileEditViewController.PhoneLabel";
        static constexpr const char* emailLabel = "Profile.ProfileEditViewController.EmailLabel";
        static constexpr const char* changeAvatarContainerViewBackgroundColor =
            "Profile.ProfileEditViewController.ChangeAvatarContainerViewBackgroundColor";

    private:
        static constexpr const char* subPath = "Profile.ProfileEditViewController.";
    };

    struct ChangePassword {
        static constexpr const char* view = "Profile.ChangePassword.View";
        static constexpr const char* titleLabel = "Profile.ChangePassword.TitleLabel";
        static constexpr const char* oldPasswordTextField =
            "Profile.ChangePassword.OldPasswordTextField";
        static constexpr const char* newPasswordTextField =
            "Profile.ChangePassword.NewPasswordTextField";
        static constexpr const char* confirmPasswordTextField =
            "Profile.ChangePassword.ConfirmPasswordTextField";
        static constexpr const char* submitButtonEnabled =
            "Profile.ChangePassword.SubmitButtonEnabled";
        static constexpr const char* submitButtonDisabled =
            "Profile.ChangePassword.SubmitButtonDisabled";
        static constexpr const char* cancelButton = "Profile.ChangePassword.CancelButton";
        static constexpr const char* oldPasswordSecureInput =
            "Profile.ChangePassword.OldPasswordSecureInput";
        static constexpr const char* oldPasswordInSecureInput =
            "Profile.ChangePassword.OldPasswordInSecureInput";
        static constexpr const char* newPasswordSecureInput =
            "Profile.ChangePassword.NewPasswordSecureInput";
        static constexpr const char* newPasswordInSecureInput =
            "Profile.ChangePassword.NewPasswordInSecureInput";
        static constexpr const char* confirmPasswordSecureInput =
            "Profile.ChangePassword.ConfirmPasswordSecureInput";
        static constexpr const char* confirmPasswordInSecureInput =
            "Profile.ChangePassword.ConfirmPasswordInSecureInput";

    private:
        static constexpr const char* subpath = "Profile.ChangePassword.";
    };
};

}  // namespace kartova

namespace kartova::keys::theme {

struct BottomCardViews {
    struct MembershipCard {
        static constexpr const char* backgroundImage =
            "Profile.BottomCardViews.MembershipCard.BackgroundImage";

    private:
        static constexpr const char* subpPath = "Profile.BottomCardViews.MembershipCard.";
    };

    struct AddressCard {
        static constexpr const char* addressCardBackgroundColor =
            "Profile.BottomCardViews.AddressCard.AddressCardBackgroundColor";
        static constexpr const char* addressCardNameLabelTextColor =
            "Profile.BottomCardViews.AddressCard.AddressCardNameLabelTextColor";
        static constexpr const char* activeAddressCardBackgroundColor =
            "Profile.BottomCardViews.AddressCard.ActiveAddressCardBackgroundColor";
        static constexpr const char* activeAddressCardNameLabelTextColor =
            "Profile.BottomCardViews.AddressCard.ActiveAddressCardNameLabelTextColor";
        static constexpr const char* topLabelTextColor =
            "Profile.BottomCardViews.AddressCard.TopLabelTextColor";
        static constexpr const char* errorViewBackgroundColor =
            "Profile.BottomCardViews.AddressCard.ErrorViewBackgroundColor";
        static constexpr const char* errorLabelTextColor =
            "Profile.BottomCardViews.AddressCard.ErrorLabelTextColor";
        static constexpr const char* addressCardNameLabelTextFont =
            "Profile.BottomCardViews.AddressCard.AddressCardNameLabelTextFont";
        static constexpr const char* topLabelTextFont =
            "Profile.BottomCardViews.AddressCard.TopLabelTextFont";
        static constexpr const char* errorLabelTextFont =
            "Profile.BottomCardViews.AddressCard.ErrorLabelTextFont";
        static constexpr const char* addressCardPinImage =
            "Profile.BottomCardViews.AddressCard.AddressCardPinImage";

    private:
        static constexpr const char* subpPath = "Profile.BottomCardViews.AddressCard.";
    };

    static constexpr const char* mapPlaceholderImage =
        "Profile.BottomCardViews.MapPlaceholderImage";
    static constexpr const char* creditCardNameFont = "Profile.BottomCardViews.CreditCardNameFont";
    static constexpr const char* creditCardNumberFont =
        "Profile.BottomCardViews.CreditCardNumberFont";
};

struct Cards {
    struct Shadow {
        static constexpr const char* color = "Cards.Shadow.Color";
        static constexpr const char* opacity = "Cards.Shadow.Opacity";
        static constexpr const char* offsetX = "Cards.Shadow.OffsetX";
        static constexpr const char* offsetY = "Cards.Shadow.OffsetY";
        static constexpr const char* radius = "Cards.Shadow.Radius";
    };
};

}  // namespace kartova::keys::theme
