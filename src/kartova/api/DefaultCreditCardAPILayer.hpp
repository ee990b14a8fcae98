#pragma once

#include "kartova/api/CreditCardAPILayerProtocol.hpp"

namespace kartova {

class DefaultCreditCardAPILayer : public CreditCardAPILayerProtocol {
public:
    rx::SignalProducer<std::string, KovaError> validateURL(std::optional<std::int64_t> id) override;
    rx::SignalProducer<std::int64_t, KovaError> create(const NewCreditCard& card) override;
    rx::SignalProducer<rx::Unit, KovaError> deleteCard(std::int64_t id) override;
};

}  // namespace kartova
