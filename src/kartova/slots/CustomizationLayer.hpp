#pragma once

#include "kartova/slots/CustomizationLayerProtocol.hpp"

#include <memory>

namespace kartova {

/// The global that holds the active customization layer.
class CustomizationLayer {
public:
    CustomizationLayer() = delete;

    /// The active layer; a first read before start-up stored one makes a default layer.
    /// The result keeps the layer alive for background work that outlives a replacement.
    static std::shared_ptr<CustomizationLayerProtocol> current();
    /// Start-up stores the host's layer here before anything else.
    static void set(std::shared_ptr<CustomizationLayerProtocol> layer);
};

class CartsManagerProtocol;

/// The global carts manager: taken once, on first read, from the active layer's slot and never
/// refreshed, so it must not be read before start-up stored the host's layer.
class CartsManager {
public:
    CartsManager() = delete;
    static std::shared_ptr<CartsManagerProtocol> current();
};

}  // namespace kartova
