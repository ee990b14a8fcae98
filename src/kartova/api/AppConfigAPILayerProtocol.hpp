#pragma once

namespace kartova {

/// The application configuration API layer. Its operations and its `Default...` implementation come with that
/// layer; until then the slot of the API customization layer is empty.
class AppConfigAPILayerProtocol {
public:
    virtual ~AppConfigAPILayerProtocol() = default;
};

}  // namespace kartova
