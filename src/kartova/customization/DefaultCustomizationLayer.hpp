#pragma once

#include "kartova/customization/CustomizationLayerProtocol.hpp"

namespace kartova {

/// The generic variant: every slot holds its subsystem's `Default...` implementation.
class DefaultCustomizationLayer : public CustomizationLayerProtocol {
public:
    DefaultCustomizationLayer();
    ~DefaultCustomizationLayer() override;

    std::shared_ptr<PushNotificationsCustomizationLayerProtocol> pushNotificationsCustomizationLayer() const override;
    std::shared_ptr<ProfileCustomizationLayerProtocol> profileCustomizationLayer() const override;
    std::shared_ptr<APICustomizationLayerProtocol> apiCustomizationLayer() const override;
    std::shared_ptr<LoginViewsCustomizationProtocol> loginViewsCustomizationLayer() const override;

    // Resource manager slot.
    std::shared_ptr<ResourceManagerCustomizationLayerProtocol> resourceManager() const override;

    // Data slot.
    std::shared_ptr<DataCustomizationLayerProtocol> dataCustomizationLayer() const override;

    // Catalogue database manager slot.
    std::shared_ptr<DefaultDataBaseManager> dataBaseManager() const override;

protected:
    std::shared_ptr<PushNotificationsCustomizationLayerProtocol> pushNotificationsCustomizationLayer_;
    std::shared_ptr<ProfileCustomizationLayerProtocol> profileCustomizationLayer_;
    std::shared_ptr<APICustomizationLayerProtocol> apiCustomizationLayer_;
    std::shared_ptr<LoginViewsCustomizationProtocol> loginViewsCustomizationLayer_;

    // Resource manager slot: made with the layer, kept for its life.
    std::shared_ptr<ResourceManagerCustomizationLayerProtocol> resourceManager_;

    // Data slot: made with the layer; a retailer layer puts its own subclass here.
    std::shared_ptr<DataCustomizationLayerProtocol> dataCustomizationLayer_;

    // Catalogue database manager slot: a retailer layer may put a subclass here.
    std::shared_ptr<DefaultDataBaseManager> dataBaseManager_;
};

}  // namespace kartova
