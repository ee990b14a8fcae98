#include "kartova/shelf/ShelfViewController.hpp"

#include "kartova/basket/BasicMessagesManager.hpp"
#include "kartova/basket/PromoDefaultNotificationView.hpp"
#include "kartova/basket/PromoReplaceNotificationView.hpp"
#include "kartova/basket/SharedBasketPushHandling.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/CustomizationLayerProtocol.hpp"
#include "kartova/slots/PushNotificationCustomizationProtocol.hpp"
#include "kartova/shelfparts/ShelfCustomizationLayer.hpp"
#include "kartova/shelf/ShelfStripRefresh.hpp"
#include "kartova/shelfparts/strip/ShelfScrollView.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/ApplicationObservers.hpp"
#include "kartova/api/KVImageDownloader.hpp"
#include "notifications/UserNotificationCenter.hpp"
#include "reactive/Scheduler.hpp"
#include "ui/app/Application.hpp"
#include "ui/components/BannerPresenter.hpp"
#include "ui/images/Image.hpp"
#include "ui/layout/LayoutConstraint.hpp"
#include "ui/controllers/NavigationController.hpp"

// The shelf's banners: the last one shown again, the showing time, taps, and the shared-basket
// pushes.

namespace kartova {

void ShelfViewController::addNotficationListeners() {
    if (!messagesManager) {
        if (const auto layer = shelfLayer()) messagesManager = layer->getMessagesManagerView();
    }
    // Without a shelf layer (or one that has none to give) the shelf still shows its banners.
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
    lent.bannerShown = [this, weak] {
        if (weak.lock()) promoIsShowingDefinition();
    };
    sharedBasketPushes = std::make_shared<SharedBasketPushHandling>(std::move(lent));
    // The invitation notification's Accept and Decline reach the shared-basket handling.
    notifications::UserNotificationCenter::current().setDelegate(sharedBasketPushes);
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

ui::Float ShelfViewController::calculateNotificationViewHeight() {
    const auto price = productPriceContainerView.lock();
    // Without the price block there is no edge to reach: a banner of its default height.
    if (!price) return PromoDefaultNotificationView::kDefaultHeight;
    const auto bottom = price->convertPointTo({0, price->bounds().maxY()}, &view());
    const ui::Float top = isStatusBarInCall() ? ui::Float(64)
                                              : ui::Float(ui::Application::shared().statusBarFrame().size.height + 44);
    return bottom.y - top + 5;
}

void ShelfViewController::showPromotionPopUps(const Product& product) {
    if (messagesManager)
        messagesManager->showPromotions(product, calculateNotificationViewHeight(), MessageTriggerType::didEndScrolling);
}

void ShelfViewController::didTapOnNotification(const std::map<std::string, std::any>& parameters) {
    if (messagesManager) messagesManager->didTapOnNotification(parameters);
}

namespace {

using BannerImage = std::shared_ptr<const ui::Image>;

BannerImage bannerImageOrEmpty(BannerImage image) {
    return image ? image : BannerImage(ui::Image::filled({1, 1}, ui::Color::clear()));
}

std::optional<std::string> bannerImageAddress(const std::optional<Product>& product) {
    if (!product) return std::nullopt;
    const auto urls = product->imageURL(1);
    if (!urls || !urls->imageURL || urls->imageURL->empty()) return std::nullopt;
    return urls->imageURL;
}

// The picture at `address`, or none for a failure, handed over on the main queue.
void fetchBannerImage(const std::string& address, std::function<void(BannerImage)> done) {
    KVImageDownloader::downloadImage(address, std::nullopt, true)
        .observeOn(rx::QueueScheduler::main())
        .start(rx::Observer<KVImageDownloader::ImageDetails, KovaError>({
            .value = [done](const KVImageDownloader::ImageDetails& details) { done(details.image); },
            .failed = [done](const KovaError&) { done(nullptr); },
        }));
}

}  // namespace

std::shared_ptr<DidTapNotificationDelegate> ShelfViewController::tapReceiver() {
    return std::static_pointer_cast<ShelfViewController>(shared_from_this());
}

void ShelfViewController::showPromoDefaultNotification(const Promotion& promo, const std::optional<Product>& promoProduct,
                                                       ui::Float height, PromotionPopupSubtype subtype) {
    auto banner = PromoDefaultNotificationView::loadFromNib();
    if (!banner) return;
    banner->delegate = tapReceiver();
    banner->heightConstraint->setConstant(height);
    const auto address = bannerImageAddress(promoProduct);
    if (!address) return;
    const std::weak_ptr<ui::ViewController> weak = shared_from_this();
    fetchBannerImage(*address, [weak, banner, promo, promoProduct, subtype](BannerImage image) {
        const auto shelf = std::static_pointer_cast<ShelfViewController>(weak.lock());
        if (!shelf) return;
        shelf->showConfiguredPromoDefault(banner, promo, image, promoProduct, subtype);
    });
}

void ShelfViewController::showPromoReplaceNotification(const Promotion& promo, const std::optional<Product>& product,
                                                       const std::optional<Product>& promoProduct, ui::Float height) {
    auto banner = PromoReplaceNotificationView::loadFromNib();
    if (!banner) return;
    banner->delegate = tapReceiver();
    banner->heightConstraint->setConstant(height);
    // Shared by the two downloads, which may answer in either order; the banner waits for both.
    struct Pending {
        BannerImage productImage;
        BannerImage promoImage;
        bool productReady = false;
        bool promoReady = false;
    };
    auto pending = std::make_shared<Pending>();
    // The replace banner holds the shelf until it has been shown.
    auto shelf = std::static_pointer_cast<ShelfViewController>(shared_from_this());
    const auto showWhenReady = [shelf, banner, promo, promoProduct, pending] {
        if (pending->productReady && pending->promoReady)
            shelf->showConfiguredPromoReplace(banner, promo, pending->productImage, pending->promoImage, promoProduct);
    };
    if (const auto address = bannerImageAddress(product)) {
        fetchBannerImage(*address, [pending, showWhenReady](BannerImage image) {
            pending->productImage = std::move(image);
            pending->productReady = true;
            showWhenReady();
        });
    }
    if (const auto address = bannerImageAddress(promoProduct)) {
        fetchBannerImage(*address, [pending, showWhenReady](BannerImage image) {
            pending->promoImage = std::move(image);
            pending->promoReady = true;
            showWhenReady();
        });
    }
}

void ShelfViewController::showConfiguredPromoDefault(const std::shared_ptr<PromoDefaultNotificationView>& banner,
                                                     const Promotion& promo, std::shared_ptr<const ui::Image> promoImage,
                                                     const std::optional<Product>& product,
                                                     PromotionPopupSubtype subtype) {
    banner->applyDataToUI(promo, bannerImageOrEmpty(std::move(promoImage)), subtype);
    presentPromotionBanner(banner, promo, product);
}

void ShelfViewController::showConfiguredPromoReplace(const std::shared_ptr<PromoReplaceNotificationView>& banner,
                                                     const Promotion& promo,
                                                     std::shared_ptr<const ui::Image> productImage,
                                                     std::shared_ptr<const ui::Image> promoImage,
                                                     const std::optional<Product>& product) {
    banner->applyDataToUI(promo, bannerImageOrEmpty(std::move(productImage)), bannerImageOrEmpty(std::move(promoImage)));
    presentPromotionBanner(banner, promo, product);
}

void ShelfViewController::presentPromotionBanner(const std::shared_ptr<ui::View>& banner, const Promotion& promo,
                                                 const std::optional<Product>& product) {
    if (!messagesManager) return;
    const auto config = messagesManager->setupPromoConfig();
    lastMessage() = LastMessage{banner, config, promo, product};
    ui::BannerPresenter::shared().show(config, banner);
    reportPromoMessagesEvent(PromoMessageEvent::EventAction::show);
    promoIsShowingDefinition();
}

std::shared_ptr<KovaMessagesManager> ShelfCustomizationLayer::getMessagesManagerView() {
    const auto screen = shelf();
    return screen ? std::make_shared<BasicMessagesManager>(screen.get()) : nullptr;
}

}  // namespace kartova
