#include "kartova/basket/KovaMessagesManager.hpp"

#include "kartova/carts/Cart.hpp"
#include "kartova/shelfparts/ShelfScreen.hpp"
#include "kartova/shelfparts/ShelfViewControllerDataManager.hpp"

namespace kartova {

std::optional<PromotionPopupSubtype> promotionPopupSubtypeFromRaw(std::int64_t raw) {
    if (raw < 0 || raw > static_cast<std::int64_t>(PromotionPopupSubtype::alternativeRecommendation)) return std::nullopt;
    return static_cast<PromotionPopupSubtype>(raw);
}

std::optional<LastMessage>& lastMessage() {
    static std::optional<LastMessage> message;
    return message;
}

KovaMessagesManager::KovaMessagesManager(ShelfScreen* shelf)
    : shelfViewController(shelf), shelfData(ShelfViewControllerDataManager::shared()) {}
KovaMessagesManager::~KovaMessagesManager() = default;

ui::BannerPresenter::Config KovaMessagesManager::setupPromoConfig() {
    ui::BannerPresenter::Config config;
    if (shelfViewController) {
        config.context =
            ui::BannerPresenter::Context::viewController(shelfViewController->shelfScreenController().shared_from_this());
    }
    config.duration = ui::BannerPresenter::Duration::forever();
    config.preferredStatusBarStyle = ui::StatusBarStyle::lightContent;
    config.ignoreDuplicates = true;
    return config;
}

ui::BannerPresenter::Config KovaMessagesManager::setupBasketSharingConfing() {
    ui::BannerPresenter::Config config;
    config.duration = ui::BannerPresenter::Duration::seconds(10);
    return config;
}

bool KovaMessagesManager::checkPromoAvailability(const std::optional<CartProduct>&, const Promotion&) { return false; }
void KovaMessagesManager::updatePromoMoreLabel(const std::string&, const std::optional<CartProduct>&) {}
std::string KovaMessagesManager::calculateAdditionalText(const std::optional<CartProduct>&, const Promotion&, bool) {
    return {};
}

void KovaMessagesManager::didTapOnDefaultPromo(PromotionPopupSubtype /*type*/) {
    if (shelfViewController) shelfViewController->reportPromoMessagesEvent(PromoMessageEvent::EventAction::click);
}

void KovaMessagesManager::didTapOnReplacePromo() {
    if (shelfViewController) shelfViewController->reportPromoMessagesEvent(PromoMessageEvent::EventAction::click);
}

void KovaMessagesManager::didTapOnCustomNotification() {
    if (shelfViewController) shelfViewController->reportPromoMessagesEvent(PromoMessageEvent::EventAction::click);
}

namespace {

std::optional<std::string> tapText(const KovaMessagesManager::Parameters& parameters, const char* key) {
    const auto it = parameters.find(key);
    if (it == parameters.end()) return std::nullopt;
    if (const auto* s = std::any_cast<std::string>(&it->second)) return *s;
    if (const auto* c = std::any_cast<const char*>(&it->second)) return std::string(*c);
    return std::nullopt;
}

// Any integral number; a text is not a number here.
std::optional<std::int64_t> tapInteger(const KovaMessagesManager::Parameters& parameters, const char* key) {
    const auto it = parameters.find(key);
    if (it == parameters.end()) return std::nullopt;
    const auto& value = it->second;
    if (const auto* n = std::any_cast<std::int64_t>(&value)) return *n;
    if (const auto* n = std::any_cast<int>(&value)) return *n;
    if (const auto* n = std::any_cast<long>(&value)) return *n;
    if (const auto* n = std::any_cast<unsigned>(&value)) return *n;
    return std::nullopt;
}

}  // namespace

void KovaMessagesManager::didTapOnNotification(const Parameters& parameters) {
    const auto type = tapText(parameters, "promotionType");
    if (!type) return;
    if (*type == "promo_more") {
        didTapOnMorePromo();
    } else if (*type == "promo_more_multiple") {
        didTapOnMoreMultiple();
    } else if (*type == "promo_default") {
        const auto raw = tapInteger(parameters, "promo_popup_type");
        const auto subtype = raw ? promotionPopupSubtypeFromRaw(*raw) : std::nullopt;
        didTapOnDefaultPromo(subtype.value_or(PromotionPopupSubtype::competitive));
    } else if (*type == "promo_replace") {
        didTapOnReplacePromo();
    } else if (*type == "otc_type") {
        didTapOnOTCNotification();
    } else if (*type == "promo_custom") {
        didTapOnCustomNotification();
    }
}

}  // namespace kartova
