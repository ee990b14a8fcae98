#include "retailers/brenmoor/home/BrenmoorHomePageActionProvider.hpp"

#include "dispatch/MainQueue.hpp"
#include "foundation/Log.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/CustomizationLayerProtocol.hpp"
#include "kartova/customization/KartovaService.hpp"
#include "kartova/slots/ProfileCustomizationLayerProtocol.hpp"
#include "kartova/customization/DeepLinksManager.hpp"
#include "kartova/home/HomePageController.hpp"
#include "kartova/profile/ProfileViewController.hpp"
#include "kartova/storage/URLText.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/app/Application.hpp"
#include "ui/components/SharedElementTransition.hpp"
#include "ui/controllers/NavigationController.hpp"

#include <nlohmann/json.hpp>

namespace kartova {
namespace {

void brenmoorHomeStripClick(Json data) {
    if (const auto manager = KovaEventManager::current()) manager->bannerClick(data);
}

// The item's link, when the tapped item has one.
std::optional<std::string> brenmoorHomeItemLink(const std::shared_ptr<SectionData>& item) {
    if (!item || !item->link) return std::nullopt;
    return item->link;
}

}  // namespace

void BrenmoorHomePageActionProvider::performSectionAction(const std::shared_ptr<SectionSettings>& settings,
                                                          const std::shared_ptr<SectionData>& item) {
    SectionSettings* raw = settings.get();
    if (dynamic_cast<HPShareSectionSettings*>(raw)) {
        if (const auto layer = CustomizationLayer::current()) layer->shareApp();
        brenmoorHomeStripClick({{"strip_type", "share"}});
        return;
    }
    if (dynamic_cast<HPGreetingsSectionSettings*>(raw)) {
        performTransitionToProfile();
        brenmoorHomeStripClick({{"strip_type", "welcome_message"}});
        return;
    }
    const bool banner = dynamic_cast<HPBannerSectionSettings*>(raw) != nullptr;
    if (banner || dynamic_cast<HPVideoBannersSectionSettings*>(raw)) {
        const auto link = brenmoorHomeItemLink(item);
        if (!link) return;
        DeepLinksManager::performTransition(*link);
        brenmoorHomeStripClick({{"strip_type", banner ? "banners" : "video_banners"}, {"destination_link", *link}});
        return;
    }
    if (dynamic_cast<HPExternalUrlSectionSettings*>(raw)) {
        if (!item || !item->externalURL || !parseURL(*item->externalURL)) return;
        auto& application = ui::Application::shared();
        if (!application.canOpenURL(*item->externalURL)) return;
        // Reported first: the shopper leaves the app with the opening.
        brenmoorHomeStripClick({{"strip_type", "external_url"}, {"destination_link", *item->externalURL}});
        application.openURL(*item->externalURL);
        return;
    }
    const std::string description = settings ? settings->encode().dump() : std::string("nil");
    foundation::log(foundation::LogLevel::error, "Unsupported Section " + description);
}

void BrenmoorHomePageActionProvider::performShelfSectionAction(const Product& product) {
    const auto id = product.productId();
    KartovaService::main().showProduct(id, true, false);
    brenmoorHomeStripClick({{"strip_type", "shelf"}, {"product_id", id}});
}

void BrenmoorHomePageActionProvider::performTransitionToProfile() {
    const auto homeLayer = DefaultHomePageCustomizationLayer::current();
    const auto home = homeLayer ? homeLayer->controller() : nullptr;
    if (!home) return;
    const auto profileLayer = DefaultProfileCustomizationLayer::active();
    if (profileLayer) profileLayer->setupProfileViewController();
    std::weak_ptr<HomePageController> weakHome = home;
    std::weak_ptr<DefaultProfileCustomizationLayer> weakLayer = profileLayer;
    dispatch::runOnMain([weakHome, weakLayer] {
        const auto screen = weakHome.lock();
        if (!screen) return;
        if (auto* navigation = screen->navigationController()) {
            ui::setSharedElementTransitionEnabled(*navigation, true);
            ui::sharedElementTransition(*navigation).navigationAnimationType = ui::TransitionAnimationType::fade();
        }
        Utilities::delay(kProfileTransitionDelay, [weakHome, weakLayer] {
            const auto screen = weakHome.lock();
            auto* navigation = screen ? screen->navigationController() : nullptr;
            if (!navigation) return;
            // The shopper has moved on to another screen meanwhile.
            auto* top = navigation->topViewController();
            if (top && !dynamic_cast<HomePageController*>(top)) return;
            const auto layer = weakLayer.lock();
            if (!layer || !layer->profileVC) return;
            navigation->pushViewController(layer->profileVC, true);
        });
    });
}

}  // namespace kartova
