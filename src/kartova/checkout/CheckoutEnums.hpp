#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace kartova {

/// What went wrong with the current checkout; the texts are the messages the bar shows.
enum class DefaultPurchaseAPIErrors { clpe, timeslot, minimalPrice, none };

std::string_view toString(DefaultPurchaseAPIErrors error);
/// Exact match of a raw value; the empty text is `none`, an unknown text no case.
std::optional<DefaultPurchaseAPIErrors> defaultPurchaseAPIErrorsFromString(std::string_view text);

/// The bottom popup open over the checkout.
enum class DefaultCheckoutPopupState : int { none = 0, selector = 1, store = 2, home = 3, timeslot = 4, cardReader = 5, creditCard = 6 };
inline constexpr std::array<DefaultCheckoutPopupState, 7> allDefaultCheckoutPopupStates{
    DefaultCheckoutPopupState::none,     DefaultCheckoutPopupState::selector,   DefaultCheckoutPopupState::store,
    DefaultCheckoutPopupState::home,     DefaultCheckoutPopupState::timeslot,   DefaultCheckoutPopupState::cardReader,
    DefaultCheckoutPopupState::creditCard};

/// The kind of a data row of the checkout table.
enum class DefaultPurchaseDataViews : int {
    digitalTicket = 0, deliveryMethodView = 1, addressView = 2, storeView = 3, timeslotView = 4, creditCard = 5, none = 6
};
inline constexpr std::array<DefaultPurchaseDataViews, 7> allDefaultPurchaseDataViews{
    DefaultPurchaseDataViews::digitalTicket, DefaultPurchaseDataViews::deliveryMethodView,
    DefaultPurchaseDataViews::addressView,   DefaultPurchaseDataViews::storeView,
    DefaultPurchaseDataViews::timeslotView,  DefaultPurchaseDataViews::creditCard,
    DefaultPurchaseDataViews::none};

}  // namespace kartova
