#pragma once

#include "kartova/analytics/CartEvent.hpp"

#include "foundation/NotificationCenter.hpp"
#include "kartova/checkout/CheckoutEnums.hpp"
#include "kartova/common/ScreenStates.hpp"
#include "kartova/checkout/popups/DefaultPurchaseLoyaltyCardCell.hpp"
#include "kartova/checkout/views/CheckoutSelections.hpp"
#include "kartova/checkout/views/DefaultPurchaseGiftCardCell.hpp"
#include "kartova/checkout/views/DefaultPurchaseBottomPanel.hpp"
#include "kartova/checkout/views/DefaultPurchaseTableViewHeader.hpp"
#include "kartova/checkout/views/PurchaseFakeNavigationBar.hpp"
#include "objectdb/Notifications.hpp"
#include "reactive/Disposable.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/core/AttributedString.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/views/TableView.hpp"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

class CheckoutProductCellDelegate;
class DefaultCheckoutDataModel;
class DefaultCheckoutViewCustomLayer;
class DefaultPurchaseCustomizationLayer;
enum class CheckoutCardReaderTarget;

/// The bottom bar's state after a change of the checkout: a bar loading the database keeps it,
/// an open popup wins, then whether the order may start, a price calculation and its error.
DefaultPurchaseBottomPanelStates checkoutBottomPanelState(const DefaultCheckoutDataModel* checkout, bool popupOpen,
                                                          std::optional<DefaultPurchaseBottomPanelStates> current);

/// A row (or header) of the checkout table, from its top to its bottom in the content.
struct CheckoutRowSpan {
    ui::Float top = 0;
    ui::Float bottom = 0;
};
/// The content offset at which no row is cut by the raised sheet's top edge (`sheetTop`, from
/// the table's top): a cut row goes wholly above the edge when it fits below `visibleTop` (the
/// bar's bottom), else wholly under the sheet, no higher than `lowestOffset`; `offset` when no
/// row is cut.
ui::Float checkoutOffsetClearOfSheet(const std::vector<CheckoutRowSpan>& rows, ui::Float offset, ui::Float visibleTop,
                                     ui::Float sheetTop, ui::Float lowestOffset);

/// The checkout page: the table of what the order consists of (data rows, unavailable and
/// available products) under a price header, the bottom bar that names what is missing or
/// starts the order, and the floating bar with the back button and the leave dialog.
/// Main queue only.
class PurchaseCheckoutViewController : public ui::ViewController,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate {
public:
    static constexpr const char* storyboardName = "Purchase";
    static constexpr const char* identifier = "PurchaseCheckoutViewController";
    static constexpr ui::Float bottomPanelBarHeight = 60;
    /// Heights of the gift-card and membership entry rows while open (closed they take none).
    static constexpr ui::Float giftCardRowHeight = 80;
    static constexpr ui::Float loyaltyCardRowHeight = 150;
    /// How much lower the bar sits on a notched screen while a popup is up.
    static constexpr ui::Float iPhoneXpresetValue = 12;

    PurchaseCheckoutViewController();
    ~PurchaseCheckoutViewController() override;
    const char* typeName() const override { return "PurchaseCheckoutViewController"; }

    // --- Views -------------------------------------------------------------------------------
    std::shared_ptr<ui::TableView> tableView;
    ui::Float tableViewToTopConstraint = 0;
    std::shared_ptr<ui::View> bottomPanelContainer;
    std::shared_ptr<DefaultPurchaseBottomPanel> bottomPanel;
    /// The drag on the bar that pulls an open popup down; enabled only while one is up.
    std::shared_ptr<ui::PanGestureRecognizer> bottomPanelPan;
    std::shared_ptr<ui::View> popupContainer;
    ui::Float popupBottomConstraint = 0;
    ui::Float popupMaximumHeight = 240;
    std::shared_ptr<ui::Button> backButton;
    std::shared_ptr<PurchaseFakeNavigationBar> fakeNavBar;
    /// The table's header (logo strip and price card); its strip's title fades with the bar.
    std::shared_ptr<DefaultPurchaseTableViewHeader> tableHeader;
    std::shared_ptr<ui::Label> topViewLabel;
    std::shared_ptr<DefaultPurchaseCustomizationLayer> purchaseLayer;
    std::shared_ptr<DefaultCheckoutViewCustomLayer> customLayer;
    VelmstadPurchaseCardControllerTransitionState currentTransitionState =
        VelmstadPurchaseCardControllerTransitionState::initialTransition;

