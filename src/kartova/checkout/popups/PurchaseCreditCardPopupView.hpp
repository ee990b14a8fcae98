#pragma once

#include "kartova/checkout/popups/CheckoutPopupLifecycle.hpp"
#include "kartova/checkout/popups/CheckoutPopupOwner.hpp"
#include "kartova/profile/CreditCardViewController.hpp"
#include "ui/views/View.hpp"

#include <functional>
#include <memory>

namespace kartova {

/// The bottom popup in which the shopper picks the payment card: it hosts the profile's card
/// page in selection mode; a picked card goes to the checkout's layer (which by default makes it
/// the checkout's card and closes the popup 0.7 s later).
class PurchaseCreditCardPopupView : public ui::View,
                                    public CreditCardViewControllerDelegate,
                                    public CheckoutPopupLifecycle {
public:
    static constexpr const char* nibName = "PurchaseCreditCardPopupView";

    struct Host {
        std::function<std::shared_ptr<DefaultCheckoutDataModel>()> checkout;
        std::function<void(const UserCreditCard&)> selectedCreditCard;
        /// Closes the popup after `delay` seconds and draws the data rows again, products not
        /// reloaded.
        std::function<void(double delay)> hidePopup;
    };
    static Host hostFor(const std::shared_ptr<PurchaseCheckoutViewController>& screen);
    static void registerNib(ui::ScreenRegistry& registry);

    PurchaseCreditCardPopupView(const ui::Rect& frame, Host host, ui::ViewController* parent);
    const char* typeName() const override { return "PurchaseCreditCardPopupView"; }
    void layoutSubviews() override;

    /// True when the checkout's card is the shopper's active card, or neither has one.
    bool shouldShowCheckMarkForActiveCreditCard() const;
    void setupCreditCardVC(const ui::Rect& frame);
    void configureCreditCardVCDelegate();
    void resetCreditCardVCDelegate();

    std::shared_ptr<CreditCardViewController> creditCardVC;
    Host host;

    void selected(const UserCreditCard& card) override;
    void creditCardDidSet(const UserCreditCard& card) override;
    void popupWillOpen() override;
};

}  // namespace kartova
