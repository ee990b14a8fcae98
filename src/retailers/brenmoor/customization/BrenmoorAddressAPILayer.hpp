#pragma once

#include "kartova/api/DefaultAddressAPILayer.hpp"

namespace kartova {

/// The Brenmoor address layer: the generic calls plus the server check "addresses/validate".
class BrenmoorAddressAPILayer : public DefaultAddressAPILayer {
public:
    /// POSTs the parameters as JSON; the completion (main queue, exactly once) gets true and
    /// {"status": AddressValidationStatus::toJson()} for a known result, false with a 404 error
    /// of AddressValidationStatus::unknownAnswerDomain for an unknown one, and false with the client's error when
    /// the request failed.
    void validateAddress(const Json& parameters, ValidationCompletion completion) override;
};

}  // namespace kartova
