#include "kartova/customization/DefaultCustomizationLayer.hpp"

#include "kartova/api/DefaultAPICustomizationLayer.hpp"
#include "kartova/customization/LoginViewsCustomizationProtocol.hpp"
#include "kartova/customization/ProfileCustomizationLayerProtocol.hpp"
#include "kartova/customization/PushNotificationsCustomizationLayerProtocol.hpp"

namespace kartova {

DefaultCustomizationLayer::DefaultCustomizationLayer()
    : pushNotificationsCustomizationLayer_(std::make_shared<DefaultPushNotificationsCustomizationLayer>()),
      profileCustomizationLayer_(std::make_shared<DefaultProfileCustomizationLayer>()),
      apiCustomizationLayer_(std::make_shared<DefaultAPICustomizationLayer>()) {}

DefaultCustomizationLayer::~DefaultCustomizationLayer() = default;

std::shared_ptr<PushNotificationsCustomizationLayerProtocol>
DefaultCustomizationLayer::pushNotificationsCustomizationLayer() const {
    return pushNotificationsCustomizationLayer_;
}
std::shared_ptr<ProfileCustomizationLayerProtocol> DefaultCustomizationLayer::profileCustomizationLayer() const {
    return profileCustomizationLayer_;
}
std::shared_ptr<APICustomizationLayerProtocol> DefaultCustomizationLayer::apiCustomizationLayer() const {
    return apiCustomizationLayer_;
}
std::shared_ptr<LoginViewsCustomizationProtocol> DefaultCustomizationLayer::loginViewsCustomizationLayer() const {
    return loginViewsCustomizationLayer_;
}

}  // namespace kartova
