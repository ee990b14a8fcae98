#pragma once

namespace kartova {

/// The orders and time slots API layer. Its operations and its `Default...` implementation come with that
/// layer; until then the slot of the API customization layer is empty.
class OrderAPILayerProtocol {
public:
    virtual ~OrderAPILayerProtocol() = default;
};

}  // namespace kartova
