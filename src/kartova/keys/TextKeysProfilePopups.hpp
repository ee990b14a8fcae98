#pragma once

// Text keys of the profile popups and the contact picker.

namespace kartova {

struct EditUserPopupLocalized {
    static constexpr const char* emailValidationError = "UserEditPopup.EmailValidationError";
    static constexpr const char* pickerGalleryTitle = "UserEditPopup.PickerGalleryTitle";
    static constexpr const char* pickerRemoveTitle = "UserEditPopup.PickerRemoveTitle";
    static constexpr const char* firstNamePlaceholder = "UserEditPopup.FirstNamePlaceholder";
    static constexpr const char* lastNamePlaceholder = "UserEditPopup.LastNamePlaceholder";
    static constexpr const char* infixNamePlaceholder = "UserEditPopup.InfixNamePlaceholder";
    static constexpr const char* emailPlaceholder = "UserEditPopup.EmailPlaceholder";
    static constexpr const char* passportIdPlaceholder = "UserEditPopup.PassportIdPlaceholder";
    static constexpr const char* birthdayPlaceholder = "UserEditPopup.BirthdayPlaceholder";
    static constexpr const char* noPermissionAlertOk = "UserEditPopup.NoPermissionAlertOk";
    static constexpr const char* noPermissionAlertCancel = "UserEditPopup.NoPermissionAlertCancel";
    static constexpr const char* noPermissionAlertPhotosMessage =
        "UserEditPopup.NoPermissionAlertPhotosMessage";
    static constexpr const char* noPermissionAlertCameraMessage =
        "UserEditPopup.NoPermissionAlertCameraMessage";
    static constexpr const char* noPermissionAlertTitle = "UserEditPopup.NoPermissionAlertTitle";
    static constexpr const char* ageWarningMessageLabelText =
        "UserEditPopup.AgeWarningMessageLabelText";
    static constexpr const char* emptyErrorText = "UserEditPopup.EmptyErrorText";
};

}  // namespace kartova

namespace kartova::keys::text {

struct MembershipPopup {
    static constexpr const char* forgetPasswordButtonTitle =
        "MembershipPopup.ForgetPasswordButtonTitle";
    static constexpr const char* retailerTitle = "MembershipPopup.RetailerTitle";
    static constexpr const char* alreadyVerifiedLabel = "MembershipPopup.AlreadyVerifiedLabel";
    static constexpr const char* alreadyHaveAllCardsRetailerTitle =
        "MembershipPopup.AlreadyHaveAllCardsRetailerTitle";
    static constexpr const char* userNamePlaceholder = "MembershipPopup.UserNamePlaceholder";
    static constexpr const char* passwordPlaceholder = "MembershipPopup.PasswordPlaceholder";
    static constexpr const char* webUserInfoLinkText = "MembershipPopup.WebUserInfoLinkText";
    static constexpr const char* webUserInfoText = "MembershipPopup.WebUserInfoText";
};

struct AddressPopup {
    static constexpr const char* validationAlertTitle = "AddressPopup.ValidationAlertTitle";
    static constexpr const char* validationAlertMessage = "AddressPopup.ValidationAlertMessage";
    static constexpr const char* validationAlertOk = "AddressPopup.ValidationAlertOk";
    static constexpr const char* noPermissionAlertTitle = "AddressPopup.NoPermissionAlertTitle";
    static constexpr const char* noPermissionAlertMessage = "AddressPopup.NoPermissionAlertMessage";
    static constexpr const char* noPermissionAlertDontChange =
        "AddressPopup.NoPermissionAlertDontChange";
    static constexpr const char* noPermissionAlertChange = "AddressPopup.NoPermissionAlertChange";
    static constexpr const char* namePlaceholder = "AddressPopup.NamePlaceholder";
    static constexpr const char* cityPlaceholder = "AddressPopup.CityPlaceholder";
    static constexpr const char* streetPlaceholder = "AddressPopup.StreetPlaceholder";
    static constexpr const char* housePlaceholder = "AddressPopup.HousePlaceholder";
    static constexpr const char* newCityPlaceholder = "AddressPopup.NewCityPlaceholder";
    static constexpr const char* newStreetPlaceholder = "AddressPopup.NewStreetPlaceholder";
    static constexpr const char* newHousePlaceholder = "AddressPopup.NewHousePlaceholder";
    static constexpr const char* floorPlaceholder = "AddressPopup.FloorPlaceholder";
    static constexpr const char* apartmentPlaceholder = "AddressPopup.ApartmentPlaceholder";
    static constexpr const char* zipCodePlaceholder = "AddressPopup.ZipCodePlaceholder";
    static constexpr const char* myLocationButton = "AddressPopup.MyLocationButton";
    static constexpr const char* addressNotFoundAlertTitle =
        "AddressPopup.AddressNotFoundAlertTitle";
    static constexpr const char* addressNotFoundAlertMessage =
        "AddressPopup.AddressNotFoundAlertMessage";
    static constexpr const char* addressNotFoundAlertOk = "AddressPopup.AddressNotFoundAlertOk";
    static constexpr const char* emptyErrorText = "AddressPopup.EmptyErrorText";

    struct Profile {
        static constexpr const char* defaultLabelNewDefaultText = "AddressPopup.Profile.DefaultLabelNewDefaultText";
        static constexpr const char* defaultLabelNewActiveDefaultText =
            "AddressPopup.Profile.DefaultLabelNewActiveDefaultText";
        static constexpr const char* defaultLabelDefaultStateText = "AddressPopup.Profile.DefaultLabelDefaultStateText";
        static constexpr const char* okButtonCheckText = "AddressPopup.Profile.OkButtonCheckText";
        static constexpr const char* okButtonOkText = "AddressPopup.Profile.OkButtonOkText";
        static constexpr const char* infoTextSuccessText = "AddressPopup.Profile.InfoTextSuccessText";
        static constexpr const char* infoTextNoDeliveryText = "AddressPopup.Profile.InfoTextNoDeliveryText";
        static constexpr const char* infoTextAddressNotFoundText = "AddressPopup.Profile.InfoTextAddressNotFoundText";
        static constexpr const char* infoTextAddressExistsText = "AddressPopup.Profile.InfoTextAddressExistsText";
        /// The check could not reach the server: the address itself may be fine.
        static constexpr const char* infoTextServiceUnavailableText =
            "AddressPopup.Profile.InfoTextServiceUnavailableText";
    };
    struct Registration {
        static constexpr const char* infoTextSuccessText = "AddressPopup.Registration.InfoTextSuccessText";
        static constexpr const char* infoTextAddressNotFoundText =
            "AddressPopup.Registration.InfoTextAddressNotFoundText";
    };
    /// The title of the screen that holds the popup.
    static constexpr const char* newAddressTitle = "AddressPopup.NewAddressTitle";
    static constexpr const char* cancelButton = "AddressPopup.CancelButton";
};

struct MaterialDesignTextField {
    static constexpr const char* errorText = "MaterialDesignTextField.ErrorText";
};

struct ShareContact {
    static constexpr const char* titleLabel = "ShareContact.TitleLabel";
    static constexpr const char* searchTextPlaceholder = "ShareContact.SearchTextPlaceholder";
    static constexpr const char* shareFailedMessage = "ShareContact.ShareFailedMessage";
};

}  // namespace kartova::keys::text
