#include "kartova/pricing/KovaCart.hpp"

namespace kartova {

namespace {
template <class T>
const std::vector<T>& emptyList() {
    static const std::vector<T> empty;
    return empty;
}
}  // namespace

const std::string& KovaCartProduct::getProductId() const {
    static const std::string empty;
    return empty;
}

const std::vector<KovaCartProductPtr>& KovaCart::getProducts() const { return emptyList<KovaCartProductPtr>(); }
const std::vector<KovaPromotionPtr>& KovaCart::getPromotions() const { return emptyList<KovaPromotionPtr>(); }

KovaPromotionPtr KovaCart::getPromotion(const std::string& promoId) const {
    for (const auto& promotion : getPromotions()) {
        if (promotion && promotion->promoId == promoId) return promotion;
    }
    return nullptr;
}

}  // namespace kartova
