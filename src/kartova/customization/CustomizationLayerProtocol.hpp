#pragma once

#include <memory>

namespace kartova {

class APICustomizationLayerProtocol;
class DataCustomizationLayerProtocol;
class DefaultDataBaseManager;
class EventCustomizationLayerProtocol;
class LoginViewsCustomizationProtocol;
class ProfileCustomizationLayerProtocol;
class PushNotificationsCustomizationLayerProtocol;
class ResourceManagerCustomizationLayerProtocol;

/// The active variant's replaceable behaviour, one slot per screen or service. Slots are filled
/// while the layer is built and only read afterwards, from any thread. Only the slots the
/// backend calls read are declared so far; the other subsystems add theirs.
class CustomizationLayerProtocol {
public:
    virtual ~CustomizationLayerProtocol() = default;

    virtual std::shared_ptr<PushNotificationsCustomizationLayerProtocol> pushNotificationsCustomizationLayer()
        const = 0;
    virtual std::shared_ptr<ProfileCustomizationLayerProtocol> profileCustomizationLayer() const = 0;
    virtual std::shared_ptr<APICustomizationLayerProtocol> apiCustomizationLayer() const = 0;
    /// None until the sign-in screens provide their views.
    virtual std::shared_ptr<LoginViewsCustomizationProtocol> loginViewsCustomizationLayer() const = 0;

    // Resource manager slot: which theme and language documents are loaded, and from where.
    virtual std::shared_ptr<ResourceManagerCustomizationLayerProtocol> resourceManager() const = 0;

    /// The event manager's slot; the default (defined with the analytics code) supplies a
    /// DefaultEventCustomizationLayer.
    virtual std::shared_ptr<EventCustomizationLayerProtocol> eventMangerCustomizationLayer() const;

    // Data slot: the user database's record types and user class, and the data hooks.
    virtual std::shared_ptr<DataCustomizationLayerProtocol> dataCustomizationLayer() const = 0;
    std::shared_ptr<DataCustomizationLayerProtocol> data() const { return dataCustomizationLayer(); }

    /// The one catalogue database manager, made with the layer and kept for its life.
    virtual std::shared_ptr<DefaultDataBaseManager> dataBaseManager() const = 0;
};

}  // namespace kartova
