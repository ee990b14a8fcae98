#include "kartova/entry/AppLauncher.hpp"

#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/catalog/DefaultDataBaseManager.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/customization/DefaultCustomizationLayer.hpp"
#include "kartova/customization/VersionManager.hpp"
#include "kartova/entry/Kartova.hpp"
#include "kartova/analytics/ReviewAppManager.hpp"
#include "kartova/slots/SlotInterfaces.hpp"
#include "kartova/util/ApplicationObservers.hpp"

namespace kartova {

AppLauncher::AppLauncher(Json launchOptions, PlatformId platformId, const WindowProvider* windowProvider,
                         EnvironmentConfig envConfig, LoginCustomization loginCustomization)
    : extracted_(std::make_shared<ExtractedLogic>(windowProvider, std::move(envConfig), platformId,
                                                  std::move(loginCustomization))),
      launchOptions_(std::move(launchOptions)) {
    auto& center = foundation::NotificationCenter::defaultCenter();
    // Both run on the posting thread: the configuration save and the catalogue manager.
    platformConfigUpdatedObserver_ = center.addObserver(
        std::string(PlatformConfigUpdated), [this](const foundation::Notification&) { platformConfigUpdated(); });
    databaseUpdatedObserver_ = center.addObserver(DefaultDataBaseManager::DataBaseDownloadFinished,
                                                  [this](const foundation::Notification&) { databaseUpdated(); });
}

AppLauncher::~AppLauncher() = default;

void AppLauncher::launch() {
    auto layer = layerFactory_ ? layerFactory_() : std::make_shared<DefaultCustomizationLayer>();
    ExtractedLogic::setShortVersionNumber(AppInfo::shortVersionNumber());
    Kartova::initialize(extracted_, true, true, launchOptions_, std::move(layer));
    ApplicationConnectivityMonitor::shared().start();
    ReviewAppManager::addOneToLaunches();
}

void AppLauncher::platformConfigUpdated() {
    KovaEventManager::current()->didUpdatePlatformConfig();
    const auto layer = CustomizationLayer::current();
    if (const auto database = layer->dataBaseManager()) database->startUpdate();
    if (const auto launch = layer->launchManager()) {
        if (const auto version = launch->versionManager()) version->subscribeToTopic();
    }
}

void AppLauncher::databaseUpdated() {
    const auto home = CustomizationLayer::current()->homePageCustomizationLayer();
    if (!reportedDatabaseReady_.exchange(true)) {
        if (home) {
            if (const auto model = home->homePageViewModel()) model->databaseReady();
        }
        if (ExtractedLogic::platformID() == PlatformId::halvessa) {
            if (const auto launch = CustomizationLayer::current()->launchManager()) launch->openApp();
        }
    }
    if (home) {
        if (const auto controller = home->homePageController()) controller->databaseReady();
    }
}

}  // namespace kartova
