#include "kartova/shelf/ShelfViewController.hpp"

#include "kartova/basket/BasicMessagesManager.hpp"
#include "kartova/basket/SharedBasketPushHandling.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/customization/CustomizationLayer.hpp"
#include "kartova/customization/CustomizationLayerProtocol.hpp"
#include "kartova/customization/push/DefaultCartPushNotificationsCustomizationLayer.hpp"
#include "kartova/customization/push/DefaultPushNotificationCustomizationLayer.hpp"
#include "kartova/shelf/ShelfStripRefresh.hpp"
#include "kartova/shelf/strip/ShelfScrollView.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "ui/components/BannerPresenter.hpp"
#include "ui/controllers/NavigationController.hpp"

// The shelf's banners: the last one shown again, the showing time, taps, and the shared-basket
// pushes.

namespace kartova {

void ShelfViewController::addNotficationListeners() {
    if (!messagesManager) messagesManager = std::make_shared<BasicMessagesManager>(this);
    const std::weak_ptr<ui::ViewController> weak = shared_from_this();
    SharedBasketPushHandling::Shelf lent;
    lent.basketPanel = [this, weak] { return weak.lock() ? cartView.lock() : nullptr; };
    lent.messagesManager = messagesManager.get();
    // Banners only while this shelf is the screen on top of its navigation.
    lent.isOnTop = [this, weak] {
        if (!weak.lock()) return false;
        auto* navigation = navigationController();
        return !navigation || navigation->topViewController() == this;
    };
    lent.refreshStrip = [this, weak] {
        if (weak.lock()) refreshShelfStripAfterBasketChange(shelfView.lock());
    };
    sharedBasketPushes = std::make_shared<SharedBasketPushHandling>(std::move(lent));
    const auto layer = CustomizationLayer::current();
    const auto pushes = layer ? layer->pushNotificationsCustomizationLayer() : nullptr;
    if (const auto carts = pushes ? pushes->cartPushNotifications() : nullptr) sharedBasketPushes->addNotficationListeners(*carts);
}

void ShelfViewController::promoIsShowingDefinition() {
    promoIsShowing = true;
    double seconds = durationOfPromo;
    const auto stored = Manager::defaultsGetAny(Platform::Config::K_DURATION_OF_SHELF_PROMO, DataStorageIdentificators::platform);
    if (stored && stored->is_number()) seconds = stored->get<double>();
    const std::weak_ptr<ui::ViewController> weak = shared_from_this();
    Utilities::delay(seconds, [this, weak] {
        if (!weak.lock()) return;
        promoIsShowing = false;
        promoTriggered = false;
    });
}

void ShelfViewController::showLastMessage() {
    const auto& last = lastMessage();
    if (!last || !last->view) return;
    const auto centred = getCentralProduct();
    const bool same = (!centred && !last->product) ||
                      (centred && last->product && centred->productId() == last->product->productId());
    if (!same) return;
    ui::BannerPresenter::shared().show(last->config, last->view);
    reportPromoMessagesEvent(PromoMessageEvent::EventAction::show);
    promoIsShowingDefinition();
}

void ShelfViewController::hidePromotionMessage() { ui::BannerPresenter::shared().hide(true); }

// From under the navigation bar down to 5 points below the centred product's name and price.
static ui::Float shelfNotificationViewHeight(ShelfViewController& shelf) {
    const auto price = shelf.productPriceContainerView.lock();
    const ui::Float top = 20 + 44;
    if (!price) return 120;
    const auto bottom = price->convertPointTo({0, price->bounds().maxY()}, &shelf.view());
    return bottom.y - top + 5;
}

void ShelfViewController::showPromotionPopUps(const Product& product) {
    if (messagesManager)
        messagesManager->showPromotions(product, shelfNotificationViewHeight(*this), MessageTriggerType::didEndScrolling);
}

void ShelfViewController::didTapOnNotification(const std::map<std::string, std::any>& parameters) {
    if (messagesManager) messagesManager->didTapOnNotification(parameters);
}

}  // namespace kartova
