#include "kartova/carts/ManagerUserData.hpp"

#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/api/AddressAPILayerProtocol.hpp"
#include "kartova/carts/CartAPILayerProtocol.hpp"
#include "kartova/carts/OrderAPILayerProtocol.hpp"
#include "kartova/backend/ProfileAPILayerProtocol.hpp"
#include "kartova/backend/RatingAPILayerProtocol.hpp"
#include "kartova/common/ActiveSlots.hpp"
#include "kartova/user/FavoriteStore.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/UserMemberShip.hpp"
#include "kartova/util/Utilities.hpp"

namespace kartova::Manager {

void loadUserData(UserDataHandler successHandler) {
    const auto api = ActiveSlots::apiCustomizationLayer();
    const auto profile = api ? api->profileAPILayer() : nullptr;
    if (!profile) {
        Utilities::print("loadUserData with error");
        return;
    }
    profile->getUser([successHandler](bool, std::optional<KartovaUser>, std::optional<PlatformError> error) {
        if (!error) {
            loadOtherUserData(successHandler);
            return;
        }
        if (successHandler) successHandler(false, error);
        if (error->code == -1009) {
            Utilities::printError(error->localizedDescription, error->userInfo, "loadUserData");
        } else {
            Utilities::print("loadUserData with error");
        }
    });
}

void loadOtherUserData(UserDataHandler /*successHandler*/) {
    const auto api = ActiveSlots::apiCustomizationLayer();
    if (!api) return;
    if (const auto carts = api->cartAPILayer()) carts->getCarts().start();
    if (const auto address = api->addressAPILayer()) address->fetchAllAddresses().start();
    if (const auto orders = api->orderAPILayer()) orders->history().start();
    serverGetUserMemberCards([](bool success, std::optional<PlatformError>) {
        Utilities::print(std::string("serverGetUserAddresses ") + (success ? "true" : "false"));
    });
    if (const auto rating = api->ratingAPILayer()) rating->getAllRatings().start();
    retryPendingFavoriteStoreRemovals();
}

}  // namespace kartova::Manager
