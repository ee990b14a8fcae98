#pragma once

#include <memory>
#include <string>

namespace kartova {

class KovaEventManager;

/// The customization layer's event slot: lets a variant supply its own event manager.
class EventCustomizationLayerProtocol {
public:
    virtual ~EventCustomizationLayerProtocol() = default;
    virtual std::string getPrefixForUserId() const = 0;
    virtual std::shared_ptr<KovaEventManager> getCustomEventManager() const = 0;
};

/// Supplies a BasicEventManager and no user-id prefix.
class DefaultEventCustomizationLayer : public EventCustomizationLayerProtocol {
public:
    std::string getPrefixForUserId() const override { return {}; }
    std::shared_ptr<KovaEventManager> getCustomEventManager() const override;
};

}  // namespace kartova
