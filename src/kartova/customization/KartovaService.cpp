#include "kartova/customization/KartovaService.hpp"

#include "dispatch/MainQueue.hpp"
#include "foundation/SharedInstances.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/CustomizationLayerProtocol.hpp"
#include "kartova/catalog/DefaultDataBaseManager.hpp"
#include "kartova/shelf/ShelfViewController.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "ui/app/Application.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/NavigationController.hpp"

#include <algorithm>

namespace kartova {
namespace {

// The first controller of the stack, from the bottom, that is the shelf.
std::shared_ptr<ui::ViewController> shelfInStack(const ui::NavigationController& navigation) {
    for (const auto& controller : navigation.viewControllers()) {
        if (dynamic_cast<DeepLinkingDelegate*>(controller.get())) return controller;
    }
    return nullptr;
}

}  // namespace

KartovaService& KartovaService::main() {
    static auto* instance = [] {
        auto* made = new KartovaService;
        foundation::registerSharedInstanceReset("kartova.KartovaService", [made] { *made = KartovaService(); });
        return made;
    }();
    return *instance;
}

ui::NavigationController* KartovaService::navigatonController() {
    const auto* window = ui::Application::shared().keyWindow();
    if (!window) return nullptr;
    return dynamic_cast<ui::NavigationController*>(window->rootViewController().get());
}

void KartovaService::setPushDelegate(std::shared_ptr<DeepLinkingDelegate> delegate) {
    pushDelegate_ = std::move(delegate);
    if (pushDelegate_) flushWhenRegistered();
}

void KartovaService::flushWhenRegistered() {
    if (flushScheduled_ || (!pendingShow_ && !pendingAdd_)) return;
    flushScheduled_ = true;
    // The shelf registers while it is about to appear: requests reach it a turn later, on screen.
    dispatch::DispatchQueue::main().async([this] {
        flushScheduled_ = false;
        if (!pushDelegate_) return;  // gone again: keep waiting for the next registration
        std::vector<Pending> due;
        if (pendingShow_) due.push_back(std::move(*pendingShow_));
        if (pendingAdd_) due.push_back(std::move(*pendingAdd_));
        pendingShow_.reset();
        pendingAdd_.reset();
        std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) { return a.order < b.order; });
        for (auto& request : due) request.replay();
    });
}

void KartovaService::show(std::function<void(DeepLinkingDelegate&)> forward, std::function<void()> replay,
                          bool animated) {
    pendingShow_.reset();  // only the newest show request is ever kept
    if (pushDelegate_) {
        forward(*pushDelegate_);
        return;
    }
    auto* navigation = navigatonController();
    if (navigation && !dynamic_cast<DeepLinkingDelegate*>(navigation->visibleViewController())) {
        const auto shelf = shelfInStack(*navigation);
        if (!shelf) return;  // no shelf to bring back: nothing will show it
        pendingShow_ = Pending{nextOrder_++, std::move(replay)};
        navigation->popToViewController(shelf.get(), animated);
        return;
    }
    // No navigation yet (splash, sign-in), or the shelf is on screen but not registered yet.
    pendingShow_ = Pending{nextOrder_++, std::move(replay)};
}

void KartovaService::showProducts(const std::vector<std::string>& products, bool animated) {
    show([products](DeepLinkingDelegate& shelf) { shelf.showProducts(products, true); },
         [this, products, animated] { showProducts(products, animated); }, animated);
}

void KartovaService::showSearchResults(const std::string& text, const std::vector<ProductsFilterType>& filters,
                                       bool animated) {
    show([=](DeepLinkingDelegate& shelf) { shelf.showSearchResults(text, filters, animated); },
         [=, this] { showSearchResults(text, filters, animated); }, animated);
}

void KartovaService::showSmartShelf(bool animated) {
    show([](DeepLinkingDelegate& shelf) { shelf.scrollToRootShelf(); }, [this] { showSmartShelf(true); }, animated);
}

void KartovaService::showProduct(const std::string& prdID, bool animated, bool needBuy) {
    show([=](DeepLinkingDelegate& shelf) { shelf.showProduct(prdID, animated, needBuy); },
         [=, this] { showProduct(prdID, animated, needBuy); }, animated);
}

void KartovaService::showCategory(const std::string& categoryId, const std::optional<std::string>& at,
                                  const std::vector<ProductsFilterType>& filters, bool animated) {
    show([=](DeepLinkingDelegate& shelf) { shelf.showCategory(categoryId, at, filters, animated); },
         [=, this] { showCategory(categoryId, at, filters, animated); }, animated);
}

