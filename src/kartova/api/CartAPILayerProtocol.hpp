#pragma once

namespace kartova {

/// The cart API layer. Its operations and its `Default...` implementation come with that
/// layer; until then the slot of the API customization layer is empty.
class CartAPILayerProtocol {
public:
    virtual ~CartAPILayerProtocol() = default;
};

}  // namespace kartova
