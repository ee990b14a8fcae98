#include "kartova/basket/BasicMessagesManager.hpp"

#include "foundation/NotificationCenter.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/basket/BasicPromoMoreNotificationView.hpp"
#include "kartova/carts/Cart.hpp"
#include "kartova/shelfparts/ShelfScreen.hpp"
#include "kartova/shelfparts/ShelfViewControllerDataManager.hpp"
#include "kartova/shelfparts/strip/ShelfScrollView.hpp"
#include "kartova/storage/ManagerCategoryQueries.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/Utilities.hpp"

#include <string>

namespace kartova {

namespace {

constexpr std::int64_t kBuyXForY = 2;
constexpr std::int64_t kBuyXGetY = 3;

// Any stored number counts; anything else falls back to the built-in duration.
double configuredDuration(const char* key, double fallback) {
    const auto value = Manager::defaultsGetAny(key, DataStorageIdentificators::platform);
    if (value && value->is_number()) return value->get<double>();
    return fallback;
}

bool lineIsLive(const std::optional<CartProduct>& line) { return line && !line->isNull() && !line->isInvalidated(); }

}  // namespace

BasicMessagesManager::BasicMessagesManager(ShelfScreen* shelf)
    : KovaMessagesManager(shelf) {
    observer_ = foundation::NotificationCenter::defaultCenter().addObserver(
        promoCellWasTappedNotification, [this](const foundation::Notification& n) { wasTappedOnPromoCell(n.payload()); });
}

BasicMessagesManager::~BasicMessagesManager() = default;

ui::BannerPresenter::Config BasicMessagesManager::setupPromoConfig() {
    ui::BannerPresenter::Config config;
    if (shelfViewController) {
        config.context =
            ui::BannerPresenter::Context::viewController(shelfViewController->shelfScreenController().shared_from_this());
    }
    config.duration =
        ui::BannerPresenter::Duration::seconds(configuredDuration("config.duration_of_shelf_promo", durationOfPromo));
    config.preferredStatusBarStyle = ui::StatusBarStyle::lightContent;
    config.ignoreDuplicates = true;
    return config;
}

ui::BannerPresenter::Config BasicMessagesManager::setupBasketSharingConfing() {
    ui::BannerPresenter::Config config = setupPromoConfig();
    config.duration = ui::BannerPresenter::Duration::seconds(
        configuredDuration("config.duration_of_sharing_message", sharingDuration));
    config.ignoreDuplicates = false;
    return config;
}

std::int64_t BasicMessagesManager::realisationSize(const Promotion& promo) {
    switch (promo.promotionType()) {
        case kBuyXForY: return promo.units() >= 1 ? promo.units() : 0;
        case kBuyXGetY: {
            const auto b = promo.buyUnits();
            const auto g = promo.getUnits();
            if (b < 1 || g < b) return 0;
            return b == g ? b + g : g;
        }
        default: return 0;
    }
}

std::string BasicMessagesManager::calculateAdditionalText(const std::optional<CartProduct>& cartProduct,
                                                          const Promotion& promo, bool /*isNew*/) {
    if (promo.promotionType() == kBuyXForY) {
        const auto u = promo.units();
        if (u < 1) return {};
        // An empty line has redeemed nothing yet: it still needs all u units.
        if (!lineIsLive(cartProduct) || cartProduct->quantity() <= 0) return "Take " + std::to_string(u) + " more";
        const auto r = cartProduct->quantity() % u;
        if (r == 0) return redeemedText;
        return "Take " + std::to_string(u - r) + " more";
    }
    if (promo.promotionType() == kBuyXGetY) {
        std::int64_t count = 0;
        if (cartProduct && !cartProduct->isNull()) count = cartProduct->isInvalidated() ? 1 : cartProduct->quantity();
        return calculateHelper(count, promo);
    }
    return {};
}

std::string BasicMessagesManager::calculateHelper(std::int64_t c, const Promotion& promo) const {
    const auto b = promo.buyUnits();
    const auto g = promo.getUnits();
    // Outside 1 <= b <= g there is no sound offer to describe.
    if (c < 0 || b < 1 || g < b) return {};
    if (b != g) {
        // c > g continues with the next realisation; c == g (mod g) is a completed one.
        if (c > g) c = (c - 1) % g + 1;
        if (c < b) return "buy " + std::to_string(b - c) + " more get " + std::to_string(g - b) + " free";
        if (c == b) return "get " + std::to_string(g - b) + " free";
        if (c < g) return "get " + std::to_string(g - c) + " free";
        return redeemedText;
    }
    // Equal numbers: the hint counts the paid units of each realisation.
    if (c > b) c = (c - 1) % b + 1;
    if (c < b) return "buy " + std::to_string(b - c) + " more get " + std::to_string(g) + " free";
    return "get " + std::to_string(g) + " free";
}

bool BasicMessagesManager::checkPromoAvailability(const std::optional<CartProduct>& cartProduct,
                                                  const Promotion& promo) {
    const auto limit = promo.promotionLimit();
    if (!cartProduct || cartProduct->isNull()) {
        Utilities::print("No such product in basket yet");
        return limit >= 1;
    }
    if (cartProduct->isInvalidated()) {
        Utilities::print("Product isInvalidated in basket");
        return limit >= 1;
    }
    if (cartProduct->deleted()) {
        Utilities::print("Product not deleted in basket yet");
        return limit >= 1;
    }
    const auto size = realisationSize(promo);
    if (size < 1) return false;
    const auto quantity = cartProduct->quantity() < 0 ? 0 : cartProduct->quantity();
    return quantity / size < limit;
}

void BasicMessagesManager::updatePromoMoreLabel(const std::string& text, const std::optional<CartProduct>& cartProduct) {
    auto& last = lastMessage();
    if (!last || !last->promotion) return;
    auto* banner = dynamic_cast<BasicPromoMoreNotificationView*>(last->view.get());
    if (!banner) return;
    banner->updateLabel(checkPromoAvailability(cartProduct, *last->promotion) ? text : std::string(redeemedText));
}

void BasicMessagesManager::didTapOnDefaultPromo(PromotionPopupSubtype type) {
    auto* shelf = shelfViewController;
    if (!shelf) return;
    shelf->reportPromoMessagesEvent(PromoMessageEvent::EventAction::click);
    if (shelf->isPromoTriggered()) {
        Utilities::print("Already showing notification");
        return;
    }
    const auto& last = lastMessage();
    if (!last || !last->product) {
        Utilities::print("ProductId is nil");
        return;
    }
    const Product product = *last->product;
    ui::BannerPresenter::shared().hide(true);
    switch (type) {
        case PromotionPopupSubtype::lead:
        case PromotionPopupSubtype::alternativeRecommendation: transitionToProduct(product); break;
        case PromotionPopupSubtype::productRecommendation:
            shelf->showHideRichContent(false, 0, false, true, false);
            shelf->reportPromoMessagesEvent(PromoMessageEvent::EventAction::hide);
            break;
        case PromotionPopupSubtype::competitive:
        case PromotionPopupSubtype::crossSale:
        case PromotionPopupSubtype::upSale: {
            transitionToProduct(product);
            std::weak_ptr<ui::ViewController> weak = shelf->shelfScreenController().shared_from_this();
            Utilities::delay(0.25, [weak, shelf] {
                if (weak.expired()) return;
                if (const auto events = KovaEventManager::current())
                    events->addToCartSubject().sendLocation(CartEvent::Location::shelf);
                shelf->addProduct(std::optional<CartEvent::Gesture>(CartEvent::Gesture::tapButton));
            });
            break;
        }
    }
}

void BasicMessagesManager::didTapOnOTCNotification() {
    auto* shelf = shelfViewController;
    if (!shelf) return;
    const auto product = shelf->getCentralProduct();
    if (!product) {
        Utilities::print("didTapOnOTCNotification with error; product == nil");
        return;
    }
    shelf->openProductInfo(*product, std::nullopt, std::nullopt, true, false);
    ui::BannerPresenter::shared().hide(true);
}

}  // namespace kartova
