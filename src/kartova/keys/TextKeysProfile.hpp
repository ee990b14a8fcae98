#pragma once

// Text keys of the profile screens and the account pages.

namespace kartova::keys::text {

struct Profile {
    static constexpr const char* navigationTitle = "Profile.NavigationTitle";
    static constexpr const char* backBtnTitle = "Profile.BackBtnTitle";

    struct EditProfile {
        static constexpr const char* unsavedDataAlertTitle =
            "Profile.EditProfile.UnsavedDataAlertTitle";
        static constexpr const char* unsavedDataAlertMessage =
            "Profile.EditProfile.UnsavedDataAlertMessage";
        static constexpr const char* unsavedDataAlertCloseAction =
            "Profile.EditProfile.UnsavedDataAlertCloseAction";
        static constexpr const char* unsavedDataAlertDontCloseAction =
            "Profile.EditProfile.UnsavedDataAlertDontCloseAction";

    private:
        static constexpr const char* path = "Profile.EditProfile.";
    };

    struct BottomBarTitle {
        static constexpr const char* addresses = "Profile.BottomBarTitle.Addresses";
        static constexpr const char* additionalAddresses =
            "Profile.BottomBarTitle.AdditionalAddresses";
        static constexpr const char* creditCard = "Profile.BottomBarTitle.CreditCard";
        static constexpr const char* orders = "Profile.BottomBarTitle.Orders";
    };

    struct Address {
        static constexpr const char* addressErrorText = "Profile.Address.AddressErrorText";

    private:
        static constexpr const char* path = "Profile.Address.";
    };

    struct Logout {
        static constexpr const char* ok = "Profile.Logout.Ok";
        static constexpr const char* cancel = "Profile.Logout.Cancel";
        static constexpr const char* message = "Profile.Logout.Message";
        static constexpr const char* title = "Profile.Logout.Title";

    private:
        static constexpr const char* path = "Profile.Logout.";
    };

    struct BottomCardViews {
        struct Orders {
            static constexpr const char* emptyLabel = "Profile.BottomCardViews.Orders.EmptyLabel";
            static constexpr const char* homeDelivery =
                "Profile.BottomCardViews.Orders.HomeDelivery";
            static constexpr const char* pickUpStore = "Profile.BottomCardViews.Orders.PickUpStore";

        private:
            static constexpr const char* path = "Profile.BottomCardViews.Orders.";
        };

        struct Preferences {
            static constexpr const char* unsavedDataAlertTitle =
                "Profile.BottomCardViews.Preferences.UnsavedDataAlertTitle";
            static constexpr const char* unsavedDataAlertMessage =
                "Profile.BottomCardViews.Preferences.UnsavedDataAlertMessage";
            static constexpr const char* unsavedDataAlertCloseAction =
                "Profile.BottomCardViews.Preferences.UnsavedDataAlertCloseAction";
            static constexpr const char* unsavedDataAlertDontCloseAction =
                "Profile.BottomCardViews.Preferences.UnsavedDataAlertDontCloseAction";

        private:
            static constexpr const char* path = "Profile.BottomCardViews.Preferences.";
        };

        struct Membership {
            static constexpr const char* unsavedDataAlertTitle =
                "Profile.BottomCardViews.Membership.UnsavedDataAlertTitle";
            static constexpr const char* unsavedDataAlertMessage =
                "Profile.BottomCardViews.Membership.UnsavedDataAlertMessage";
            static constexpr const char* unsavedDataAlertCloseAction =
                "Profile.BottomCardViews.Membership.UnsavedDataAlertCloseAction";
            static constexpr const char* unsavedDataAlertDontCloseAction =
                "Profile.BottomCardViews.Membership.UnsavedDataAlertDontCloseAction";

        private:
            static constexpr const char* path = "Profile.BottomCardViews.Membership.";
        };

        struct CreditCard {
            static constexpr const char* unsavedDataAlertTitle =
                "Profile.BottomCardViews.CreditCard.UnsavedDataAlertTitle";
            static constexpr const char* unsavedDataAlertMessage =
                "Profile.BottomCardViews.CreditCard.UnsavedDataAlertMessage";
            static constexpr const char* unsavedDataAlertCloseAction =
                "Profile.BottomCardViews.CreditCard.UnsavedDataAlertCloseAction";
            static constexpr const char* unsavedDataAlertDontCloseAction =
                "Profile.BottomCardViews.CreditCard.UnsavedDataAlertDontCloseAction";
            static constexpr const char* addNewCreditCard =
                "Profile.BottomCardViews.CreditCard.AddNewCreditCard";

