#pragma once

#include "kartova/api/KovaError.hpp"
#include "reactive/SignalProducer.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace kartova {

/// Saved payment cards on the server: the address of the card validation page and deletion.
class CreditCardAPILayerProtocol {
public:
    virtual ~CreditCardAPILayerProtocol() = default;

    /// GET "creditCards/validate" (query "cid" only when an id is given); sends the page address.
    virtual rx::SignalProducer<std::string, KovaError> validateURL(std::optional<std::int64_t> id) = 0;
    /// DELETE "creditCards/<id>", then the local card; completes without a value.
    virtual rx::SignalProducer<rx::Unit, KovaError> deleteCard(std::int64_t id) = 0;
};

}  // namespace kartova
