#pragma once

#include "kartova/basket/KovaMessagesManager.hpp"

#include "foundation/NotificationCenter.hpp"

#include <cstdint>

namespace kartova {

/// The retailer-neutral messages manager of the shelf: banner configurations, taps on default
/// promotion banners and OTC notices, the hint line of the promotion-more banner and the jump
/// to a tapped promotion cell's product. Main thread only.
class BasicMessagesManager : public KovaMessagesManager {
public:
    static constexpr const char* redeemedText = "The offer has been redeemed";

    explicit BasicMessagesManager(ShelfScreen* shelfViewController);
    ~BasicMessagesManager() override;

    ui::BannerPresenter::Config setupPromoConfig() override;
    ui::BannerPresenter::Config setupBasketSharingConfing() override;
    void didTapOnOTCNotification() override;
    void didTapOnReplacePromo() override {}
    void didTapOnDefaultPromo(PromotionPopupSubtype type) override;
    bool checkPromoAvailability(const std::optional<CartProduct>& cartProduct, const Promotion& promo) override;
    void updatePromoMoreLabel(const std::string& text, const std::optional<CartProduct>& cartProduct) override;
    std::string calculateAdditionalText(const std::optional<CartProduct>& cartProduct, const Promotion& promo,
                                        bool isNew) override;

    /// Units one realisation of a quantity promotion takes: `units` for buy X for Y; for buy X
    /// get Y the whole group `getUnits`, or b + g when both numbers are equal (then `getUnits`
    /// counts the free units only). 0 for other kinds or numbers below 1.
    static std::int64_t realisationSize(const Promotion& promo);

private:
    std::string calculateHelper(std::int64_t productCount, const Promotion& promo) const;
    foundation::NotificationObserver observer_;
};

}  // namespace kartova
