#pragma once

// Text keys of the payment card popup and the card failure alert.

namespace kartova::keys::text {

struct CreditCardPopup {
    static constexpr const char* firstNamePlaceholder = "CreditCardPopup.FirstNamePlaceholder";
    static constexpr const char* lastNamePlaceholder = "CreditCardPopup.LastNamePlaceholder";
    static constexpr const char* creditCardNumber = "CreditCardPopup.CreditCardNumber";
    static constexpr const char* cvvPlaceholder = "CreditCardPopup.CvvPlaceholder";
    static constexpr const char* validDatePlaceholder = "CreditCardPopup.ValidDatePlaceholder";
    static constexpr const char* passportIdPlaceholder = "CreditCardPopup.PassportIdPlaceholder";
    static constexpr const char* doneText = "CreditCardPopup.DoneText";
    static constexpr const char* alertTitle = "CreditCardPopup.AlertTitle";
    static constexpr const char* alertMessage = "CreditCardPopup.AlertMessage";
    static constexpr const char* alertTryAgain = "CreditCardPopup.AlertTryAgain";
    static constexpr const char* alertClose = "CreditCardPopup.AlertClose";
};

}  // namespace kartova::keys::text
