#pragma once

#include "kartova/analytics/EventCustomizationLayer.hpp"

#include <memory>

namespace kartova {

class KovaEventManager;

/// The event slot of the Brenmoor layer: a new BrenmoorEventManager on each call (the SDK keeps
/// the first as the current manager); the user-id prefix stays the default one.
class BrenmoorEventCustomizationLayer : public DefaultEventCustomizationLayer {
public:
    std::shared_ptr<KovaEventManager> getCustomEventManager() const override;
};

}  // namespace kartova
