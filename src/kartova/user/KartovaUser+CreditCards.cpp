#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/UserCreditCard.hpp"

namespace kartova {

std::optional<UserCreditCard> KartovaUser::getActiveCreditCard() const {
    const auto section = active();
    const auto activeId = section ? section->creditCard() : std::nullopt;
    if (!activeId) return std::nullopt;
    for (const auto& card : creditCards()) {
        if (card.id() == *activeId) return card;
    }
    return std::nullopt;
}

std::optional<UserCreditCard> KartovaUser::getCreditCard(std::int64_t cardId) const {
    for (const auto& card : creditCards()) {
        if (card.id() == cardId) return card;
    }
    return std::nullopt;
}

void KartovaUser::setActive(const UserCreditCard& card) const {
    if (auto section = active()) section->set("creditCard", card.id());
}

}  // namespace kartova
