#include "kartova/util/Notifiable.hpp"

#include <nlohmann/json.hpp>

namespace kartova {

namespace detail {

void postTypedNotification(const std::string& name, const std::string& identifier, std::any payload,
                           const Json* userInfoValue) {
    Json userInfo = Json::object();
    if (userInfoValue) userInfo[identifier] = *userInfoValue;
    foundation::NotificationCenter::defaultCenter().post(
        foundation::Notification(name, nullptr, std::move(userInfo), std::move(payload)));
}

const Json* userInfoValue(const foundation::Notification& notification, const std::string& identifier) {
    const Json& userInfo = notification.userInfo();
    if (!userInfo.is_object()) return nullptr;
    const auto found = userInfo.find(identifier);
    return found == userInfo.end() ? nullptr : &*found;
}

rx::DisposablePtr listen(const std::string& name, std::function<void(const foundation::Notification&)> block) {
    // The centre keeps the registration (through the block) until it is disposed, as an
    // observation that nobody keeps still listens.
    auto token = std::make_shared<foundation::NotificationObserver>();
    *token = foundation::NotificationCenter::defaultCenter().addObserver(
        name, [token, block = std::move(block)](const foundation::Notification& notification) {
            block(notification);
        });
    return rx::ActionDisposable::make([token] { token->remove(); });
}

}  // namespace detail

NotificationsSignal NotificationSignal::notificationSignal() const {
    return NotificationsSignal::make([name = notificationName()](const auto& out) {
        return detail::listen(name, [out](const foundation::Notification& notification) { out.sendValue(notification); });
    });
}

void ParameterlessNotifiable::post() const { foundation::NotificationCenter::defaultCenter().post(notificationName()); }

rx::DisposablePtr ParameterlessNotifiable::addListener(std::function<void()> handler) const {
    return detail::listen(notificationName(), [handler = std::move(handler)](const foundation::Notification&) { handler(); });
}

rx::DisposablePtr ParameterlessNotifiable::addListener(
    std::function<void(const foundation::Notification&)> handler) const {
    return detail::listen(notificationName(), std::move(handler));
}

}  // namespace kartova
