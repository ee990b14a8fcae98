#pragma once

namespace kartova {

/// The profile API layer. Its operations and its `Default...` implementation come with that
/// layer; until then the slot of the API customization layer is empty.
class ProfileAPILayerProtocol {
public:
    virtual ~ProfileAPILayerProtocol() = default;
};

}  // namespace kartova
