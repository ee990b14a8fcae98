#include "kartova/entry/TopicManager.hpp"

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

}  // namespace

TopicManager& TopicManager::main() {
    static TopicManager manager;
    return manager;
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

}  // namespace kartova
