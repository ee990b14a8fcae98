#include "kartova/customization/DefaultCustomizationLayer.hpp"

#include "kartova/api/DefaultAPICustomizationLayer.hpp"
#include "kartova/customization/LoginViewsCustomizationProtocol.hpp"
#include "kartova/customization/ProfileCustomizationLayerProtocol.hpp"
#include "kartova/customization/PushNotificationsCustomizationLayerProtocol.hpp"

// Resource manager slot.
#include "kartova/resources/ResourceManagerCustomizationLayer.hpp"

// Data slot.
#include "kartova/entry/DefaultDataCustomizationLayer.hpp"

// Catalogue database manager slot.
#include "kartova/catalog/DefaultDataBaseManager.hpp"

namespace kartova {

DefaultCustomizationLayer::DefaultCustomizationLayer()
    : pushNotificationsCustomizationLayer_(std::make_shared<DefaultPushNotificationsCustomizationLayer>()),
      profileCustomizationLayer_(std::make_shared<DefaultProfileCustomizationLayer>()),
      apiCustomizationLayer_(std::make_shared<DefaultAPICustomizationLayer>()),
      // Resource manager slot.
      resourceManager_(std::make_shared<DefaultResourceManagerCustomizationLayer>()),
      // Data slot.
      dataCustomizationLayer_(std::make_shared<DefaultDataCustomizationLayer>()),
      // Catalogue database manager slot.
      dataBaseManager_(std::make_shared<DefaultDataBaseManager>()) {}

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

// Resource manager slot.
std::shared_ptr<ResourceManagerCustomizationLayerProtocol> DefaultCustomizationLayer::resourceManager() const {
    return resourceManager_;
}

// Data slot.
std::shared_ptr<DataCustomizationLayerProtocol> DefaultCustomizationLayer::dataCustomizationLayer() const {
    return dataCustomizationLayer_;
}

// Catalogue database manager slot.
std::shared_ptr<DefaultDataBaseManager> DefaultCustomizationLayer::dataBaseManager() const { return dataBaseManager_; }

}  // namespace kartova
