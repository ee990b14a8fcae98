#pragma once

// Theme keys of the payment card popup.

namespace kartova::keys::theme {

struct CreditCardPopupScreen {
    static constexpr const char* backgroundColor = "CreditCardPopup.BackgroundColor";
    static constexpr const char* firstNameFieldTextColor =
        "CreditCardPopup.FirstNameFieldTextColor";
    static constexpr const char* lastNameFieldTextColor = "CreditCardPopup.LastNameFieldTextColor";
    static constexpr const char* cardNumberFieldTextColor =
        "CreditCardPopup.CardNumberFieldTextColor";
    static constexpr const char* cvvFieldTextColor = "CreditCardPopup.CvvFieldTextColor";
    static constexpr const char* validDateFieldTextColor =
        "CreditCardPopup.ValidDateFieldTextColor";
    static constexpr const char* passportIdFieldTextColor =
        "CreditCardPopup.PassportIdFieldTextColor";
    static constexpr const char* firstNameFieldPlaceholderColor =
        "CreditCardPopup.FirstNameFieldPlaceholderColor";
    static constexpr const char* lastNameFieldPlaceholderColor =
        "CreditCardPopup.LastNameFieldPlaceholderColor";
    static constexpr const char* cardNumberFieldPlaceholderColor =
        "CreditCardPopup.CardNumberFieldPlaceholderColor";
    static constexpr const char* cvvFieldPlaceholderColor =
        "CreditCardPopup.CvvFieldPlaceholderColor";
    static constexpr const char* validDateFieldPlaceholderColor =
        "CreditCardPopup.ValidDateFieldPlaceholderColor";
    static constexpr const char* passportIdFieldPlaceholderColor =
        "CreditCardPopup.PassportIdFieldPlaceholderColor";
    static constexpr const char* firstNameFieldActiveBorderColor =
        "CreditCardPopup.FirstNameFieldActiveBorderColor";
    static constexpr const char* lastNameFieldActiveBorderColor =
        "CreditCardPopup.LastNameFieldActiveBorderColor";
    static constexpr const char* cardNumberFieldActiveBorderColor =
        "CreditCardPopup.CardNumberFieldActiveBorderColor";
    static constexpr const char* cvvFieldActiveBorderColor =
        "CreditCardPopup.CvvFieldActiveBorderColor";
    static constexpr const char* validDateFieldActiveBorderColor =
        "CreditCardPopup.ValidDateFieldActiveBorderColor";
    static constexpr const char* passportIdFieldActiveBorderColor =
        "CreditCardPopup.PassportIdFieldActiveBorderColor";
    static constexpr const char* firstNameFieldInactiveBorderColor =
        "CreditCardPopup.FirstNameFieldInactiveBorderColor";
    static constexpr const char* lastNameFieldInactiveBorderColor =
        "CreditCardPopup.LastNameFieldInactiveBorderColor";
    static constexpr const char* cardNumberFieldInactiveBorderColor =
        "CreditCardPopup.CardNumberFieldInactiveBorderColor";
    static constexpr const char* cvvFieldInactiveBorderColor =
        "CreditCardPopup.CvvFieldInactiveBorderColor";
    static constexpr const char* validDateFieldInactiveBorderColor =
        "CreditCardPopup.ValidDateFieldInactiveBorderColor";
    static constexpr const char* passportIdFieldInactiveBorderColor =
        "CreditCardPopup.PassportIdFieldInactiveBorderColor";
    static constexpr const char* firstNameFieldTextFont = "CreditCardPopup.FirstNameFieldTextFont";
    static constexpr const char* lastNameFieldTextFont = "CreditCardPopup.LastNameFieldTextFont";
    static constexpr const char* cardNumberFieldTextFont =
        "CreditCardPopup.CardNumberFieldTextCFont";
    static constexpr const char* cvvFieldTextFont = "CreditCardPopup.CvvFieldTextFont";
    static constexpr const char* validDateFieldTextFont = "CreditCardPopup.ValidDateFieldTextFont";
    static constexpr const char* passportIdFieldTextFont =
        "CreditCardPopup.PassportIdFieldTextFont";
    static constexpr const char* firstNameFieldPlaceholderFont =
        "CreditCardPopup.FirstNameFieldPlaceholderFont";
    static constexpr const char* lastNameFieldPlaceholderFont =
        "CreditCardPopup.LastNameFieldPlaceholderFont";
    static constexpr const char* cardNumberFieldPlaceholderFont =
        "CreditCardPopup.CardNumberFieldPlaceholderCFont";
    static constexpr const char* cvvFieldPlaceholderFont =
        "CreditCardPopup.CvvFieldPlaceholderFont";
    static constexpr const char* validDateFieldPlaceholderFont =
        "CreditCardPopup.ValidDateFieldPlaceholderFont";
    static constexpr const char* passportIdFieldPlaceholderFont =
        "CreditCardPopup.PassportIdFieldPlaceholderFont";

    struct Images {
        static constexpr const char* visa = "CreditCardPopup.Images.Visa";
        static constexpr const char* mastercard = "CreditCardPopup.Images.Mastercard";
        static constexpr const char* isracard = "CreditCardPopup.Images.Isracard";
        static constexpr const char* diners = "CreditCardPopup.Images.Diners";
        static constexpr const char* amex = "CreditCardPopup.Images.amex";
    };
};

}  // namespace kartova::keys::theme
