#pragma once

#include "kartova/backend/KovaError.hpp"
#include "kartova/carts/Cart.hpp"
#include "kartova/carts/ProgressOrderStatus.hpp"
#include "kartova/checkout/DefaultAlternativeProductsCustomLayer.hpp"
#include "kartova/checkout/DefaultCheckoutViewCustomLayer.hpp"
#include "kartova/checkout/DefaultPurchaseHeaderSummuryViewCustomLayer.hpp"
#include "kartova/checkout/DefaultPurchaseTableViewHeaderCustomizationLayer.hpp"
#include "kartova/slots/SlotInterfaces.hpp"
#include "kartova/user/UserCreditCard.hpp"
#include "reactive/Property.hpp"
#include "reactive/Signal.hpp"
#include "reactive/SignalProducer.hpp"
#include "ui/core/UiForward.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kartova {

class DefaultCheckoutDataModel;
class DefaultInfoView;
class PopUpContainerView;
class DefaultSummuryViewCustomLayer;
class PurchaseMainViewController;

/// The finish popup's outcome kinds; the popup looks the same for each.
enum class FinishViewState { success, failure, processing, cancelled };

/// The controller of the purchase flow, held in the customization layer's purchase slot for the
/// life of the process: it creates the checkout each time the purchase screen opens, moves
/// between the checkout and summary pages, starts and places the order, runs the finish popup
/// and the calendar reminder, and handles a shopper who leaves with changed quantities.
/// Main queue only; the screens drive it and follow its properties.
class DefaultPurchaseCustomizationLayer : public PurchaseCustomizationLayerProtocol,
                                          public std::enable_shared_from_this<DefaultPurchaseCustomizationLayer> {
public:
    enum class Page { none, checkout, summary };

    DefaultPurchaseCustomizationLayer();
    /// The purchase layer of the active customization layer, when it is one of these.
    static std::shared_ptr<DefaultPurchaseCustomizationLayer> current();

    std::shared_ptr<DefaultCheckoutViewCustomLayer> checkoutLayer;
    /// The summary page's behaviour, kept for the process.
    std::shared_ptr<DefaultSummuryViewCustomLayer> summuryLayer;
    /// Serves every alternatives screen of the process.
    std::shared_ptr<DefaultAlternativeProductsCustomLayer> alternativeProductLayer =
        std::make_shared<DefaultAlternativeProductsCustomLayer>();
    /// The checkout table header's layer and the price summary card's layer, shared by every
    /// header and card made while this layer lives.
    std::shared_ptr<DefaultPurchaseTableViewHeaderCustomizationLayer> headerCustomLayer;
    std::shared_ptr<DefaultPurchaseHeaderSummuryViewCustomLayer> headerSummuryViewCustomLayer;
    std::optional<DefaultOrderProccessor> orderProccessor;
    /// The purchase screen now open (the next one to load replaces it).
    std::weak_ptr<PurchaseMainViewController> controllVC;
    /// The dimming view, made on first use; kept and reused.
    std::shared_ptr<ui::View> loadingView;
    /// The info popup's content and container, made on first use; kept and reused.
    std::shared_ptr<DefaultInfoView> infoView;
    std::shared_ptr<PopUpContainerView> containerInfoView;
    /// The popup around the order-finished card while it shows (and while it fades out).
    std::shared_ptr<PopUpContainerView> containerFinishView;
    /// Counts a placed order for the review prompt (the start-up code fills it in).
    std::function<void(const std::string& orderId)> successfulPurchaseCounter;

    /// The current checkout (the first of the checkout manager's list, or a fresh one).
    std::shared_ptr<DefaultCheckoutDataModel> checkoutModel() const;
    /// The payment card a new checkout starts with: the user's active card.
    virtual std::optional<UserCreditCard> defaultCreditCard() const;

    // --- The flow ---------------------------------------------------------------------------
    /// Makes the checkout of the catalogue's first retailer the only current one.
    virtual void createPurchaseObject();
    /// none → checkout → summary → checkout ...
    virtual void nextPage();
    rx::Property<Page> page() const { return page_; }

    // --- Dimming and the info popup ----------------------------------------------------------
    /// A black view of the main screen's size.
    virtual std::shared_ptr<ui::View> getLoadingView();
    /// Dims the purchase screen (0.4 in a tenth of a second) and blocks its touches.
    virtual void showLoadingView();
    /// Undims in a quarter second; touches come back once the view has gone.
    virtual void hideLoadingView();
    /// Shows or hides the info popup, built by the purchase screen on first use; it cannot be
    /// dragged away.
    virtual void showHideInfoViewContainer(bool show);
    /// The info popup's container, made once around `content` in the container's own style.
    virtual std::shared_ptr<PopUpContainerView> initInfoViewContainer(ui::ViewController* fromViewController,
                                                                      std::shared_ptr<ui::View> content);

    // --- Starting and placing the order -----------------------------------------------------
    /// Sends "orders/start" with the order body and keeps the answered order's id and prices;
    /// main queue. A failure is sent on and also told to the shopper (orderMessages()).
    virtual rx::SignalProducer<rx::Unit, KovaError> startOrder();
    /// Sends "orders/continue" for the started order; on success resets the shelf, shows the
    /// finish state and tells the shelf's basket, in successive turns of the main queue. Ignored while a placement is under way. A failure is told to the
    /// shopper and leaves everything as it was.
    virtual void placeOrder();
    /// True while "orders/continue" runs: the summary page's loading state.
    rx::Property<bool> isPlacingOrder() const { return placing_; }
    /// The texts the purchase screen shows when the server refused or could not be reached.
    rx::Signal<std::string, rx::NoError> orderMessages() const { return messages_.output; }
    virtual void initOrderProccessor();
    /// After an order: the shelf screen of the shelf layer back at its root shelf, with an
    /// empty search field and the category browser at its root; nothing without a shelf.
    virtual void resetShelf();
    /// The two halves of resetShelf, which a placed order runs in turns of their own: the
    /// strip back at the root shelf, then the search field and category browser.
    void resetShelfStrip();
    void resetShelfSearchAndCategories();

    // --- Leaving the checkout ---------------------------------------------------------------
    /// Whether the checkout's quantities differ from its basket's live lines; products the
    /// checkout does not list because they are unavailable count as unchanged.
    virtual bool isCurrentOrderChanged();
    /// Writes the checkout's quantities into the basket: listed products get their count,
    /// products the shopper removed 0, unlisted unavailable products stay as they were.
    virtual void saveChangedOrderInCart();
    /// Tells the server the basket's sharing state, when baskets can be shared; fire and forget.
    virtual void updateCartSharing(Cart::ShareStatus status);

    // --- Finish popup and calendar ----------------------------------------------------------
    virtual void showFinishView(FinishViewState state);
    /// The reminder switch of the finish popup.
    bool needsAddEventToCalendar = false;
    rx::Property<bool> isFinishViewShown() const { return finishShown_; }
    /// The popup's confirm (also its cancel or drag): closes it, counts the purchase, asks for
    /// the reminder when switched on, leaves the purchase screen and resets the checkout layer.
    virtual void confirmFinishViewButtonAction();
    virtual void checkForChanges();
    virtual void hideFinishView(bool needsAddEventToCalendar);
    /// The no-permission alert last shown (its change button opens the settings).
    std::shared_ptr<ui::AlertController> permissionAlert() const { return permissionAlert_; }

protected:
    virtual void checkForCalendarPermission();
    virtual void askForChangePermission();
    virtual void saveToCalendar();

private:
    rx::MutableProperty<Page> page_{Page::none};
    rx::MutableProperty<bool> placing_{false};
    rx::MutableProperty<bool> finishShown_{false};
    rx::Signal<std::string, rx::NoError>::Pipe messages_ = rx::Signal<std::string, rx::NoError>::pipe();
    std::shared_ptr<ui::AlertController> permissionAlert_;
};

}  // namespace kartova
