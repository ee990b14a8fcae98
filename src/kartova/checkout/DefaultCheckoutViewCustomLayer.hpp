#pragma once

#include "ui/core/IndexPath.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kartova {

class DefaultCheckoutDataModel;
class DefaultCheckoutProduct;
class DefaultPurchaseTableViewHeader;
class Product;
class PurchaseAltProductsViewController;
class PurchaseCheckoutViewController;

/// The checkout page's layer, as far as the purchase flow reaches it: the checkout it shows,
/// held weakly, and the reset when the flow ends.
class DefaultCheckoutViewCustomLayer {
public:
    virtual ~DefaultCheckoutViewCustomLayer() = default;

    std::weak_ptr<DefaultCheckoutDataModel> currentPurchase;
    /// The checkout page it serves, and that page's table header.
    std::weak_ptr<PurchaseCheckoutViewController> controll;
    std::shared_ptr<DefaultPurchaseTableViewHeader> header;
    bool isGiftCardSectionShowed = false;
    bool isLoyaltyCardSectionShowed = false;
    /// The product row whose alternatives were opened last.
    std::optional<ui::IndexPath> selectedProductIndexPath;

    /// Re-lays the header for the floating bar and has the page take its new height, animated;
    /// `completion` once the table has it (at once without a page).
    virtual void doHeaderSizeChanges(std::function<void()> completion);
    /// Removes the checkout's gift card at `index` (an index it does not have is ignored) and
    /// refreshes the header.
    virtual void removeGiftCard(long index);
    /// Opens the gift-card entry row when closed (closing the loyalty one first) and closes it
    /// when open; with `forceHide` and the row closed it only moves the focus.
    virtual void showHideGiftCardView(bool forceHide, std::function<void()> completion);
    virtual void showHideLoyaltyCardView(bool forceHide, std::function<void()> completion);
    /// The entry row's number field takes the focus while the row is open, loses it otherwise.
    virtual void giftCardBecomeFirstResponder();
    virtual void loyaltyCardBecomeFirstResponder();

    /// Empties the checkout store and lets the checkout go.
    virtual void reset();

    // --- Alternatives of a product row ---------------------------------------------------------
    /// A product row's tap: the alternatives screen slides in from the row when the product
    /// has alternatives; otherwise the row shakes.
    virtual void tapProductCell(const ui::IndexPath& indexPath);
    /// The alternatives screen from the "Purchase" storyboard; none when it is not registered.
    virtual std::shared_ptr<PurchaseAltProductsViewController> altProductsViewController();
    /// Half a second later the chosen alternative takes the old product's place, at `quantity`.
    virtual void changeProduct(const Product& toProduct, const DefaultCheckoutProduct& oldProduct, std::int64_t quantity);
    /// Half a second later the line takes the quantity and the prices are asked again.
    virtual void changeQuantityOfProduct(const std::string& productId, std::int64_t quantity);
    /// The ordered count of the one listed product with that id; 0 when none or several match.
    virtual std::int64_t quantityOfProduct(const std::string& productId) const;
    /// Half a second later the row opened last shows its product's changed comment.
    virtual void changeComment();
    /// Opens the delete action of the product's row on the checkout page.
    virtual void enterDeleteMode(const std::string& productId);
};

}  // namespace kartova
