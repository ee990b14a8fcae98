#include "kartova/basket/SharedBasketInvitation.hpp"

#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/carts/CartAPILayerProtocol.hpp"
#include "kartova/carts/Cart.hpp"
#include "kartova/carts/CartsManagerProtocol.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/CustomizationLayerProtocol.hpp"
#include "kartova/keys/TextKeysSharedBasketNotifications.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/util/AlertUtil.hpp"
#include "reactive/Scheduler.hpp"

namespace kartova::SharedBasketInvitation {

namespace {

void tellAcceptFailed() {
    AlertUtil::showError("", ResourceManager::shared().LocalizedStringBy(keys::text::CartUserNotifications::acceptFailed));
}

// The server's stored answer normally carries the new permission; without one the basket is
// still the shopper's now.
void markShared(std::int64_t cartId) {
    const auto carts = CartsManager::current();
    auto cart = carts ? carts->fetchCart(cartId) : std::nullopt;
    if (!cart || cart->permissionId() != "pending") return;
    localRealmWriter([&] { cart->set("permissionId", std::string("shared")); });
}

}  // namespace

rx::SignalProducer<rx::Unit, KovaError> accept(std::int64_t cartId) {
    return rx::SignalProducer<rx::Unit, KovaError>([cartId](const rx::Observer<rx::Unit, KovaError>& out,
                                                            const rx::Lifetime& lifetime) {
        const auto layer = CustomizationLayer::current();
        const auto api = layer ? layer->apiCustomizationLayer() : nullptr;
        const auto carts = api ? api->cartAPILayer() : nullptr;
        if (!carts) {
            tellAcceptFailed();
            out.sendFailed(KovaError(std::nullopt, "No cart API layer", 404));
            return;
        }
        lifetime += carts->acceptCart(cartId)
                        .observeOn(rx::QueueScheduler::main())
                        .start(rx::Observer<rx::Unit, KovaError>({
                            .failed =
                                [out](const KovaError& error) {
                                    tellAcceptFailed();
                                    out.sendFailed(error);
                                },
                            .completed =
                                [out, cartId] {
                                    markShared(cartId);
                                    if (const auto events = KovaEventManager::current())
                                        events->shareMessageClick(Json{{"share_type", "share_accepted"}});
                                    out.sendCompleted();
                                },
                            .interrupted = [out] { out.sendInterrupted(); },
                        }));
    });
}

}  // namespace kartova::SharedBasketInvitation
