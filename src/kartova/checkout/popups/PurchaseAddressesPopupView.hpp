#pragma once

#include "kartova/checkout/popups/CheckoutPopupLifecycle.hpp"
#include "kartova/checkout/popups/CheckoutPopupOwner.hpp"
#include "kartova/checkout/views/DefaultPurchaseBottomPanel.hpp"
#include "kartova/profile/AddressViewController.hpp"
#include "ui/views/View.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kartova {

/// The bottom popup in which the shopper picks the delivery address: it hosts the profile's
/// address page in selection mode, listing only addresses with delivery, and turns the page's
/// callbacks into changes of the checkout. An address the server refuses to make active leaves
/// the checkout on its old address, and the shopper is told why.
class PurchaseAddressesPopupView : public ui::View,
                                   public AddressViewControllerDelegate,
                                   public CheckoutPopupLifecycle {
public:
    static constexpr const char* nibName = "PurchaseAddressesPopupView";

    /// What the popup reaches of the checkout; every member may be left empty.
    struct Host {
        std::function<std::shared_ptr<DefaultCheckoutDataModel>()> checkout;
        std::function<void(const UserAddress&)> selectedAddress;
        /// The chosen address is active on the server: prices, slots, popup closed.
        std::function<void()> addressDidLoad;
        std::function<void(bool)> showLoading;
        std::function<void(DefaultPurchaseBottomPanelStates)> setBottomPanelState;
        std::function<void(const std::string&)> showMessage;
    };
    static Host hostFor(const std::shared_ptr<PurchaseCheckoutViewController>& screen);
    /// Built by the checkout page from the nib "PurchaseAddressesPopupView".
    static void registerNib(ui::ScreenRegistry& registry);

    /// Makes the page, hosts it as a child of `parent` and shows its view.
    PurchaseAddressesPopupView(const ui::Rect& frame, Host host, ui::ViewController* parent);
    const char* typeName() const override { return "PurchaseAddressesPopupView"; }
    void layoutSubviews() override;

    std::shared_ptr<AddressViewController> addressesVC;
    Host host;

    void setDelegate();
    void deleteDelegate();
    /// The address the checkout had when the shopper picked another one.
    const std::optional<UserAddress>& addressBeforePick() const { return previous_; }

    void selectAddress(long index, const UserAddress& address) override;
    void willStartLoadingAddress() override;
    void didEndLoadingAddress(const UserAddress* address, const std::optional<KovaError>& failure) override;

    void popupWillOpen() override;
    void popupDidHide(bool wasCurrent) override;

private:
    std::optional<UserAddress> previous_;
    bool picking_ = false;
};

}  // namespace kartova
