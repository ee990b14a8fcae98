#pragma once

#include "kartova/basket/KovaMessagesManager.hpp"

#include "foundation/NotificationCenter.hpp"

#include <cstdint>
#include <string>

namespace kartova {

/// Brenmoor's shelf messages manager: shared-basket banners in the shelf on top of the
/// application's navigation, for five seconds; no extra line on add and remove feedback; and
/// fixed-price banners whose text comes from a template per promotion kind. Everything else is
/// the base's. Main thread only.
class BrenmoorMessagesManager : public KovaMessagesManager {
public:
    /// Only made for a shelf; it listens for tapped promotion cells as long as it lives.
    explicit BrenmoorMessagesManager(ShelfScreen* shelfViewController);
    ~BrenmoorMessagesManager() override;

    const std::string bundleId = "Brenmoor";

    /// In the shelf on top of the application's navigation (its banner window asked to be key),
    /// else in this manager's shelf; 5 seconds, light status bar, duplicates ignored. Without a
    /// shelf the banner has no place to show and is dropped.
    ui::BannerPresenter::Config setupBasketSharingConfing() override;
    /// None: Brenmoor's feedback shows no extra line.
    std::string calculateAdditionalText(const std::optional<CartProduct>& cartProduct, const Promotion& promo,
                                        bool isNew) override;
    /// Only the offer's text, without the base's description line.
    std::string message(const Promotion& promo, std::int64_t needBuy) override;
    /// The kind's template ("Notifications.Promotions.TypeMessages.<kind>") filled in: buy X for Y
    /// with the units still needed, the units and the price; buy X get Y with the units needed,
    /// the paid and the free units; buy X get Y with a percentage off as it stands. Other kinds,
    /// a template left with an unfilled "%@" or an empty text give the base's text.
    std::string generateTextForFixedPrice(const Promotion& promo, std::int64_t needBuy) override;

    /// A promotion's price as its banner writes it: whole numbers without decimals, others with
    /// two; a text that is no number as it came.
    static std::string priceText(const std::string& newPrice);

private:
    foundation::NotificationObserver observer_;
};

}  // namespace kartova
