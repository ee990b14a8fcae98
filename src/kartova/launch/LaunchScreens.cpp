#include "kartova/launch/LaunchScreens.hpp"

#include "dispatch/MainQueue.hpp"
#include "kartova/config/PlatformHooks.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/launch/MandatoryUpdateViewController.hpp"
#include "kartova/launch/OnboardingViewController.hpp"
#include "kartova/launch/SelectPlatformViewController.hpp"
#include "kartova/launch/SplashBannerViewController.hpp"
#include "kartova/launch/VideoPageViewController.hpp"
#include "kartova/resources/LocalizeManager.hpp"
#include "ui/controllers/ScreenRegistry.hpp"

#include <nlohmann/json.hpp>

#include <cctype>
#include <memory>
#include <string>

namespace kartova {
namespace {

constexpr const char* kLaunchMainStoryboard = "KartovaMain";

// The banner as the launch manager shows it: its view straight over the screen, sliding in.
class SplashBannerPreview : public ui::ViewController {
public:
    const char* typeName() const override { return "SplashBannerPreview"; }
    void viewDidAppear(bool animated) override {
        ui::ViewController::viewDidAppear(animated);
        if (banner) return;
        banner = std::make_shared<SplashBannerViewController>();
        view().addSubview(banner->viewPtr());
        banner->showBanner(nullptr);
    }
    std::shared_ptr<SplashBannerViewController> banner;
};

// The picker with a few sample retailers in place of the backend's list.
class SelectPlatformPreview : public SelectPlatformViewController {
public:
    const char* typeName() const override { return "SelectPlatformPreview"; }

protected:
    void requestPlatforms() override {
        // Answered as the backend answers: once the screen is built.
        const std::weak_ptr<ui::ViewController> weak = weak_from_this();
        dispatch::MainQueue::shared().async([weak] {
            if (const auto picker = std::dynamic_pointer_cast<SelectPlatformPreview>(weak.lock())) picker->deliverSamples();
        });
    }

private:
    void deliverSamples() {
        std::vector<PlatformPreview> samples;
        for (const auto& entry : selectPlatformSamples()) samples.push_back(PlatformPreview::fromValue(entry));
        platformsArrived(std::move(samples));
    }
};

std::shared_ptr<ui::ViewController> launchScreensMandatoryUpdate() {
    const auto root = CustomizationLayer::current();
    auto layer = std::dynamic_pointer_cast<DefaultMandatoryUpdateCustomizationLayer>(
        root ? root->mandatoryUpdateCustomizationLayer() : nullptr);
    if (!layer) layer = std::make_shared<DefaultMandatoryUpdateCustomizationLayer>();
    return layer->mandatoryUpdateController();
}

}  // namespace

Json selectPlatformSamples() {
    Json samples = Json::array();
    std::int64_t id = 1;
    for (const char* name : {"Brenmoor", "Velmstad", "Pastiel Fresh", "Oakfield Market", "Dunholt"}) {
        std::string host;
        for (const char* c = name; *c; ++c) {
            if (*c != ' ') host += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
        }
        samples.push_back({{"platformId", id++},
                           {"platformName", name},
                           {"logoUrl", "https://cdn." + host + ".example/brand/logo.png"}});
    }
    return samples;
}

void registerLaunchScreens(ui::ScreenRegistry& registry) {
    if (!registry.hasScreen(kLaunchMainStoryboard, "SplashBannerViewController")) {
        registry.registerScreen(kLaunchMainStoryboard, "SplashBannerViewController",
                                ui::ScreenRegistry::factoryOf<SplashBannerViewController>());
    }
    const std::string update(MandatoryUpdateViewController::kName);
    if (!registry.hasScreen(update, update)) registry.registerScreen(update, update, launchScreensMandatoryUpdate);
    if (!registry.hasScreen(kLaunchMainStoryboard, "SelectPlatformViewController")) {
        registry.registerScreen(kLaunchMainStoryboard, "SelectPlatformViewController",
                                ui::ScreenRegistry::factoryOf<SelectPlatformViewController>());
    }
    for (const auto& [identifier, factory] :
         {std::pair<const char*, ui::ScreenRegistry::ControllerFactory>{"OnboardingPagerScreen",
                                                              ui::ScreenRegistry::factoryOf<OnboardingViewController>()},
          std::pair<const char*, ui::ScreenRegistry::ControllerFactory>{OnboardingViewController::kPageIdentifier,
                                                              ui::ScreenRegistry::factoryOf<VideoPageViewController>()}}) {
        if (!registry.hasScreen(OnboardingViewController::kStoryboard, identifier)) {
            registry.registerScreen(OnboardingViewController::kStoryboard, identifier, factory);
        }
    }
    registry.registerStoryboard("Launch", {{"SplashBanner", ui::ScreenRegistry::factoryOf<SplashBannerPreview>()},
                                           {"MandatoryUpdate", launchScreensMandatoryUpdate},
                                           {"SelectPlatform", ui::ScreenRegistry::factoryOf<SelectPlatformPreview>()}});
    // Drawn on its own, an onboarding page shows the first video with its texts, as the pager
    // hands it to its first page.
    registry.registerFixture(OnboardingViewController::kStoryboard, OnboardingViewController::kPageIdentifier,
                             [](ui::ViewController& screen) {
                                 auto* page = dynamic_cast<VideoPageViewController*>(&screen);
                                 if (!page) return;
                                 OnboardingVideoDataModel pages;
                                 pages.appendModel(DefaultOnboardingViewCustomizationLayer().videoPath(1), 1);
                                 if (!pages.viewModels.empty()) page->data = pages.viewModels.front();
                             });
    // Drawn on its own, the page reads its fallback texts from the language files as the
    // started SDK does, under the launch manager's name as under its preview name.
    const auto speak = [](ui::ViewController&) {
        PlatformHooks::setLocalizedTextProvider(
            [](std::string_view keyPath) { return LocalizeManager::LocalizedStringBy(keyPath, nullptr).value_or(""); });
    };
    registry.registerFixture("Launch", "MandatoryUpdate", speak);
    registry.registerFixture(update, update, speak);
    // Under the launch manager's name the banner shows as the manager shows it: slid in once it
    // is on the screen (without the slide its picture stays transparent behind the close mark).
    registry.registerFixture(kLaunchMainStoryboard, "SplashBannerViewController", [](ui::ViewController& screen) {
        const std::weak_ptr<ui::ViewController> weak = screen.weak_from_this();
        dispatch::MainQueue::shared().async([weak] {
            if (const auto banner = std::dynamic_pointer_cast<SplashBannerViewController>(weak.lock())) {
                banner->showBanner(nullptr);
            }
        });
    });
}

}  // namespace kartova
