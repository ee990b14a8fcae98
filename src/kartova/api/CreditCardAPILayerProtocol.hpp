#pragma once

#include "kartova/backend/KovaError.hpp"
#include "reactive/SignalProducer.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace kartova {

/// A card as the shopper typed it into the app's own card form. It only travels to the server,
/// which keeps a token and the last digits: it is never stored or logged here.
struct NewCreditCard {
    std::string firstName;
    std::string lastName;
    /// Digits only.
    std::string cardNumber;
    std::string cvv;
    /// "MM/yy".
    std::string expirationDate;
    /// The holder's identity number; empty when the form does not ask for it.
    std::string idNumber;
};

/// Saved payment cards on the server: the address of the card validation page, saving a typed
/// card, and deletion.
class CreditCardAPILayerProtocol {
public:
    virtual ~CreditCardAPILayerProtocol() = default;

    /// GET "creditCards/validate" (query "cid" only when an id is given); sends the page address.
    virtual rx::SignalProducer<std::string, KovaError> validateURL(std::optional<std::int64_t> id) = 0;
    /// POST "creditCards" with the typed card; the saved card the server answers (its record
    /// form) is stored and joins the current user's cards. Sends the card's id.
    virtual rx::SignalProducer<std::int64_t, KovaError> create(const NewCreditCard& card) = 0;
    /// DELETE "creditCards/<id>", then the local card; completes without a value.
    virtual rx::SignalProducer<rx::Unit, KovaError> deleteCard(std::int64_t id) = 0;
};

}  // namespace kartova
