#pragma once

#include "kartova/carts/Order.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/views/TableViewCell.hpp"

#include <memory>
#include <optional>

namespace kartova {

/// An order's delivery as a card: a titled address line over a titled time line. Styled from
/// the order history's delivery keys when it wakes; `setData` fills it for a home delivery or a
/// store pick-up.
class OrderHistoryDeliveryCell : public ui::TableViewCell {
public:
    /// The bare cell: nothing is styled until it wakes.
    OrderHistoryDeliveryCell();
    const char* typeName() const override { return "OrderHistoryDeliveryCell"; }
    /// A cell as its layout file gives it: made, then woken.
    static std::shared_ptr<OrderHistoryDeliveryCell> loadFromNib();

    std::shared_ptr<ui::StackView> addressStackView, timeslotStackView;
    std::shared_ptr<ui::Label> addressTitleLabel, addressValueLabel, timeslotTitleLabel, timeslotValueLabel;
    std::shared_ptr<ui::View> mainView;
    std::optional<Order> order;

    void awakeFromNib() override;

    virtual void setupAddressTitleLabel();
    virtual void setupTimeslotTitleLabel();
    virtual void setupAddressValueLabel();
    virtual void setupTimeslotValueLabel();
    /// Keeps the order and shows where and when it is delivered (or picked up); an order without
    /// a known delivery method shows the home-delivery titles and empty values.
    virtual void setData(const Order& order);
    virtual void homeDeliveryState();
    virtual void storePickupState();

    void layoutSubviews() override;

private:
    bool styled_ = false;
};

}  // namespace kartova
