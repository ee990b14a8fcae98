#pragma once

#include "ui/core/UiForward.hpp"

#include <memory>
#include <optional>
#include <string>

namespace kartova {

class APICustomizationLayerProtocol;
class AuthManagerProtocol;
class CartsManagerProtocol;
class DataCustomizationLayerProtocol;
class DefaultDataBaseManager;
class EventCustomizationLayerProtocol;
class ResourceManagerCustomizationLayerProtocol;

/// The slots of the active customization layer that the core reads, each as the layer's getter
/// of the same name answers it at the time of the call. Declared down here so that the core asks
/// without naming the customization root above it; the root, which holds the layer, defines them.
namespace ActiveSlots {

std::shared_ptr<APICustomizationLayerProtocol> apiCustomizationLayer();
std::shared_ptr<DataCustomizationLayerProtocol> dataCustomizationLayer();
std::shared_ptr<DefaultDataBaseManager> dataBaseManager();
std::shared_ptr<AuthManagerProtocol> authManager();
std::shared_ptr<EventCustomizationLayerProtocol> eventMangerCustomizationLayer();
std::shared_ptr<ResourceManagerCustomizationLayerProtocol> resourceManagerCustomizationLayer();
/// The layer's carts manager slot as it is now.
std::shared_ptr<CartsManagerProtocol> cartsManager();
/// The global carts manager: the slot as it was at the first read, kept from then on.
std::shared_ptr<CartsManagerProtocol> sharedCartsManager();
/// The shelf slot's picture for a shopper without one; null without a shelf slot or a picture.
std::shared_ptr<const ui::Image> placeholderForUserPic(const std::optional<std::string>& gender);

}  // namespace ActiveSlots
}  // namespace kartova
