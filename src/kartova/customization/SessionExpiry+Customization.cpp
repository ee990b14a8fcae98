#include "kartova/api/SessionExpiry.hpp"

#include "foundation/Json.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/LoginViewsCustomizationProtocol.hpp"
#include "kartova/slots/ProfileCustomizationLayerProtocol.hpp"
#include "kartova/customization/push/DefaultPushNotificationCustomizationLayer.hpp"
#include "reactive/Signal.hpp"

#include <utility>

namespace kartova::SessionExpiry {

void logout() {
    if (const auto profile = CustomizationLayer::current()->profileCustomizationLayer()) profile->logout();
}

void showSessionsExpiredView(SessionType type) {
    if (const auto views = CustomizationLayer::current()->loginViewsCustomizationLayer()) {
        views->showSessionsExpiredView(type);
    }
}

rx::DisposablePtr observeTokenLogout(std::function<void()> handler) {
    const auto push = CustomizationLayer::current()->pushNotificationsCustomizationLayer();
    if (!push) return rx::ActionDisposable::make();
    return push->userPushNotifications()->tokenLogout()->asSignal().observeValues(
        [handler = std::move(handler)](const Json&) { handler(); });
}

}  // namespace kartova::SessionExpiry
