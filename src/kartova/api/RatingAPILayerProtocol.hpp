#pragma once

namespace kartova {

/// The rating, comment and favourite API layer. Its operations and its `Default...` implementation come with that
/// layer; until then the slot of the API customization layer is empty.
class RatingAPILayerProtocol {
public:
    virtual ~RatingAPILayerProtocol() = default;
};

}  // namespace kartova
