#pragma once

#include "kartova/checkout/popups/DeliveryMethodsView.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

class DefaultCheckoutDataModel;
class PurchaseCheckoutViewController;

/// Every method a checkout can show a card for, in catalogue order (home delivery, pick-up in
/// store, self-scan in store), with titles and looks from the "MethodPicker." keys.
std::vector<DeliveryMethod> checkoutDeliveryMethodCatalogue();
/// The methods the checkout offers: for each offered raw value ("address" only), the first
/// catalogue entry of that value.
std::vector<DeliveryMethod> checkoutDeliveryMethods();
/// The index of the checkout's method among the offered ones; none when it is not offered.
std::optional<long> selectedDeliveryMethodIndex(const DefaultCheckoutDataModel* checkout);

/// The bottom popup in which the shopper chooses how the order is delivered: the chooser strip
/// over the offered methods; a tapped method reaches the checkout a quarter of a second later.
class DeliveryMethodsPopupView : public ui::View,
                                 public DeliveryMethodsViewDataSource,
                                 public DeliveryMethodsViewDelegate {
public:
    struct Host {
        std::function<std::shared_ptr<DefaultCheckoutDataModel>()> checkout;
        /// The chosen method's raw value ("address", "store", ...).
        std::function<void(const std::string&)> selectedMethod;
    };
    static Host hostFor(const std::shared_ptr<PurchaseCheckoutViewController>& screen);
    /// Built by the checkout page from the nib "DeliveryMethodsPopupView".
    static void registerNib(ui::ScreenRegistry& registry);

    explicit DeliveryMethodsPopupView(const ui::Rect& frame = {}, Host host = {});
    ~DeliveryMethodsPopupView() override;
    const char* typeName() const override { return "DeliveryMethodsPopupView"; }
    void layoutSubviews() override;

    std::shared_ptr<DeliveryMethodsView> deliveryMethodsView;
    std::vector<DeliveryMethod> deliveryMethods;
    Host host;

    /// Checks the card of `state` and lets taps in again; a method without card changes nothing.
    void set(DeliveryMethods state);

    long numberOfDeliveryMethods(DeliveryMethodsView& view) override;
    std::optional<DeliveryMethod> deliveryMethodsViewMethodAt(DeliveryMethodsView& view, long index) override;
    void deliveryMethodsViewDidSelectMethodAt(DeliveryMethodsView& view, long index) override;

private:
    void setupUI();
};

}  // namespace kartova
