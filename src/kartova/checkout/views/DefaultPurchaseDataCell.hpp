#pragma once

#include "kartova/checkout/CheckoutEnums.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/views/TableViewCell.hpp"

#include <memory>

namespace kartova {

class DefaultCheckoutDataModel;

enum class PurchaseShippingDetailsViewStates { notSelected, selected, unavailable };

/// One row of the checkout's data section: a detail of the order (delivery method, address,
/// store, time slot, card, digital ticket) with its title, value and a completed or incomplete
/// mark; a detail that does not apply to the chosen delivery is faded.
class DefaultPurchaseDataCell : public ui::TableViewCell {
public:
    static constexpr const char* reuseIdentifier = "DefaultPurchaseDataCell";
    static constexpr ui::Float rowHeight = 64;

    DefaultPurchaseDataCell();
    const char* typeName() const override { return "DefaultPurchaseDataCell"; }
    void awakeFromNib() override;
    void layoutSubviews() override;

    std::shared_ptr<ui::Label> label;
    std::shared_ptr<ui::Label> valueLabel;
    std::shared_ptr<ui::ImageView> statusImageView;
    std::shared_ptr<ui::View> mainContainer;
    std::shared_ptr<DefaultCheckoutDataModel> purchaseObject;

    /// Fills the row for `kind` from `purchaseObject`; `none` leaves it unfilled.
    void fill(DefaultPurchaseDataViews kind);
    void setTitleLabel();
    void setupDigitalTicketView();
    void setDeliveryMethod();
    void setDeliveryMethodToAddressView();
    void setDeliveryMethodToStoreView();
    void setTimeslot();
    void setCreditCard();
    void viewState(PurchaseShippingDetailsViewStates state);
    PurchaseShippingDetailsViewStates currentState() const { return state_; }

private:
    void setIdentifiers(const char* title, const char* value);
    PurchaseShippingDetailsViewStates state_ = PurchaseShippingDetailsViewStates::notSelected;
};

}  // namespace kartova
