// Shared-basket push payloads: the decoded push and the local notification made from it.
#include "FuzzTarget.hpp"

#include "kartova/slots/CartPushContainer.hpp"
#include "kartova/customization/push/DefaultCartPushNotificationHandler.hpp"
#include "kartova/util/Utilities.hpp"

#include "foundation/JsonReader.hpp"

namespace push_harness {
namespace {

void initialize() {
    kartova::Utilities::setPrintSink([](std::string_view) {});
}

int run(const std::uint8_t* data, std::size_t size) {
    const auto payload = kartova::foundation::parseJson(kartova::fuzz::text(data, size));
    if (!payload) return 0;
    const auto container = kartova::CartPushContainer::fromPayload(*payload);
    (void)container.cart;
    (void)kartova::CartPushContainer::fromJson(*payload);
    const auto keep = [](kartova::notifications::NotificationRequest request) { (void)request.body.size(); };
    kartova::DefaultCartPushNotificationHandler("CART_UPDATED").fetchRequest(*payload, keep);
    kartova::DefaultCartUserAddedHandler("CART_USER_ADDED").fetchRequest(*payload, keep);
    return 0;
}

}  // namespace
}  // namespace push_harness

KARTOVA_FUZZ_TARGET(push, push_harness::run, push_harness::initialize)
