#include "kartova/basket/BasicMessagesManager.hpp"
#include "kartova/basket/BasicPromoMoreNotificationView.hpp"
#include "kartova/basket/KovaMessagesManager.hpp"
#include "kartova/carts/Cart.hpp"
#include "kartova/keys/TextKeysOnboardingNotifications.hpp"
#include "kartova/pricing/ProductOffersAnalizator.hpp"
#include "kartova/resources/LocalizeManager.hpp"
#include "kartova/shelfparts/ShelfScreen.hpp"
#include "kartova/api/KVImageDownloader.hpp"
#include "reactive/Scheduler.hpp"
#include "reactive/SignalProducer.hpp"
#include "ui/controllers/NavigationController.hpp"

namespace kartova {

std::string KovaMessagesManager::generateTextForFixedPrice(const Promotion& /*promo*/, std::int64_t needBuy) {
    return LocalizeManager::localized(keys::text::Notifications::Promotions::addProducts, {std::to_string(needBuy)});
}

std::string KovaMessagesManager::message(const Promotion& promo, std::int64_t needBuy) {
    const auto offer = generateTextForFixedPrice(promo, needBuy);
    if (offer == BasicMessagesManager::redeemedText) return {};
    return promo.promotionDescription() + "\n" + offer;
}

void KovaMessagesManager::getNotificationForFixedPricePromotion(
    Promotion promo, const Product& product, const Cart& cart, ui::Float height,
    std::function<void(std::shared_ptr<BasicPromoMoreNotificationView>)> prepareCompletion) {
    // A product without a picture gets no banner.
    const auto url = product.imageURLString();
    if (url.empty()) return;
    auto view = ui::View::make<BasicPromoMoreNotificationView>();
    const auto needBuy = ProductOffersAnalizator::resolveQuantity(promo, ProductOffersAnalizator::commonProducts(cart, promo));
    auto fill = [this, alive = std::weak_ptr<int>(lifetime_), view, promo, height, needBuy,
                 prepareCompletion](std::shared_ptr<const ui::Image> image) mutable {
        // The picture may come after the shelf and its manager are gone.
        if (alive.expired()) return;
        const auto text = message(promo, needBuy);
        if (text.empty()) return;
        view->applyDataToUI(text, image, promo);
        view->requestedHeight = height;
        auto frame = view->frame();
        frame.size.height = height;
        view->setFrame(frame);
        if (prepareCompletion) prepareCompletion(view);
    };
    KVImageDownloader::downloadImage(url, std::nullopt, true)
        .observeOn(rx::QueueScheduler::main())
        .start(rx::Observer<KVImageDownloader::ImageDetails, KovaError>({
            .value = [fill](const KVImageDownloader::ImageDetails& details) mutable { fill(details.image); },
            .failed = [fill](const KovaError&) mutable { fill(nullptr); },
        }));
}

void KovaMessagesManager::showFixedPriceMessage(Promotion promo, const Product& product, const Cart& cart,
                                                ui::Float height) {
    getNotificationForFixedPricePromotion(
        promo, product, cart, height, [this, promo, product](std::shared_ptr<BasicPromoMoreNotificationView> view) {
            auto* shelf = shelfViewController;
            if (!view || !shelf) return;
            // Taps go to the shelf, which hands them to its manager.
            view->delegate = shelf->tapReceiver();
            const auto config = setupPromoConfig();
            lastMessage() = LastMessage{view, config, promo, product};
            auto* navigation = shelf->shelfScreenController().navigationController();
            if (navigation && navigation->topViewController() != &shelf->shelfScreenController()) return;
            ui::BannerPresenter::shared().show(config, view);
            shelf->reportPromoMessagesEvent(PromoMessageEvent::EventAction::show);
            shelf->promoIsShowingDefinition();
        });
}

}  // namespace kartova
