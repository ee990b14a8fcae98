#pragma once

#include "kartova/carts/Order.hpp"
#include "kartova/elements/reusable/ScalledView.hpp"
#include "kartova/elements/base/KovaProfileViewController.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

/// An older page of the shopper's orders for the profile: the same scaled card carousel as the
/// order carousel, with state of its own. It reads the orders once per load (the page coming on
/// screen, or "UserOrderLoaded") rather than following their changes, and a tap pushes the order
/// details on the profile screen's navigation stack.
class OrdersViewController : public KovaProfileViewController, public ScalledCollectionViewDelegate {
public:
    OrdersViewController();
    ~OrdersViewController() override;
    const char* typeName() const override { return "OrdersViewController"; }

    std::shared_ptr<ScalledView> scalledCollection;
    std::string kOrderCellIdent = "orderCardCell";
    std::string kOrderEmptyCellIdent = "orderEmptyCardCell";
    /// The orders of the last load, newest first; none while the user database cannot be opened.
    std::optional<std::vector<Order>> orderList;
    int selectedIndex = -1;

    virtual void initScalledCollection();
    virtual void configureScalledCollection();
    virtual void registerCells();
    /// A snapshot of the stored orders; builds that show no orders (`merivane`, or an unknown
    /// platform whose stored platform id is 167's) always get the empty card.
    virtual void loadOrders();
    virtual void configureHeroTransition();
    /// The details of the order at `index` pushed on the profile screen's navigation stack;
    /// nothing for an index outside the orders or while the profile screen is not the visible one.
    virtual void openPurchaseDetailView(int index);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillLayoutSubviews() override;
    void initNotifications() override;
    void deinitNotifications() override;

    int numberOfItems() override;
    std::shared_ptr<ReusebleCell> cellForItemAt(ReusebleScrollView& scaleView, int index) override;
    void scaledScrollDidSelectViewAtIndex(int index) override;
    void scaledScrollDidAddViewAtIndex(int index) override;
    void scaledScrollDidRemoveViewAtIndex(int index) override;

private:
    std::shared_ptr<ReusebleCell> createOrderCell(ReusebleScrollView& scaleView, int index);
    std::vector<foundation::NotificationObserver> observers_;
};

}  // namespace kartova
