#include "kartova/carts/TopicManager.hpp"

#include "dispatch/MainQueue.hpp"
#include "foundation/SharedInstances.hpp"
#include "kartova/carts/CartsManagerProtocol.hpp"
#include "kartova/common/ActiveSlots.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "security/Keychain.hpp"
#include "services/PushMessagingClient.hpp"

#include <nlohmann/json.hpp>

namespace kartova {
namespace {

std::string recordKey(const std::string& name) { return "Topics." + name; }

PlatformError clientError(const std::string& message) {
    PlatformError error;
    error.domain = "kartova.push";
    error.code = -1;
    error.localizedDescription = message;
    return error;
}

/// The topics of the baskets at `indexes` (all when none are given); baskets without one are skipped.
std::vector<std::string> topicsOf(const db::Results<Cart>& carts, const std::vector<std::size_t>* indexes) {
    std::vector<std::string> topics;
    const auto add = [&](std::size_t index) {
        if (index >= carts.size()) return;
        if (auto topic = carts[index].topic(); topic && !topic->empty()) topics.push_back(std::move(*topic));
    };
    if (indexes) {
        for (const auto index : *indexes) add(index);
    } else {
        for (std::size_t index = 0; index < carts.size(); ++index) add(index);
    }
    return topics;
}

/// Joins (or leaves) each topic; failures end silently after the repeats.
void keepTopics(const std::vector<std::string>& topics, bool join, std::size_t repeats) {
    auto& manager = TopicManager::main();
    for (const auto& topic : topics) {
        auto producer = join ? manager.subscribeToTopic(topic) : manager.unsubscribeFromTopic(topic);
        producer.retry(repeats).start();
    }
}

constexpr std::size_t kInitialRepeats = 3;

}  // namespace

TopicManager& TopicManager::main() {
    static TopicManager manager;
    static const bool registered = [] {
        foundation::registerSharedInstanceReset("kartova.TopicManager", [] { manager.stopFollowing(); });
        return true;
    }();
    (void)registered;
    bool start = false;
    {
        std::lock_guard lock(manager.mutex_);
        start = !std::exchange(manager.following_, true);
    }
    if (start) dispatch::runOnMain([] { manager.followCartsManagerBaskets(); });
    return manager;
}

void TopicManager::followCartsManagerBaskets() {
    const auto carts = ActiveSlots::cartsManager();
    if (!carts) return;
    auto notShared = carts->fetchCarts(true);
    if (notShared) {
        notShared = notShared->filter("usersInCart.@count == 1 || topic == nil || topic == ''").sorted("updatedAt");
    }
    followBasketTopics(carts->fetchSharedCarts(), std::move(notShared));
}

void TopicManager::followBasketTopics(std::optional<db::Results<Cart>> shared,
                                      std::optional<db::Results<Cart>> notShared) {
    const auto observe = [](const std::optional<db::Results<Cart>>& carts, bool join) {
        if (!carts) return db::NotificationToken();
        return carts->observe([join](const db::Results<Cart>& now, const db::CollectionChange& change) {
            if (change.initial) {
                keepTopics(topicsOf(now, nullptr), join, kInitialRepeats);
            } else {
                keepTopics(topicsOf(now, &change.insertions), join, 0);
            }
        });
    };
    auto sharedToken = observe(shared, true);
    auto notSharedToken = observe(notShared, false);
    std::lock_guard lock(mutex_);
    sharedCartsNotificationToken_.invalidate();
    notSharedCartsNotificationToken_.invalidate();
    sharedCartsNotificationToken_ = std::move(sharedToken);
    notSharedCartsNotificationToken_ = std::move(notSharedToken);
    following_ = true;
}

void TopicManager::stopFollowing() {
    std::lock_guard lock(mutex_);
    sharedCartsNotificationToken_.invalidate();
    notSharedCartsNotificationToken_.invalidate();
    following_ = false;
}

bool TopicManager::isSubscribed(const std::string& name, Record record) {
    if (record == Record::keychain) return Manager::getKeychain().get(recordKey(name)).has_value();
    const auto stored = Manager::defaultsGetAny(recordKey(name), DataStorageIdentificators::data);
    return stored && stored->is_boolean() && stored->get<bool>();
}

void TopicManager::setSubscribed(const std::string& name, Record record, bool subscribed) {
    if (record == Record::keychain) {
        if (subscribed) {
            Manager::getKeychain().set("1", recordKey(name), security::Accessibility::afterFirstUnlockThisDeviceOnly);
        } else {
            Manager::getKeychain().remove(recordKey(name));
        }
        return;
    }
    Manager::defaultsSave(subscribed, recordKey(name), DataStorageIdentificators::data);
}

rx::SignalProducer<rx::Unit, PlatformError> TopicManager::subscribeToTopic(std::string name, Record record) {
    return rx::SignalProducer<rx::Unit, PlatformError>(
        [name = std::move(name), record](const rx::Observer<rx::Unit, PlatformError>& out, const rx::Lifetime&) {
            if (isSubscribed(name, record)) {
                out.sendCompleted();
                return;
            }
            // The client answers later, on the main queue: capture by value.
            services::PushMessagingClient::shared()->subscribe(name, [out, name, record](std::optional<std::string> error) {
                if (error) {
                    out.sendFailed(clientError(*error));
                    return;
                }
                setSubscribed(name, record, true);
                out.sendCompleted();
            });
        });
}

rx::SignalProducer<rx::Unit, PlatformError> TopicManager::unsubscribeFromTopic(std::string name, Record record) {
    return rx::SignalProducer<rx::Unit, PlatformError>(
        [name = std::move(name), record](const rx::Observer<rx::Unit, PlatformError>& out, const rx::Lifetime&) {
            if (!isSubscribed(name, record)) {
                out.sendCompleted();
                return;
            }
            services::PushMessagingClient::shared()->unsubscribe(name, [out, name, record](std::optional<std::string> error) {
                if (error) {
                    out.sendFailed(clientError(*error));
                    return;
                }
                setSubscribed(name, record, false);
                out.sendCompleted();
            });
        });
}

void TopicManager::subscribeToUserTokenTopic() {
    const auto token = Manager::getKeychain().get("userToken");
    if (!token || token->find_first_not_of(" \t\r\n") == std::string::npos) return;
    // The topic name holds the session token: its record lives in the keychain, not the settings.
    main().subscribeToTopic("token_" + *token, Record::keychain).start();
}

}  // namespace kartova
