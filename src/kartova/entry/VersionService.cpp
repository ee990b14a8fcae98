#include "kartova/entry/VersionService.hpp"

#include "dispatch/MainQueue.hpp"
#include "foundation/SharedInstances.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/elements/extensions/WindowExtensions.hpp"
#include "kartova/resources/LocalizeManager.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "ui/app/Application.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/ScreenRegistry.hpp"

#include <mutex>

namespace kartova {

VersionService::VersionService()
    : observer_(foundation::NotificationCenter::defaultCenter().addObserver(
          std::string(versionServiceCheck),
          [this](const foundation::Notification&) { versionServiceCheckNotificationHandler(); })) {}

VersionService& VersionService::shared() {
    // Made once; a test reset drops the instance (and so its observation) for the next shared().
    struct Holder {
        std::mutex mutex;
        std::unique_ptr<VersionService> service;
    };
    static Holder* holder = [] {
        auto* made = new Holder;
        foundation::registerSharedInstanceReset("kartova.VersionService", [made] {
            std::lock_guard lock(made->mutex);
            made->service.reset();
        });
        return made;
    }();
    std::lock_guard lock(holder->mutex);
    if (!holder->service) holder->service.reset(new VersionService);
    return *holder->service;
}

void VersionService::versionServiceCheckNotificationHandler() {
    if (Manager::defaultsGetBool(Platform::Mandatory::mandatory, DataStorageIdentificators::platform, false)) {
        showNewVersionAlert();
    }
}

void VersionService::showNewVersionAlert() {
    if (!ThemeManager::listDict() || !LocalizeManager::listDict()) return;
    dispatch::DispatchQueue::main().async([] {
        // The SDK window is the application's key window until the host facade keeps its own.
        const auto* window = ui::Application::shared().keyWindow();
        if (!window) return;
        auto* top = topViewController(*window);
        if (!top || top->restorationIdentifier() == screenName) return;
        const std::string name(screenName);
        auto screen = ui::ScreenRegistry::shared().instantiateViewController(name, name);
        if (!screen) return;
        screen->setModalPresentationStyle(ui::ModalPresentationStyle::fullScreen);
        top->present(std::move(screen), true);
    });
}

}  // namespace kartova
