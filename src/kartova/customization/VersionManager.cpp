#include "kartova/customization/VersionManager.hpp"

#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/Utilities.hpp"
#include "services/PushMessagingClient.hpp"

#include <string>

namespace kartova {

void VersionManager::subscribeToTopic() {
    const auto topic = Manager::defaultsGetString("mandatory.topic", DataStorageIdentificators::platform, false);
    // Blanks and tabs alone name no topic; line breaks count as text.
    if (topic.find_first_not_of(" \t") == std::string::npos) return;
    services::PushMessagingClient::shared()->subscribe(topic, [topic](std::optional<std::string> error) {
        if (error) {
            Utilities::print("Subscribing to topic " + topic + ": " + *error);
        } else {
            Utilities::print("Subscribed to topic " + topic + " with 0 errors");
        }
    });
}

}  // namespace kartova
