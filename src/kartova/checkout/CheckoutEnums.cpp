#include "kartova/checkout/CheckoutEnums.hpp"

namespace kartova {

std::string_view toString(DefaultPurchaseAPIErrors error) {
    switch (error) {
        case DefaultPurchaseAPIErrors::clpe:
            return "Sorry, het is niet gelukt om de prijs te berekenen. Probeer het nog een keer.";
        case DefaultPurchaseAPIErrors::timeslot:
            return "Het is helaas niet gelukt je bezorgtijd te kiezen. Probeer het nog een keer.";
        case DefaultPurchaseAPIErrors::minimalPrice: return "Minimal price";
        case DefaultPurchaseAPIErrors::none: return "";
    }
    return "";
}

std::optional<DefaultPurchaseAPIErrors> defaultPurchaseAPIErrorsFromString(std::string_view text) {
    for (const auto error : {DefaultPurchaseAPIErrors::clpe, DefaultPurchaseAPIErrors::timeslot,
                             DefaultPurchaseAPIErrors::minimalPrice, DefaultPurchaseAPIErrors::none}) {
        if (toString(error) == text) return error;
    }
    return std::nullopt;
}

}  // namespace kartova
