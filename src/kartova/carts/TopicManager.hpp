#pragma once

#include "kartova/backend/PlatformError.hpp"
#include "kartova/carts/Cart.hpp"
#include "objectdb/Notifications.hpp"
#include "objectdb/Results.hpp"
#include "reactive/SignalProducer.hpp"

#include <mutex>
#include <optional>
#include <string>

namespace kartova {

/// The device's push topics. Each subscription is recorded under "Topics." followed by the topic
/// name, so a topic is joined or left once. A topic whose name carries a secret (the user token
/// topic) is recorded in the keychain instead of a plain settings file.
///
/// It also keeps the basket topics in step with the baskets: the topics of shared baskets are
/// joined, those of the others left. The shared instance starts following the carts manager's
/// baskets on first use (on the main thread).
class TopicManager {
public:
    enum class Record { settings, keychain };

    static TopicManager& main();

    /// Follows the two sets from now on (replacing an earlier observation): on the first
    /// delivery every topic of `shared` is joined and every topic of `notShared` left, each with
    /// up to three repeats; later, each inserted basket's topic once. Baskets without a topic
    /// are skipped. Observations deliver on the calling thread.
    void followBasketTopics(std::optional<db::Results<Cart>> shared, std::optional<db::Results<Cart>> notShared);
    /// The carts manager's shared baskets and the others (single-member or without a topic).
    void followCartsManagerBaskets();

    /// Subscribes with the push-messaging client unless the record says so already, then
    /// records it; fails with the client's error.
    rx::SignalProducer<rx::Unit, PlatformError> subscribeToTopic(std::string name, Record record = Record::settings);
    /// The reverse: unsubscribes unless the record says it is not subscribed.
    rx::SignalProducer<rx::Unit, PlatformError> unsubscribeFromTopic(std::string name,
                                                                     Record record = Record::settings);

    static bool isSubscribed(const std::string& name, Record record = Record::settings);

    /// Subscribes "token_" + the stored session token, recorded without revealing the token.
    static void subscribeToUserTokenTopic();

private:
    static void setSubscribed(const std::string& name, Record record, bool subscribed);
    void stopFollowing();

    std::mutex mutex_;
    bool following_ = false;
    db::NotificationToken sharedCartsNotificationToken_;
    db::NotificationToken notSharedCartsNotificationToken_;
};

}  // namespace kartova
