#pragma once

namespace kartova {

/// The smart shelf API layer. Its operations and its `Default...` implementation come with that
/// layer; until then the slot of the API customization layer is empty.
class SmartShelfAPILayerProtocol {
public:
    virtual ~SmartShelfAPILayerProtocol() = default;
};

}  // namespace kartova
