#pragma once

#include "foundation/Date.hpp"
#include "kartova/carts/Order.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/views/TableViewCell.hpp"

#include <memory>
#include <string>

namespace kartova {

class ActionsView;
class SteppedProgressBar;

/// What the owner of an order's details may hear from the header (nothing is sent today).
class UserOrderRemainderDelegate {
public:
    virtual ~UserOrderRemainderDelegate() = default;
    virtual void orderReminderRequested() {}
};

/// The top block of an order's details: title strip, date, number, the status bar with its
/// status line (mirrored in every language) and the action strip. Its owner fills the texts and
/// the status and wires the delegates.
class DefaultOrderHistoryHeader : public ui::TableViewHeaderFooterView {
public:
    /// Height the details screen gives the header.
    static constexpr ui::Float preferredHeight = 250;

    DefaultOrderHistoryHeader();
    const char* typeName() const override { return "DefaultOrderHistoryHeader"; }

    /// A styled header, as loaded from its layout.
    static std::shared_ptr<DefaultOrderHistoryHeader> initHeader();

    std::shared_ptr<ui::Label> orderDateLabel, orderDetailsLabel, orderNumberLabel, orderStatusLabel;
    std::shared_ptr<ActionsView> actionsView;
    std::shared_ptr<ui::View> orderStatusContainerView;
    std::shared_ptr<ui::View> whiteBackgroundView;
    /// Width of the bar's container: 44 per point and 15 between points.
    ui::Float orderStatusViewWidth = 103;
    std::shared_ptr<SteppedProgressBar> orderStatusView;
    UserOrderRemainderDelegate* delegate = nullptr;
    int orderStatusCount() const { return orderStatusCount_; }

    void awakeFromNib() override;
    void setDelegates(ui::ViewController& owner);
    /// A new bar of `count` points at its second point.
    void setOrderStatusCount(int count);
    /// `orderStatus` is the 1-based step; below 1 selects the first point.
    void setStatus(const std::string& text, int orderStatus);
    /// The order's number, date and status bar; the status line reads `statusOrder`'s status.
    void fill(const Order& order, const Order& statusOrder);
    /// The date as the header shows it, in the active language.
    static std::string format(foundation::Date orderDate);

    void layoutSubviews() override;

private:
    void setupUI();
    void setupOrderStatusView();
    void redrawOrderStatusView();

    int orderStatusCount_ = 2;
    bool styled_ = false;
};

}  // namespace kartova
