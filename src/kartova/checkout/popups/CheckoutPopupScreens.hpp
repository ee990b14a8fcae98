#pragma once

#include "kartova/checkout/popups/DeliveryMethodsPopupView.hpp"
#include "kartova/checkout/popups/PurchaseTimeslotsPopupView.hpp"
#include "ui/controllers/ViewController.hpp"

#include <memory>
#include <vector>

namespace kartova {

class CheckoutSelections;
class DefaultCheckoutShippingData;

/// A page that shows the time-slot popup docked at its foot, as the checkout screen does, over
/// the open checkout (the first of the checkout manager's list).
class PurchaseTimeslotsPopupPage : public ui::ViewController {
public:
    static constexpr const char* storyboardName = "Purchase";
    static constexpr const char* identifier = "PurchaseTimeslotsPopupView";

    const char* typeName() const override { return "PurchaseTimeslotsPopupPage"; }
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    /// Hands the open checkout's slots to the popup.
    void showCheckoutSlots();

    std::shared_ptr<PurchaseTimeslotsPopupView> deliveryPopupView;
    std::shared_ptr<CheckoutSelections> selections;
    bool popupHidden = false;
};

/// A page that shows the delivery methods popup docked at its foot over the open checkout.
class DeliveryMethodsPopupPage : public ui::ViewController {
public:
    static constexpr const char* storyboardName = "Purchase";
    static constexpr const char* identifier = "DeliveryMethodsPopupView";

    const char* typeName() const override { return "DeliveryMethodsPopupPage"; }
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    std::shared_ptr<DeliveryMethodsPopupView> deliveryMethodsPopup;
    std::vector<std::string> chosenMethods;
};

/// A checkout of the active basket whose slot list holds the next days' windows (some priced,
/// one free), the second reserved; it becomes the checkout manager's open checkout. For
/// previews and drawings.
std::shared_ptr<DefaultCheckoutDataModel> installTimeslotsSampleCheckout();
/// The page's fixture: the sample checkout handed to its popup.
void installTimeslotsPopupSample(ui::ViewController& screen);
/// The delivery page's fixture: the sample checkout, delivered home.
void installDeliveryMethodsPopupSample(ui::ViewController& screen);

/// The UTC midnights of the next `count` days after `now` on which the shops deliver: every day
/// but Saturday (Shabbat), as the demo backend offers its slots. For previews and drawings.
std::vector<double> sampleDeliveryDays(double now, int count);
/// Where and when a drawn checkout goes: home delivery to the shopper's street address (id 12,
/// written in the language the screen is drawn in) in the next delivery day's window from 12:00 to 14:00
/// UTC (slot "summary-sample"). For previews and drawings.
void fillHomeDeliverySample(DefaultCheckoutShippingData& details);

}  // namespace kartova
