#include "kartova/api/DefaultPlatformAPILayer.hpp"

#include "kartova/backend/HttpClient.hpp"

#include <nlohmann/json.hpp>

namespace kartova {

rx::SignalProducer<std::vector<PlatformPreview>, KovaError> DefaultPlatformAPILayer::getAllPlatforms() {
    using Out = rx::Observer<std::vector<PlatformPreview>, KovaError>;
    return rx::SignalProducer<std::vector<PlatformPreview>, KovaError>([](const Out& out,
                                                                           const rx::Lifetime& lifetime) {
        auto answered = std::make_shared<bool>(false);
        lifetime += HttpClient::shared().load(DefaultPlatformRequests::getAllPlatforms()).start(
            rx::Observer<Json, KovaError>({
                .value =
                    [out, answered](const Json& payload) {
                        *answered = true;
                        // Only an array of objects is a platform list.
                        if (!payload.is_array()) return out.sendFailed(KovaError::badServerResponse());
                        std::vector<PlatformPreview> platforms;
                        platforms.reserve(payload.size());
                        for (const auto& entry : payload) {
                            if (!entry.is_object()) return out.sendFailed(KovaError::badServerResponse());
                            platforms.push_back(PlatformPreview::fromValue(entry));
                        }
                        out.sendValue(std::move(platforms));
                        out.sendCompleted();
                    },
                .failed = [out](const KovaError& error) { out.sendFailed(error); },
                .completed =
                    [out, answered] {
                        if (!*answered) out.sendInterrupted();
                    },
                .interrupted = [out] { out.sendInterrupted(); },
            }));
    });
}

}  // namespace kartova
