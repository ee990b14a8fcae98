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

protected:
    std::shared_ptr<PushNotificationsCustomizationLayerProtocol> pushNotificationsCustomizationLayer_;
    std::shared_ptr<ProfileCustomizationLayerProtocol> profileCustomizationLayer_;
    std::shared_ptr<APICustomizationLayerProtocol> apiCustomizationLayer_;
    std::shared_ptr<LoginViewsCustomizationProtocol> loginViewsCustomizationLayer_;
};

}  // namespace kartova
