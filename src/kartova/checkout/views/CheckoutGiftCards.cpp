#include "kartova/checkout/views/CheckoutGiftCards.hpp"

#include "kartova/checkout/DefaultCheckoutDataModel.hpp"
#include "kartova/checkout/popups/DefaultPurchaseLoyaltyCardCell.hpp"
#include "kartova/keys/TextKeysCheckout.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/TextWithDefault.hpp"

#include <algorithm>
#include <cctype>

namespace kartova {

std::string trimmedCardNumber(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return std::string(text);
}

bool isPlausibleGiftCardNumber(std::string_view number) {
    return number.size() >= 4 && number.size() <= 32 &&
           std::all_of(number.begin(), number.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

std::optional<std::string> applyGiftCardNumber(DefaultCheckoutDataModel* checkout, std::string_view number) {
    const auto trimmed = trimmedCardNumber(number);
    if (!isPlausibleGiftCardNumber(trimmed)) {
        return ResourceManager::shared().LocalizedStringBy(PurchaseLocalized::giftCardNumberInvalid);
    }
    if (!checkout) return std::nullopt;
    auto& numbers = checkout->giftCardsNumbers;
    if (std::find(numbers.begin(), numbers.end(), trimmed) == numbers.end()) numbers.push_back(trimmed);
    return std::nullopt;
}

bool isLoyaltyCardBarcode(std::string_view code) {
    return code.size() == 13 && std::all_of(code.begin(), code.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

std::optional<std::string> applyMembershipCardNumber(DefaultCheckoutDataModel* checkout, std::string_view number) {
    const std::string trimmed = trimmedCardNumber(number);
    if (!isLoyaltyCardBarcode(trimmed)) {
        return localizedTextOr(PurchaseLocalized::GenericCells::loyaltyCardPlaceholder,
                               DefaultPurchaseLoyaltyCardCell::placeholderText);
    }
    if (checkout) checkout->membershipCard = trimmed;
    return std::nullopt;
}

}  // namespace kartova
