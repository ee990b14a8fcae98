#pragma once

#include "kartova/pricing/DeliveryLevel.hpp"
#include "kartova/pricing/KovaCart.hpp"
#include "kartova/pricing/KovaCartPrice.hpp"
#include "kartova/pricing/KovaPromotion.hpp"

#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

namespace kartova {

/// The offline engine from plain inputs, with no catalogue and no I/O (what a backend answering
/// "carts/price" can reuse). With `deliveryLevels` the cart carries the delivery item when the
/// list is not empty.
KovaCartPrice priceOffline(std::vector<KovaCartProductPtr> lines, std::vector<KovaPromotionPtr> promotions,
                           const std::optional<std::vector<DeliveryLevel>>& deliveryLevels = std::nullopt);

/// A catalogue promotion as the engine prices it, with the dates it runs between (seconds since
/// 1970; 0 for none).
struct DatedPromotion {
    KovaPromotionPtr unit;
    double startDate = 0;
    double endDate = 0;
};

/// A product's promotions, given in its priority order, each set of terms once: the first of
/// equal terms is kept, in force or not.
std::vector<DatedPromotion> distinctPromotions(const std::vector<DatedPromotion>& byPriority);

/// Those of `promotions` in force at `at` (started, not ended), in their order.
std::vector<KovaPromotionPtr> promotionsInForce(const std::vector<DatedPromotion>& promotions, double at);

/// The promotions a cart runs, gathered product by product in the order of its lines: each set
/// of terms once, where it is first met.
class CartPromotions {
public:
    void add(const std::vector<KovaPromotionPtr>& productPromotions);
    std::vector<KovaPromotionPtr> take() { return std::move(promotions_); }

private:
    std::unordered_set<KovaPromotionPtr, KovaPromotionTermsHash, KovaPromotionTermsEqual> seen_;
    std::vector<KovaPromotionPtr> promotions_;
};

}  // namespace kartova
