#pragma once

#include <functional>
#include <memory>

namespace kartova {

class DefaultCheckoutDataModel;
class DefaultPurchaseTableViewHeader;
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
};

}  // namespace kartova
