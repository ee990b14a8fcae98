#pragma once

namespace kartova {

/// The platform list API layer. Its operations and its `Default...` implementation come with that
/// layer; until then the slot of the API customization layer is empty.
class PlatformAPILayerProtocol {
public:
    virtual ~PlatformAPILayerProtocol() = default;
};

}  // namespace kartova