void KartovaService::showPromotion(const std::string& link, const std::vector<ProductsFilterType>& filters,
                                   bool animated) {
    show([=](DeepLinkingDelegate& shelf) { shelf.showPromotion(link, filters, animated); },
         [=, this] { showPromotion(link, filters, animated); }, animated);
}

void KartovaService::showHomePage(std::function<void()> completion) {
    auto* navigation = navigatonController();
    if (!navigation || dynamic_cast<HomePageScreen*>(navigation->visibleViewController())) {
        if (completion) completion();
        return;
    }
    pendingShow_.reset();
    if (!pushDelegate_) {
        pendingShow_ = Pending{nextOrder_++, [this, completion] { showHomePage(completion); }};
        return;
    }
    const auto shelf = shelfInStack(*navigation);
    if (!shelf) return;
    navigation->popToViewController(shelf.get(), false);
    dynamic_cast<DeepLinkingDelegate&>(*shelf).rightButtonSegue();
    if (completion) completion();
}

void KartovaService::addProduct(const std::string& prdID) {
    pendingAdd_.reset();
    if (pushDelegate_) {
        pushDelegate_->addProduct(prdID);
        return;
    }
    pendingAdd_ = Pending{nextOrder_++, [this, prdID] { addProduct(prdID); }};
}

void KartovaService::applicationWillResignActive(ui::Application&, ui::Window* window) {
    if (!window) return;
    auto* root = dynamic_cast<ui::ViewController*>(window->rootViewController().get());
    if (auto* screen = dynamic_cast<ActiveStateScreen*>(root)) {
        screen->deinitNotifications();
        screen->deinitDelegates();
        if (pushDelegate_) pushDelegate_->returnToNormalState();
        return;
    }
    if (auto* navigation = dynamic_cast<ui::NavigationController*>(root)) {
        if (auto* screen = dynamic_cast<ActiveStateScreen*>(navigation->visibleViewController())) {
            screen->deinitDelegates();
            screen->deinitNotifications();
            screen->appWillResignActive();
        }
    }
}

void KartovaService::applicationDidBecomeActive(ui::Application&, ui::Window* window) {
    Manager::defaultsSave(Json(true), "appState", DataStorageIdentificators::data);
    if (window) {
        auto* root = dynamic_cast<ui::ViewController*>(window->rootViewController().get());
        ActiveStateScreen* screen = nullptr;
        if (auto* navigation = dynamic_cast<ui::NavigationController*>(root)) {
            screen = dynamic_cast<ActiveStateScreen*>(navigation->visibleViewController());
        }
        if (!screen) screen = dynamic_cast<ActiveStateScreen*>(root);
        if (screen) {
            screen->initNotifications();
            screen->initDelegates();
        }
    }
    checkDatabaseWasUpdated();
}

void KartovaService::checkDatabaseWasUpdated() {
    // The catalogue manager announces a kept update and clears the mark.
    if (auto manager = CustomizationLayer::current()->dataBaseManager()) manager->setDatabaseWasUpdated(false);
}

void KartovaService::cacheShelfViewController() {
    auto* navigation = navigatonController();
    if (!navigation || dynamic_cast<DeepLinkingDelegate*>(navigation->visibleViewController())) return;
    const auto shelf = shelfInStack(*navigation);
    if (!shelf) return;
    // Built a part per turn: the page above stays responsive while the shelf waits behind it.
    if (const auto ours = std::dynamic_pointer_cast<ShelfViewController>(shelf)) {
        ours->loadViewInParts();
    } else {
        shelf->loadViewIfNeeded();
    }
}

}  // namespace kartova

#include "kartova/util/Utilities.hpp"
#include "services/PushMessagingClient.hpp"

#include <cstdio>

namespace kartova {

void KartovaService::didRegisterForRemoteNotifications(const std::vector<std::uint8_t>& deviceToken) {
    std::string hex;
    hex.reserve(deviceToken.size() * 2);
    for (const auto byte : deviceToken) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned>(byte));
        hex += pair;
    }
    Utilities::print("APNS device token: " + hex);
    if (const auto token = services::PushMessagingClient::shared()->deviceToken()) {
        Utilities::print("Messaging device token: " + *token);
    }
}

}  // namespace kartova
