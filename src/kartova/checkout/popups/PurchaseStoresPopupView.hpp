#pragma once

#include "kartova/checkout/popups/CheckoutPopupLifecycle.hpp"
#include "kartova/profile/AdditionalAddressViewController.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/views/View.hpp"

#include <functional>
#include <memory>

namespace kartova {

class PurchaseCheckoutViewController;

/// The bottom popup in which the shopper picks the pick-up store: it hosts the profile's
/// favourite-stores page in selection mode and hands the chosen store to the checkout.
class PurchaseStoresPopupView : public ui::View,
                                public AdditionalAddressViewControllerDelegate,
                                public CheckoutPopupLifecycle {
public:
    static constexpr const char* nibName = "PurchaseStoresPopupView";

    struct Host {
        std::function<void(const FavoriteStore&)> selectedStore;
    };
    static Host hostFor(const std::shared_ptr<PurchaseCheckoutViewController>& screen);
    static void registerNib(ui::ScreenRegistry& registry);

    PurchaseStoresPopupView(const ui::Rect& frame, Host host, ui::ViewController* parent);
    const char* typeName() const override { return "PurchaseStoresPopupView"; }
    void layoutSubviews() override;

    /// Makes the store page, hosts it as a child of `parent` and shows its view.
    void addStoresView(ui::ViewController* parent);

    std::shared_ptr<AdditionalAddressViewController> storesVC;
    Host host;

    void selectShop(int index, const FavoriteStore& store) override;
    void popupWillOpen() override;
};

}  // namespace kartova
