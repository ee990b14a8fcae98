#pragma once

#include "kartova/api/PlatformError.hpp"
#include "reactive/SignalProducer.hpp"

#include <string>

namespace kartova {

/// The device's push topics. Each subscription is recorded under "Topics." followed by the topic
/// name, so a topic is joined or left once. A topic whose name carries a secret (the user token
/// topic) is recorded in the keychain instead of a plain settings file.
class TopicManager {
public:
    enum class Record { settings, keychain };

    static TopicManager& main();

    /// Subscribes with the push-messaging client unless the record says so already, then
    /// records it; fails with the client's error.
    rx::SignalProducer<rx::Unit, PlatformError> subscribeToTopic(std::string name, Record record = Record::settings);
    /// The reverse: unsubscribes unless the record says it is not subscribed.
    rx::SignalProducer<rx::Unit, PlatformError> unsubscribeFromTopic(std::string name,
                                                                     Record record = Record::settings);

    static bool isSubscribed(const std::string& name, Record record = Record::settings);

private:
    static void setSubscribed(const std::string& name, Record record, bool subscribed);
};

}  // namespace kartova
