#include "kartova/customization/push/DefaultPushNotificationCustomizationLayer.hpp"

namespace kartova {
namespace {

std::optional<std::string> payloadType(const Json& payload) {
    if (!payload.is_object()) return std::nullopt;
    const auto it = payload.find(DefaultPushNotificationCustomizationLayer::kType);
    if (it == payload.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

}  // namespace

void DefaultUserNotificationHandler::fetchRequest(
    const Json& payload, const std::function<void(notifications::NotificationRequest)>& completion) {
    if (!completion) return;
    notifications::NotificationRequest request;
    request.identifier = identifier();
    request.userInfo = payload.is_object() ? payload : Json::object();
    completion(std::move(request));
}

void DefaultUserNotificationHandler::handleUserNotification(const Json& payload) {
    fetchRequest(payload, [](notifications::NotificationRequest request) {
        notifications::UserNotificationCenter::current().add(std::move(request));
    });
}

bool DefaultUserNotificationHandler::handleNotification(const Json& payload, const FetchCompletionHandler&) {
    // Exact: a push type that merely ends in the identifier must not sign the shopper out.
    const auto type = payloadType(payload);
    if (!type || *type != identifier()) return false;
    post(payload);
    return true;
}

DefaultUserNotificationsCustomizationLayer::DefaultUserNotificationsCustomizationLayer()
    : tokenLogout_(std::make_shared<DefaultUserNotificationHandler>("kartova.user.token.logout")) {}

NotificationHandlers DefaultUserNotificationsCustomizationLayer::handlers() {
    if (!handlers_) handlers_ = NotificationHandlers{tokenLogout_};
    return *handlers_;
}

bool DefaultUserNotificationsCustomizationLayer::handleNotification(const Json& payload,
                                                                    const FetchCompletionHandler& completion) {
    return dispatchToHandlers(handlers(), payload, completion);
}

DefaultPushNotificationCustomizationLayer::DefaultPushNotificationCustomizationLayer()
    : cartPushNotifications_(std::make_shared<DefaultCartPushNotificationsCustomizationLayer>()),
      userPushNotifications_(std::make_shared<DefaultUserNotificationsCustomizationLayer>()) {}

NotificationHandlers DefaultPushNotificationCustomizationLayer::handlers() {
    if (!handlers_) handlers_ = NotificationHandlers{cartPushNotifications_, userPushNotifications_};
    return *handlers_;
}

bool DefaultPushNotificationCustomizationLayer::handleNotification(const Json& payload,
                                                                   const FetchCompletionHandler& completion) {
    const auto type = payloadType(payload);
    if (!type || !type->starts_with("kartova")) return false;
    return dispatchToHandlers(handlers(), payload, completion);
}

}  // namespace kartova