    /// The checkout this page shows; none after a reset or without a retailer.
    std::shared_ptr<DefaultCheckoutDataModel> currentPurchase() const;

    // --- Lifecycle ---------------------------------------------------------------------------
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    // --- Table -------------------------------------------------------------------------------
    long numberOfSections(ui::TableView& tableView) override;
    long numberOfRowsInSection(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> heightForRowAt(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    /// A product row's swipe actions come from the layer: delete on the trailing side, undo of a
    /// replacement on the other.
    std::shared_ptr<ui::SwipeActionsConfiguration> trailingSwipeActionsConfigurationForRowAt(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::SwipeActionsConfiguration> leadingSwipeActionsConfigurationForRowAt(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    /// Removes the product of a row from the checkout; the last one gone closes the checkout.
    void removeCell(const ui::IndexPath& indexPath);
    /// A line leaving the checkout, told to every analytics receiver.
    void reportRemoveFromCartEvent(const std::string& productID, std::int64_t amountOfUnits, CartEvent::Location location,
                                   std::optional<CartEvent::Gesture> gesture);
    /// A line joining the order on this page (an undone replacement, a suggestion), told with
    /// the product's first promotion.
    void reportAddToCartEvent(const std::string& productID, std::int64_t amountOfUnits, CartEvent::Location location,
                              std::optional<CartEvent::Gesture> gesture);
    std::optional<ui::Float> heightForHeaderInSection(ui::TableView& tableView, long section) override;
    std::optional<ui::Float> heightForFooterInSection(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& tableView, long section) override;
    void didSelectRowAt(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    /// A drag of the table sinks the open popup.
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    /// The section's title key; empty for the rows that carry their own.
    static const char* setHeaderName(long section);
    /// Whether a section has a title: it has rows, and its rows are shown.
    bool sectionShowsHeader(ui::TableView& tableView, long section);
    void reloadCheckout();
    /// The table header's checkout name and total, from the checkout as it is now.
    void updateHeader();
    void updateTableViewSection(long section, std::function<void()> completion = nullptr);
    /// Takes `header` again as the table's header and animates the table to its height (0.25 s,
    /// else 0.01 s); `completion` when done.
    void changeMainHeaderHeight(const std::shared_ptr<DefaultPurchaseTableViewHeader>& header, bool animation,
                                std::function<void()> completion);

    /// Places the table under the floating (or the system) bar: its distance from the top and
    /// its content insets by device class.
    void setTableViewPosition(bool isFloatingBar);
    /// The scan button of an entry row: the card reader rises, reading that row's number.
    void openCardReader(CheckoutCardReaderTarget target);

    // --- Bottom bar and order start ----------------------------------------------------------
    /// Recomputes the bar's state from the checkout.
    void bottomPanelHandler();
    /// The bar's tap: with details missing it asks for the first of them, else starts the order.
    void bottomPanelAction();
    /// Asks the server for the checkout's prices; the bar follows the calculation.
    void reloadPriceData();
    /// Half a second after a row asks (its check mark has shown), the line takes the quantity
    /// and the prices are asked again.
    void changeQuantityOfProduct(const std::string& productId, std::int64_t quantity);
    /// What the product rows call back; holds the screen weakly.
    std::shared_ptr<CheckoutProductCellDelegate> productCellDelegate();
    /// Told with the detail the shopper is asked for when the bar is tapped with details missing
    /// (the details' popups open from here).
    std::function<void(DefaultPurchaseDataViews)> openDetailRequest;
    bool isPopUpOpened() const { return popupOpen_; }
    /// The bar's instruction while the popup of `state` is open.
    /// The card reader names the number of the entry row that is open.
    static std::string textBottomBarPopupState(DefaultCheckoutPopupState state, bool giftCardRowOpen = false,
                                               bool membershipRowOpen = false);
    void setIsPopUpOpened(bool open);
    /// Shown when the order could not be started; empty while none was refused.
    const std::string& lastOrderMessage() const { return lastOrderMessage_; }
    bool isStartingOrder() const { return startingOrder_; }
    /// A reservation that could neither be kept nor renewed at order start: the expired-slot
    /// notice, the slot forgotten, new slots asked for and the slot popup opened.
    void handleExpiredTimeSlot();
    /// After the order started: the summary page, once an open popup has sunk; refused with a
    /// shake of the bar while a detail is missing or prices are calculated.
    void showSummuryView();
    /// Follows the finger downwards; let go past half the popup's height it closes, else it
    /// springs back up.
    void bottomPanelPanGestureHandler(ui::PanGestureRecognizer& gesture);
    /// The bar's line in its error state; the minimum-order error alternates between the
    /// amount still missing and the minimum, by the text the bar shows now.
    ui::AttributedString errorStateText(const std::optional<ui::AttributedString>& currentText) const;

    /// The popups' choices and the time slots behind them.
    std::shared_ptr<CheckoutSelections> selections;

    // --- Bottom popups ------------------------------------------------------------------------
    /// The nib each popup kind is built from, by the class of its view.
    static const char* popupNibName(DefaultCheckoutPopupState state);
    /// The popup view of `state`, made from its nib on first use; none while its nib is not
    /// registered.
    std::shared_ptr<ui::View> popupView(DefaultCheckoutPopupState state);
    /// A data row's tap: opens the popup of its kind, or closes it when it is the one open.
    void showPopup(DefaultCheckoutPopupState state);
    /// The order button tapped too early: the popup of the missing detail, unless one is open.
    void openPopup(DefaultPurchaseDataViews missing);
    void hidePopupAnimation(double delay, bool forceHide, std::function<void()> completion = nullptr);
    void giveUpRunningReservations();
    void preparationsAfterHidingPopup();
    static DefaultCheckoutPopupState popupStateFor(DefaultPurchaseDataViews row);

    // --- Floating bar and leaving ------------------------------------------------------------
    void initFloatingNavigationBar();
    void initBackButton();
    void showHideNavigationBar();
    void dissmissMe();
    void showSaveDialog();
    void returnToNormalState();

private:
    void setupTableView();
    DefaultPurchaseGiftCardCell::Host giftCardRowHost();
    DefaultPurchaseLoyaltyCardCell::Host loyaltyCardRowHost();
    void layoutCheckout();
    void observeCheckout();
    void setNavigationBarAlpha(double alpha);
    void startOrder();
    void showExpiredTimeSlotViewController();

    void raisePopup(DefaultCheckoutPopupState state);
    /// Raised: the table may scroll its rows out from under the sheet, and a row the sheet's top
    /// edge would cut is moved wholly above it (or under it, when taller than the room above).
    /// Sunk: the table's own insets again.
    void keepRowsClearOfSheet(bool raised);
    ui::EdgeInsets tableInsets_;
    ui::Float sheetInset_ = 0;
    std::map<DefaultCheckoutPopupState, std::shared_ptr<ui::View>> popupViews_;
    bool popupOpen_ = false;
    ui::Float bottomPanelLowering_ = 0;
    bool startingOrder_ = false;
    std::string lastOrderMessage_;
    rx::DisposablePtr changesDisposable_;
    rx::DisposablePtr messagesDisposable_;
    rx::DisposablePtr orderDisposable_;
    foundation::NotificationObserver beginWritingObserver_;
    foundation::NotificationObserver downloadFinishedObserver_;
    foundation::NotificationObserver refreshObserver_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

/// Registers the purchase flow's pager and its checkout page in the "Purchase" storyboard.
void registerCheckoutScreens(ui::ScreenRegistry& registry);

}  // namespace kartova