        private:
            static constexpr const char* path = "Profile.BottomCardViews.CreditCard.";
        };

        struct Address {
            static constexpr const char* unsavedDataAlertTitle =
                "Profile.BottomCardViews.Address.UnsavedDataAlertTitle";
            static constexpr const char* unsavedDataAlertMessage =
                "Profile.BottomCardViews.Address.UnsavedDataAlertMessage";
            static constexpr const char* unsavedDataAlertCloseAction =
                "Profile.BottomCardViews.Address.UnsavedDataAlertCloseAction";
            static constexpr const char* unsavedDataAlertDontCloseAction =
                "Profile.BottomCardViews.Address.UnsavedDataAlertDontCloseAction";
            static constexpr const char* activationText =
                "Profile.BottomCardViews.Address.ActivationText";
            static constexpr const char* noDeliveryText =
                "Profile.BottomCardViews.Address.NoDeliveryText";
            static constexpr const char* pricesWillChange =
                "Profile.BottomCardViews.Address.PricesWillChange";
            static constexpr const char* addNewText = "Profile.BottomCardViews.Address.AddNewText";
            static constexpr const char* defaultAddressName =
                "Profile.BottomCardViews.Address.DefaultAddressName";
            static constexpr const char* addNewAddress =
                "Profile.BottomCardViews.Address.AddNewAddress";
            static constexpr const char* apartment = "Profile.BottomCardViews.Address.Apartment";
            static constexpr const char* floor = "Profile.BottomCardViews.Address.Floor";

        private:
            static constexpr const char* path = "Profile.BottomCardViews.Address.";
        };

    private:
        static constexpr const char* subPath = "Profile.BottomCardViews.";
    };

    struct SettingsScreen {
        // A settings row's title key is this prefix followed by the row's identifier.
        static constexpr const char* path = "Profile.SettingsScreen.";
        static constexpr const char* settingsTitle = "Profile.SettingsScreen.SettingsTitle";
    };

    struct ChangePassword {
        static constexpr const char* titleText = "Profile.ChangePassword.TitleText";
        static constexpr const char* oldPasswordText = "Profile.ChangePassword.OldPasswordText";
        static constexpr const char* newPasswordText = "Profile.ChangePassword.NewPasswordText";
        static constexpr const char* confirmPasswordText =
            "Profile.ChangePassword.ConfirmPasswordText";
        static constexpr const char* submitButton = "Profile.ChangePassword.SubmitButton";
        static constexpr const char* cancelButton = "Profile.ChangePassword.CancelButton";
        static constexpr const char* confirmPasswordError =
            "Profile.ChangePassword.ConfirmPasswordError";
        /// Under the current password when the change did not go through.
        static constexpr const char* changeFailedText = "Profile.ChangePassword.ChangeFailedText";

    private:
        static constexpr const char* path = "Profile.ChangePassword.";
    };

    struct ProfileEditViewController {
        static constexpr const char* firstNamePlaceholder =
            "Profile.ProfileEditViewController.FirstNamePlaceholder";
        static constexpr const char* lastNamePlaceholder =
            "Profile.ProfileEditViewController.LastNamePlaceholder";
        static constexpr const char* userIdPlaceholder =
            "Profile.ProfileEditViewController.UserIdPlaceholder";
        static constexpr const char* birthdatePlaceholder =
            "Profile.ProfileEditViewController.BirthdatePlaceholder";
        static constexpr const char* genderTitle = "Profile.ProfileEditViewController.GenderTitle";
        static constexpr const char* maleGenderButtonText =
            "Profile.ProfileEditViewController.MaleGenderButtonText";
        static constexpr const char* femaleGenderButtonText =
            "Profile.ProfileEditViewController.FemaleGenderButtonText";
        static constexpr const char* genderErrorLabelText =
            "Profile.ProfileEditViewController.GenderErrorLabelText";
        static constexpr const char* changeAvatarButtonText =
            "Profile.ProfileEditViewController.ChangeAvatarButtonText";

    private:
        static constexpr const char* path = "Profile.ProfileEditViewController.";
    };
};

}  // namespace kartova::keys::text
