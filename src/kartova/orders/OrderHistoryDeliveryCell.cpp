#include "kartova/orders/OrderHistoryDeliveryCell.hpp"

#include "kartova/keys/TextKeysOrderHistory.hpp"
#include "kartova/keys/ThemeKeysOrderHistory.hpp"
#include "kartova/orders/DefaultOrderHistoryCustomizationLayer.hpp"
#include "kartova/orders/OrderDetailCells.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/layout/StackView.hpp"
#include "ui/text/Label.hpp"

namespace kartova {

using DeliveryKeys = OrderHistoryThemes::DeliveryCell;

OrderHistoryDeliveryCell::OrderHistoryDeliveryCell() {
    mainView = ui::View::make<ui::View>();
    mainView->setBackgroundColor(ui::Color::white());
    contentView()->addSubview(mainView);
    auto line = [this](std::shared_ptr<ui::StackView>& stack, std::shared_ptr<ui::Label>& title,
                       std::shared_ptr<ui::Label>& value, const char* name) {
        stack = ui::View::make<ui::StackView>();
        stack->setAxis(ui::LayoutConstraintAxis::vertical);
        mainView->addSubview(stack);
        title = ui::View::make<ui::Label>();
        title->setAccessibilityIdentifier(std::string("OrderHistoryDeliveryCell_") + name + "Title");
        value = ui::View::make<ui::Label>();
        value->setAccessibilityIdentifier(std::string("OrderHistoryDeliveryCell_") + name + "Value");
        value->setNumberOfLines(2);
        stack->addArrangedSubview(title);
        stack->addArrangedSubview(value);
    };
    line(addressStackView, addressTitleLabel, addressValueLabel, "address");
    line(timeslotStackView, timeslotTitleLabel, timeslotValueLabel, "timeslot");
}

std::shared_ptr<OrderHistoryDeliveryCell> OrderHistoryDeliveryCell::loadFromNib() {
    auto cell = ui::View::make<OrderHistoryDeliveryCell>();
    ui::awakeFromNib(*cell);
    return cell;
}

void OrderHistoryDeliveryCell::awakeFromNib() {
    ui::TableViewCell::awakeFromNib();
    if (styled_) return;
    styled_ = true;
    makeOrderCard(*mainView);
    clearOrderCell(*this);
    setupAddressTitleLabel();
    setupTimeslotTitleLabel();
    setupAddressValueLabel();
    setupTimeslotValueLabel();
}

void OrderHistoryDeliveryCell::setupAddressTitleLabel() {
    ThemeBindings::set_font(*addressTitleLabel, std::string(DeliveryKeys::headerTextFont));
    ThemeBindings::set_textColor(*addressTitleLabel, std::string(DeliveryKeys::headerTextColor));
}

void OrderHistoryDeliveryCell::setupTimeslotTitleLabel() {
    ThemeBindings::set_font(*timeslotTitleLabel, std::string(DeliveryKeys::headerTextFont));
    ThemeBindings::set_textColor(*timeslotTitleLabel, std::string(DeliveryKeys::headerTextColor));
}

void OrderHistoryDeliveryCell::setupAddressValueLabel() {
    ThemeBindings::set_font(*addressValueLabel, std::string(DeliveryKeys::smallLabelsTextFont));
    ThemeBindings::set_textColor(*addressValueLabel, std::string(DeliveryKeys::smallLabelsTextColor));
}

void OrderHistoryDeliveryCell::setupTimeslotValueLabel() {
    ThemeBindings::set_font(*timeslotValueLabel, std::string(DeliveryKeys::smallLabelsTextFont));
    ThemeBindings::set_textColor(*timeslotValueLabel, std::string(DeliveryKeys::smallLabelsTextColor));
}

void OrderHistoryDeliveryCell::setData(const Order& newOrder) {
    order = newOrder;
    if (newOrder.isInvalidated()) return;
    newOrder.deliveryMethod() == DeliveryMethods::pickUpInStore ? storePickupState() : homeDeliveryState();
    const auto [place, time] = DefaultOrderHistoryCustomizationLayer::deliveryPlaceAndTime(newOrder);
    addressValueLabel->setText(place);
    timeslotValueLabel->setText(time);
    setNeedsLayout();
}

void OrderHistoryDeliveryCell::homeDeliveryState() {
    ThemeBindings::set_text(*addressTitleLabel, std::string(OrderHistoryLocalization::DeliveryCell::addressTitle));
    ThemeBindings::set_text(*timeslotTitleLabel, std::string(OrderHistoryLocalization::DeliveryCell::timeslotTitle));
}

void OrderHistoryDeliveryCell::storePickupState() {
    ThemeBindings::set_text(*addressTitleLabel, std::string(OrderHistoryLocalization::DeliveryCell::storeTitle));
    ThemeBindings::set_text(*timeslotTitleLabel, std::string(OrderHistoryLocalization::DeliveryCell::pickupTimeTitle));
}

void OrderHistoryDeliveryCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const auto bounds = contentView()->bounds();
    mainView->setFrame(bounds.insetBy(12, 6));
    const auto card = mainView->bounds();
    const ui::Float width = card.size.width - 24;
    const auto alignment = Utilities::isRTL() ? ui::TextAlignment::right : ui::TextAlignment::left;
    ui::Float y = 10;
    for (auto* stack : {addressStackView.get(), timeslotStackView.get()}) {
        ui::Float height = 0;
        for (const auto& line : stack->arrangedSubviews()) {
            auto* label = static_cast<ui::Label*>(line.get());
            label->setTextAlignment(alignment);
            height += label->sizeThatFits({width, 1000}).height;
        }
        stack->setFrame({12, y, width, height});
        stack->layoutIfNeeded();
        y += height + 8;
    }
}

}  // namespace kartova
