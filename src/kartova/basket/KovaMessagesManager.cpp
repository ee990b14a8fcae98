#include "kartova/basket/KovaMessagesManager.hpp"

#include "kartova/carts/Cart.hpp"

namespace kartova {

std::optional<PromotionPopupSubtype> promotionPopupSubtypeFromRaw(std::int64_t raw) {
    if (raw < 0 || raw > static_cast<std::int64_t>(PromotionPopupSubtype::alternativeRecommendation)) return std::nullopt;
    return static_cast<PromotionPopupSubtype>(raw);
}

std::optional<LastMessage>& lastMessage() {
    static std::optional<LastMessage> message;
    return message;
}

KovaMessagesManager::KovaMessagesManager(ShelfViewController* shelf) : shelfViewController(shelf) {}
KovaMessagesManager::~KovaMessagesManager() = default;

ui::BannerPresenter::Config KovaMessagesManager::setupPromoConfig() {
    ui::BannerPresenter::Config config;
    config.duration = ui::BannerPresenter::Duration::seconds(durationOfPromo);
    return config;
}

ui::BannerPresenter::Config KovaMessagesManager::setupBasketSharingConfing() {
    ui::BannerPresenter::Config config;
    config.duration = ui::BannerPresenter::Duration::seconds(sharingDuration);
    config.ignoreDuplicates = false;
    return config;
}

bool KovaMessagesManager::checkPromoAvailability(const std::optional<CartProduct>&, const Promotion&) { return false; }
void KovaMessagesManager::updatePromoMoreLabel(const std::string&, const std::optional<CartProduct>&) {}
std::string KovaMessagesManager::calculateAdditionalText(const std::optional<CartProduct>&, const Promotion&, bool) {
    return {};
}

void KovaMessagesManager::didTapOnNotification(const Parameters& parameters) {
    const auto text = [&](const char* key) -> std::string {
        const auto it = parameters.find(key);
        if (it == parameters.end()) return {};
        if (const auto* s = std::any_cast<std::string>(&it->second)) return *s;
        if (const auto* c = std::any_cast<const char*>(&it->second)) return *c;
        return {};
    };
    const std::string type = text("promotionType");
    if (type == "otc") {
        didTapOnOTCNotification();
    } else if (type == "replace") {
        didTapOnReplacePromo();
    } else if (type == "default") {
        const auto it = parameters.find("subtype");
        std::optional<PromotionPopupSubtype> subtype;
        if (it != parameters.end()) {
            if (const auto* n = std::any_cast<std::int64_t>(&it->second)) subtype = promotionPopupSubtypeFromRaw(*n);
            if (const auto* n = std::any_cast<int>(&it->second)) subtype = promotionPopupSubtypeFromRaw(*n);
            if (const auto* s = std::any_cast<PromotionPopupSubtype>(&it->second)) subtype = *s;
        }
        if (subtype) didTapOnDefaultPromo(*subtype);
    }
}

}  // namespace kartova
