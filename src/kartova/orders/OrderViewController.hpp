#pragma once

#include "kartova/carts/Order.hpp"
#include "kartova/elements/base/KovaViewController.hpp"
#include "kartova/elements/reusable/ScalledView.hpp"
#include "objectdb/Notifications.hpp"
#include "objectdb/Results.hpp"

#include <memory>
#include <optional>

namespace kartova {

class DefaultOrderCustomizationLayer;

/// Told which card of an order carousel was tapped.
class OrderViewControllerDelegate {
public:
    virtual ~OrderViewControllerDelegate() = default;
    virtual void didSelectOrder(int index) = 0;
};

/// The shopper's orders as a carousel of cards, newest first, read from the user database and
/// following its changes; one empty card when there are none. Each carousel keeps its own list
/// and subscription, so every carousel on screen (the profile's tab, the home page's cell) stays
/// current; the cards and the answers about an order come from the order layer.
class OrderViewController : public KovaViewController, public ScalledCollectionViewDelegate {
public:
    OrderViewController();
    ~OrderViewController() override;
    const char* typeName() const override { return "OrderViewController"; }

    std::shared_ptr<ScalledView> scalledCollection;
    std::shared_ptr<DefaultOrderCustomizationLayer> customizationLayer;
    /// Not owned (the home page's cell holds the carousel).
    OrderViewControllerDelegate* delegate = nullptr;
    /// None while the user database cannot be opened.
    std::optional<db::Results<Order>> orderList;
    int selectedIndex = -1;

    virtual void initScalledCollection();
    /// Reads the orders again, follows their changes and reloads the cards.
    void loadOrders();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillLayoutSubviews() override;
    void initNotifications() override;
    void deinitNotifications() override;

    int numberOfItems() override;
    std::shared_ptr<ReusebleCell> cellForItemAt(ReusebleScrollView& scaleView, int index) override;
    void scaledScrollDidScrollToViewAtIndex(int index) override;
    void scaledScrollDidSelectViewAtIndex(int index) override;
    void scaledScrollDidAddViewAtIndex(int index) override;
    void scaledScrollDidRemoveViewAtIndex(int index) override;

private:
    std::optional<db::NotificationToken> notificationToken_;
    std::vector<foundation::NotificationObserver> observers_;
};

}  // namespace kartova
