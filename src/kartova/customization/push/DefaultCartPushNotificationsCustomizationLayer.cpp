#include "kartova/customization/push/DefaultCartPushNotificationsCustomizationLayer.hpp"

#include "kartova/customization/push/CartUserNotificationsLocalized.hpp"
#include "kartova/resources/ResourceManager.hpp"

#include <algorithm>

namespace kartova {
namespace {

std::string cartIdentifier(const char* suffix) {
    return std::string("kartova.cart") + "." + suffix;
}

}  // namespace

DefaultCartPushNotificationsCustomizationLayer::DefaultCartPushNotificationsCustomizationLayer()
    : userAdded_(std::make_shared<DefaultCartUserAddedHandler>(cartIdentifier("user.added"))),
      productChanged_(std::make_shared<DefaultCartProductChangedHandler>(cartIdentifier("product.changed"))),
      userChanged_(std::make_shared<DefaultCartPushNotificationHandler>(cartIdentifier("users.changed"))),
      userDeleted_(std::make_shared<DefaultCartPushNotificationHandler>(cartIdentifier("user.deleted"))),
      userAccepted_(std::make_shared<DefaultCartUserAcceptedHandler>(cartIdentifier("user.accepted"))),
      nameChanged_(std::make_shared<DefaultCartPushNotificationHandler>(cartIdentifier("name.changed"))),
      statusChanged_(std::make_shared<DefaultCartStatusChangedHandler>(cartIdentifier("status.changed"))),
      changed_(std::make_shared<DefaultCartPushNotificationHandler>(cartIdentifier("changed"))) {}

void DefaultCartPushNotificationsCustomizationLayer::addCategories() {
    using notifications::NotificationAction;
    using notifications::NotificationCategory;
    auto& center = notifications::UserNotificationCenter::current();

    // Built now, on the main thread, in the language active at registration.
    NotificationCategory general{.identifier = generalCategory};
    if (center.systemMajorVersion() > 11) {
        general.hiddenPreviewsBodyPlaceholder = "%u notifications";
        general.categorySummaryFormat = "%u notifications %@";
    }
    const auto& resources = ResourceManager::shared();
    NotificationCategory invite{
        .identifier = inviteCategory,
        .actions = {{.identifier = allowInviteAction,
                     .title = resources.LocalizedStringBy(CartUserNotificationsLocalized::acceptButtonText),
                     .options = NotificationAction::foreground},
                    {.identifier = declineInviteAction,
                     .title = resources.LocalizedStringBy(CartUserNotificationsLocalized::cancelButtonText),
                     .options = NotificationAction::destructive}},
        .options = NotificationCategory::customDismissAction,
    };

    center.getNotificationCategories([general = std::move(general), invite = std::move(invite)](
                                         std::vector<NotificationCategory> registered) {
        // The host application's own categories stay; ours replace any older copy of themselves.
        std::erase_if(registered, [](const NotificationCategory& category) {
            return category.identifier == generalCategory || category.identifier == inviteCategory;
        });
        registered.push_back(general);
        registered.push_back(invite);
        notifications::UserNotificationCenter::current().setNotificationCategories(std::move(registered));
    });
}

NotificationHandlers DefaultCartPushNotificationsCustomizationLayer::handlers() {
    if (!handlers_) {
        addCategories();
        handlers_ = NotificationHandlers{userAdded_,    productChanged_, userChanged_,   userDeleted_,
                                         userAccepted_, nameChanged_,    statusChanged_, changed_};
    }
    return *handlers_;
}

bool DefaultCartPushNotificationsCustomizationLayer::handleNotification(const Json& payload,
                                                                        const FetchCompletionHandler& completion) {
    return dispatchToHandlers(handlers(), payload, completion);
}

}  // namespace kartova
