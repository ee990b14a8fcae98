#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kartova {

class DefaultCheckoutDataModel;

/// A typed or read card number without the spaces around it.
std::string trimmedCardNumber(std::string_view text);

/// Letters and digits, 4 to 32 of them: what a printed gift card number can be.
bool isPlausibleGiftCardNumber(std::string_view number);

/// Adds a typed or read gift card number to the checkout's numbers (sent with the price call
/// and the order; a number already there is not added twice). Answers the shopper's reason when
/// the number is refused; none when it was taken (or there is no checkout to take it).
std::optional<std::string> applyGiftCardNumber(DefaultCheckoutDataModel* checkout, std::string_view number);

/// The 13 digits of a loyalty card's barcode.
bool isLoyaltyCardBarcode(std::string_view code);

/// Makes a read loyalty card barcode the checkout's membership card; only the 13 digits of a
/// card are taken. Answers the shopper's reason when the code is refused.
std::optional<std::string> applyMembershipCardNumber(DefaultCheckoutDataModel* checkout, std::string_view number);

}  // namespace kartova
