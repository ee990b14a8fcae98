#include "kartova/api/SignInHooks.hpp"

#include "kartova/analytics/AnalyticsEvent.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/analytics/StatusEvents.hpp"
#include "kartova/carts/TopicManager.hpp"
#include "kartova/catalog/UpdateManager.hpp"

namespace kartova::SignInHooks {

void reportLoginStatus(bool succeeded) {
    const auto manager = KovaEventManager::current();
    if (!manager) return;
    const auto status = succeeded ? KartovaLoginStatusEvent::Status::success : KartovaLoginStatusEvent::Status::fail;
    const KartovaLoginStatusEvent event(status, KovaEventInfo::make(AnalyticsEvent::Screen::login));
    manager->reportEvent(event);
}

void subscribeToTopic(const std::string& topic) {
    TopicManager::main().subscribeToTopic(topic, TopicManager::Record::keychain).start();
}

void unsubscribeFromTopic(const std::string& topic) {
    TopicManager::main().unsubscribeFromTopic(topic, TopicManager::Record::keychain).start();
}

void downloadInventories() { UpdateManager::shared().downloadInventories(); }

}  // namespace kartova::SignInHooks
