#include "kartova/home/HomePageService.hpp"

#include "foundation/SharedInstances.hpp"
#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/backend/AppConfigAPILayerProtocol.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/common/PlatformId.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/CustomizationLayerProtocol.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/Utilities.hpp"

#include <string>
#include <utility>

namespace kartova {
namespace {

struct HomePageServiceHolder {
    std::mutex mutex;
    std::shared_ptr<HomePageService> instance;
};

HomePageServiceHolder& homePageServiceHolder() {
    static auto* holder = [] {
        auto* made = new HomePageServiceHolder;
        foundation::registerSharedInstanceReset("kartova.HomePageService.sharedInstance", [made] {
            std::lock_guard lock(made->mutex);
            made->instance.reset();
        });
        return made;
    }();
    return *holder;
}

}  // namespace

HomePageService& HomePageService::sharedInstance() {
    auto& holder = homePageServiceHolder();
    std::lock_guard lock(holder.mutex);
    if (!holder.instance) holder.instance = std::make_shared<HomePageService>();
    return *holder.instance;
}

HomePageService::HomePageService() = default;

std::int64_t HomePageService::applicationId() {
    const auto platform = ExtractedLogic::platformID();
    if (platform != PlatformId::unknown) return rawValue(platform);
    return Manager::defaultsGetInt("platformData.platform_id", DataStorageIdentificators::platform);
}

std::vector<HomePageElement> HomePageService::homepageElements() const {
    std::lock_guard lock(mutex_);
    return homepageElements_;
}

std::optional<KovaError> HomePageService::parseParameters(const Json& parameters) {
    registerHomePageSections();
    try {
        auto document = HomePageData::decode(parameters);
        std::lock_guard lock(mutex_);
        homepageElements_ = std::move(document.homepage);
        return std::nullopt;
    } catch (const std::exception& error) {
        Utilities::printError(error, "Parsing homepage json");
        return KovaError::badServerResponse();
    }
}

rx::SignalProducer<rx::Unit, KovaError> HomePageService::loadHomePageData() {
    using Out = rx::Observer<rx::Unit, KovaError>;
    return rx::SignalProducer<rx::Unit, KovaError>([self = shared_from_this()](const Out& out, const rx::Lifetime& lifetime) {
        const auto layer = CustomizationLayer::current();
        const auto api = layer ? layer->apiCustomizationLayer() : nullptr;
        const auto appConfig = api ? api->appConfigAPILayer() : nullptr;
        if (!appConfig) {
            out.sendFailed(KovaError(std::nullopt, "No application configuration layer", -1));
            return;
        }
        auto answered = std::make_shared<bool>(false);
        lifetime += appConfig->loadAppConfig({"homepage"}, applicationId())
                        .start(rx::Observer<Json, KovaError>({
                            .value =
                                [self, out, answered](const Json& parameters) {
                                    if (*answered) return;
                                    *answered = true;
                                    if (auto failure = self->parseParameters(parameters)) {
                                        self->request_.input.sendValue(HomePageServiceUpdate{{}, *failure});
                                        out.sendFailed(*failure);
                                        return;
                                    }
                                    out.sendValue(rx::Unit{});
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

rx::SignalProducer<std::vector<HomePageElement>, rx::NoError> HomePageService::fetchStoredElements() {
    using Out = rx::Observer<std::vector<HomePageElement>, rx::NoError>;
    return rx::SignalProducer<std::vector<HomePageElement>, rx::NoError>([self = shared_from_this()](const Out& out, const rx::Lifetime&) {
        auto elements = self->homepageElements();
        self->request_.input.sendValue(HomePageServiceUpdate{elements, std::nullopt});
        out.sendValue(std::move(elements));
        out.sendCompleted();
    });
}

rx::SignalProducer<std::vector<HomePageElement>, KovaError> HomePageService::fetchHomePageElements() {
    using Out = rx::Observer<std::vector<HomePageElement>, KovaError>;
    return rx::SignalProducer<std::vector<HomePageElement>, KovaError>([self = shared_from_this()](
                                                                              const Out& out, const rx::Lifetime& lifetime) {
        lifetime += self->loadHomePageData().start(rx::Observer<rx::Unit, KovaError>({
            .failed = [out](const KovaError& error) { out.sendFailed(error); },
            .completed =
                [self, out] {
                    self->fetchStoredElements().start(rx::Observer<std::vector<HomePageElement>, rx::NoError>({
                        .value = [out](const std::vector<HomePageElement>& list) { out.sendValue(list); },
                        .completed = [out] { out.sendCompleted(); },
                    }));
                },
            .interrupted = [out] { out.sendInterrupted(); },
        }));
    });
}

}  // namespace kartova
