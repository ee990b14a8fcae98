#pragma once

namespace kartova {

/// The credit card API layer. Its operations and its `Default...` implementation come with that
/// layer; until then the slot of the API customization layer is empty.
class CreditCardAPILayerProtocol {
public:
    virtual ~CreditCardAPILayerProtocol() = default;
};

}  // namespace kartova
