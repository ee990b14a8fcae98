#pragma once

namespace kartova {

/// The address API layer. Its operations and its `Default...` implementation come with that
/// layer; until then the slot of the API customization layer is empty.
class AddressAPILayerProtocol {
public:
    virtual ~AddressAPILayerProtocol() = default;
};

}  // namespace kartova
