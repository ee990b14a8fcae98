#pragma once

#include "kartova/home/HomePageViewModel.hpp"
#include "kartova/analytics/SectionTypes.hpp"
#include "objectdb/Notifications.hpp"

#include <optional>
#include <string>
#include <vector>

namespace kartova {

/// Brenmoor's home page between the service and the screen: its own cells by section type, no
/// orders section while the shopper has no stored order, no time-slots section unless the
/// active address can be delivered to, and a reload once an order is stored. Main thread only.
class BrenmoorHomePageViewModel : public HomePageViewModel {
public:
    BrenmoorHomePageViewModel();
    ~BrenmoorHomePageViewModel() override;

    /// The nib each section type's cell comes from; none for a type Brenmoor shows no cell for.
    static std::optional<std::string> nibName(SectionTypes type);

    /// The base's binding, then the live observation of the stored orders.
    void setupData(const std::shared_ptr<ui::CollectionView>& collectionView) override;
    /// The base's filter, then the orders and delivery rules; the order of what stays is kept.
    void applyLimitations(std::vector<HomePageElement>& elements) override;
    /// Every section type under its raw value: its nib's cell, or nothing for a type without one.
    void registerCellNibs() override;
    /// The nib name for the types whose cells are looked up by it, an empty text for the others.
    std::string cellIdentifier(SectionTypes type) const;
    /// Watches the stored orders: once one is stored (or changed while there is one) the whole
    /// page loads again. Without a user database nothing is watched.
    void observeOrders() override;
    void prepareToDeinit() override;

    /// Whether the stored orders are being watched (the user database opened).
    bool isObservingOrders() const { return notificationToken.has_value(); }

private:
    /// Home delivery is possible for the signed-in shopper's active address.
    bool enableDeliverySection() const;

    std::optional<db::NotificationToken> notificationToken;
};

}  // namespace kartova
