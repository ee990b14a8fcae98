#pragma once

#include "kartova/carts/Order.hpp"
#include "kartova/elements/base/SteppedProgressBar.hpp"
#include "kartova/orders/Action.hpp"
#include "kartova/orders/DefaultOrderHistoryHeader.hpp"
#include "objectdb/Notifications.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/controls/VisualEffectView.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/views/TableView.hpp"

#include <any>
#include <memory>
#include <optional>
#include <vector>

namespace kartova {

class DefaultOrderHistoryCustomizationLayer;

/// One placed order's details: a blurred backdrop, the header (number, date, status bar, the
/// action strip), a four-section table (price summary, delivery, comment, products) and a back
/// button. It observes the order's record and refreshes itself when the record changes. What
/// goes into the table and which actions there are is the order details layer's.
class OrderHistoryViewController : public ui::ViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public ActionsViewDataSource,
                                   public ActionsViewDelegate,
                                   public SteppedProgressBarDelegate,
                                   public UserOrderRemainderDelegate {
public:
    OrderHistoryViewController();
    ~OrderHistoryViewController() override;
    const char* typeName() const override { return "OrderHistoryViewController"; }

    std::shared_ptr<DefaultOrderHistoryCustomizationLayer> customizationLayer;
    std::optional<Order> orderObject;
    std::shared_ptr<ui::VisualEffectView> visualEffectView;
    std::shared_ptr<DefaultOrderHistoryHeader> orderHistoryHeader;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<ui::Button> backButton;
    std::vector<std::shared_ptr<Action>> actions;
    std::optional<db::NotificationToken> orderNotification;
    /// The style number the presenter chose (1: a page sheet, closed by the system's swipe).
    int presentationStyleNumber = 0;
    /// How a style number is presented, in the system's numbering the theme writes: 4 custom, 5
    /// over the full screen and 6 over the current context keep the page beneath (the backdrop
    /// blurs it); every other number covers the screen.
    static ui::ModalPresentationStyle presentationStyle(int number);

    /// Keeps an `Order` record and observes it; anything else is ignored.
    void set(const std::any& order);
    void set(const Order& order) { set(std::any(order)); }

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    /// The order history theme's status bar colour: "light" gives light content.
    ui::StatusBarStyle preferredStatusBarStyle() const override;
    void viewDidLayoutSubviews() override;

    virtual void setActions();
    virtual void initUI();
    virtual void updateUI();
    virtual void setupHeader();
    virtual void initTableView();
    virtual void initMainBackButton();
    virtual void dissmissMe();
    virtual void setVisualEffect(ui::VisualEffectView::BlurStyle style);

    // Table.
    long numberOfSections(ui::TableView& tableView) override;
    long numberOfRowsInSection(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> heightForRowAt(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> heightForHeaderInSection(ui::TableView& tableView, long section) override;
    std::optional<ui::Float> heightForFooterInSection(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& tableView, long section) override;

    // Strip.
    long numberOfActions(ActionsView& view) override;
    std::shared_ptr<Action> actionAt(ActionsView& view, const ui::IndexPath& indexPath) override;
    void didSelectActionAt(ActionsView& view, const ui::IndexPath& indexPath) override;

    // Status bar.
    std::shared_ptr<const ui::Image> progressBarImageAtIndex(SteppedProgressBar& bar, int index) override;

private:
    void fillHeader();
    bool orderUsable() const;
};

}  // namespace kartova
