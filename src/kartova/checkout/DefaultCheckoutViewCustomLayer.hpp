#pragma once

#include "kartova/checkout/views/DefaultPurchaseSliderCell.hpp"
#include "objectdb/Notifications.hpp"
#include "reactive/Disposable.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/views/TableView.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

class CheckoutProductCell;
class DefaultCheckoutDataModel;
class DefaultCheckoutProduct;
class DefaultPurchaseTableViewHeader;
class Product;
class PurchaseAltProductsViewController;
class PurchaseCheckoutViewController;
class UserCreditCard;
struct DeliveryMethod;

/// The checkout page's layer: it follows the checkout's products and suggestions through their
/// live result sets and turns each change into animated row updates of the page's table, applies
/// the edits a row asks for (quantity, removal, replacement and its undo, a suggestion added),
/// reloads the prices after each change, opens and closes the two card-entry rows, and resets
/// the table side when a checkout ends. One per purchase layer; main queue only.
///
/// Table sections, in this order: 0 gift-card entry, 1 membership-card entry, 2 suggested
/// products, 3 shipping details, 4 unavailable products, 5 products of the basket.
class DefaultCheckoutViewCustomLayer : public PurchaseSliderCellDelegate,
                                       public std::enable_shared_from_this<DefaultCheckoutViewCustomLayer> {
public:
    /// The side a row is swiped open on, as the shopper sees it.
    enum class SwipeSide { left, right };
    static constexpr long giftCardSection = 0;
    static constexpr long membershipSection = 1;
    static constexpr long sliderSection = 2;
    static constexpr long shippingSection = 3;
    static constexpr long unavailableSection = 4;
    static constexpr long productsSection = 5;
    /// Seconds a row's edit waits (its check mark shows first), and an emptied checkout before
    /// it closes.
    static constexpr double editDelay = 0.5;
    static constexpr double closeDelay = 0.3;
    static constexpr double cardRowPause = 0.25;

    ~DefaultCheckoutViewCustomLayer() override;

    std::weak_ptr<PurchaseCheckoutViewController> controll;
    std::weak_ptr<DefaultCheckoutDataModel> currentPurchase;
    /// The page's table header (the price summary over the table).
    std::shared_ptr<DefaultPurchaseTableViewHeader> header;
    db::NotificationToken notificationProdToken;
    db::NotificationToken notificationSliderToken;
    /// The animation of the product rows the next change inserts or deletes; set by the edit
    /// that causes it.
    ui::RowAnimation animationState = ui::RowAnimation::none;
    bool isGiftCardSectionShowed = false;
    bool isLoyaltyCardSectionShowed = false;
    /// Cancels (true) the pending delayed scroll to a card row.
    std::function<void(bool)> showDelay;
    /// The product row last opened (its comment may change).
    std::optional<ui::IndexPath> selectedProductIndexPath;
    rx::DisposablePtr priceCalculationDisposable;

    /// Re-lays the header for the floating bar and has the page take its new height, animated;
    /// `completion` once the table has it (at once without a page).
    virtual void doHeaderSizeChanges(std::function<void()> completion);
    /// Removes the checkout's gift card at `index` (an index it does not have is ignored) and
    /// refreshes the header.
    virtual void removeGiftCard(long index);

    // --- The table's shape (a retailer layer may replace it) -----------------------------------
    /// Six sections while there is a checkout, none without.
    virtual long numberOfSections() const;
    virtual long numberOfRows(long section) const;
    /// By section: the entry rows only while open, the suggestions only when there are any,
    /// the data rows and each product row by what it shows.
    virtual ui::Float heightForRow(const ui::IndexPath& indexPath) const;
    virtual ui::Float sliderCellHeight() const;
    /// A product row's height follows what it shows: the base card, a comment strip, the
    /// home-delivery or ticket strip and, for a line to buy, the missing-promotion strip.
    virtual ui::Float productCellHeight(const ui::IndexPath& indexPath) const;
    virtual ui::Float unavailableProductCellHeight(const ui::IndexPath& indexPath) const;

    // --- Live product list -------------------------------------------------------------------
    /// Follows the checkout's products; the previous observation ends.
    void observerProducts();
    /// Follows the suggested products for the slider row.
    void observeSliderProducts();
    void invalidateSliderObserver();
    /// New rows of inserted product indexes (read on the checkout as it is now).
    std::vector<ui::IndexPath> checkInsertions(const std::vector<std::size_t>& insertions, ui::TableView& tableView) const;
    /// Old rows of deleted product indexes (read on the table as it still shows them).
    std::vector<ui::IndexPath> checkDeletions(const std::vector<std::size_t>& deletions, ui::TableView& tableView) const;
    /// Products that moved between the two product sections: "delete" holds their old rows,
    /// "insert" their new ones; none when nothing moved.
    std::optional<std::map<std::string, std::vector<ui::IndexPath>>> checkModification(
        const std::vector<std::size_t>& modifications, ui::TableView& tableView) const;
    /// Redraws both product sections; a change of only the last product brings the last row up.
    void checkProductPromoModifications(const std::vector<std::size_t>& modifications, ui::TableView& tableView);
    /// Whether a slider change can be applied as a batch: the counts add up and something came
    /// or went.
    static bool sliderUpdateApplies(long shownCount, std::size_t deletions, std::size_t insertions, std::size_t newCount);

    // --- Edits from the rows -----------------------------------------------------------------
    /// The row's delete action: the product leaves the checkout; the last one closes it.
    void removeCell(const ui::IndexPath& indexPath);
    /// Half a second later the line takes the quantity and the prices are asked again.
    void changeQuantityOfProduct(const std::string& productId, std::int64_t quantity);
    /// Half a second later the alternative takes the old product's place.
    void changeProduct(const Product& toProduct, const DefaultCheckoutProduct& oldProduct, std::int64_t quantity);
    /// Undoes the replacement a row shows: the replaced product comes back.
    void swipeHandler(CheckoutProductCell& cell);
    /// A suggested product joins the checkout at the head of the list (the slider row's add).
    void add(const DefaultCheckoutProduct& product) override;
    /// The slider's add button, told to analytics through the page.
    void didTapAddProduct(const std::string& productID, std::int64_t amountOfUnits) override;
    /// The ordered count of the only checkout product with the id; 0 when not exactly one.
    std::int64_t quantityOfProduct(const std::string& productID) const;
    /// Opens the delete action of the product's row.
    void enterDeleteMode(const std::string& productId);
    /// The swipe actions of a row for a side: the trailing side deletes, the other undoes a
    /// replacement (and answers none).
    std::shared_ptr<ui::SwipeActionsConfiguration> editActionsForRowAt(ui::TableView& tableView,
                                                                       const ui::IndexPath& indexPath, SwipeSide side);
    /// Refreshes the row last opened, half a second later.
    void changeComment();

    // --- Alternatives of a product row --------------------------------------------------------
    /// A product row's tap: the alternatives screen slides in from the row when the product
    /// has alternatives; otherwise the row shakes.
    virtual void tapProductCell(const ui::IndexPath& indexPath);
    /// The alternatives screen from the "Purchase" storyboard; none when it is not registered.
    virtual std::shared_ptr<PurchaseAltProductsViewController> altProductsViewController();
    /// Rows drop the shared-element id they carried into the alternatives screen, so the next
    /// transition pairs only the row it starts from.
    void clearRowTransitionIds();

    // --- Prices, cards and delivery methods ---------------------------------------------------
    /// Header loading, bottom bar, suggestions and a new price calculation (the running one is
    /// given up).
    void reloadPriceData();
    /// Opens or closes a card-entry row; opening one first closes the other, and the row is
    /// scrolled to once open. With `forceHide` and the row closed only the focus moves (and
    /// `completion` is not called).
    virtual void showHideGiftCardView(bool forceHide, std::function<void()> completion);
    virtual void showHideLoyaltyCardView(bool forceHide, std::function<void()> completion);
    /// The entry row's number field takes the focus while the row is open, loses it otherwise.
    virtual void giftCardBecomeFirstResponder();
    virtual void loyaltyCardBecomeFirstResponder();
    /// A sent gift-card number: kept for the order, the header follows, the row closes.
    void setGiftCard(const std::string& cardNumber);
    /// A sent membership number: kept for the order, the row closes.
    void setMembershipCard(const std::string& cardNumber);
    /// The delivery methods offered, the checkout's among them and whether the payment-card
    /// popup checks the user's active card.
    std::vector<DeliveryMethod> deliveryMethods() const;
    std::vector<DeliveryMethod> coreMethods() const;
    long numberOfDeliveryMethods() const;
    DeliveryMethod deliveryMethod(long index) const;
    std::optional<long> selectedDeliveryMethodIndex() const;
    bool shouldShowCheckMarkForActiveCreditCard() const;
    /// A card picked in the card popup: the checkout takes it and the popup sinks 0.7 s later.
    virtual void selected(const UserCreditCard& creditCard);
    /// A section's title; empty for sections the table does not have.
    static std::string setHeaderName(long section);

    /// Ends the checkout on the table side: card rows closed, observations stopped, the store
    /// emptied and the checkout let go.
    virtual void reset();

protected:
    /// The collection view of the slider row, when that row is on screen.
    virtual ui::CollectionView* sliderCollectionView() const;

private:
    void applyProductChange(const db::CollectionChange& change);
    void applySliderChange(const db::CollectionChange& change, std::size_t newCount);
    void showHideCardView(long section, bool forceHide, std::function<void()> completion);
    void cardBecomeFirstResponder(long section);
    void closeCardRow(long section);
    void scrollToCardRow(long section, std::function<void()> completion);
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kartova
