#pragma once

#include "kartova/basket/DefaultBuyButtonView.hpp"
#include "kartova/carts/Cart.hpp"
#include "kartova/elements/reusable/ScalledView.hpp"
#include "objectdb/Notifications.hpp"
#include "objectdb/Results.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kartova {

class BasketCartCell;
class BasketEngineViewDelegate;
class BasketView;

/// The carts carousel of the basket panel: one page per cart on the scaled carousel, the cart
/// picker (all carts as a row of smaller pages) and the buy button at its foot. Closing the
/// picker makes the focused cart the active one. Main thread only.
class BasketEngineView : public ui::View, public ScalledCollectionViewDelegate, public BuyButtonViewDelegate {
public:
    static constexpr const char* kBasketCellIdent = "BasketCartCell";
    /// The share of the screen's height the buy button takes.
    static constexpr double kBuyButtonHeightShare = 0.078;

    /// Whether the carousel loads its baskets as it is made, or when asked (loadBaskets, then
    /// loadPages, each in a turn of its own).
    enum class BasketsLoad { now, later };

    explicit BasketEngineView(const ui::Rect& frame, BasketsLoad load = BasketsLoad::now);
    ~BasketEngineView() override;
    const char* typeName() const override { return "BasketEngineView"; }

    std::shared_ptr<ScalledView> scalledCollection;
    std::vector<Cart> listOfCarts;
    std::optional<db::Results<Cart>> cartsResults;
    bool isCartPickerOpen = false;
    std::shared_ptr<DefaultBuyButtonView> buyButtonView;
    db::NotificationToken cartsToken;
    /// The owning panel; not owned.
    BasketView* rootView = nullptr;
    bool insertWithScroll = false;
    bool scrollAfterAdding = true;
    int previousIndex = 0;
    /// The shelf screen; not owned.
    BasketEngineViewDelegate* delegate = nullptr;

    void layoutSubviews() override;
    void setupCollectionView();
    /// The carts' first load into the carousel, and its buy button.
    void loadBaskets();
    /// The pages' data, then the carts' changes followed.
    void loadPages();
    void loadData();
    void updateData(bool setMega, bool withScroll);
    std::shared_ptr<BasketCartCell> getFocusedCell() const;
    void updateFocusedCellDelegate();

    // --- Button rules ------------------------------------------------------------------------
    bool shouldDisableAddButton() override;
    bool shouldDisableDeleteButton() override;
    void checkButtons();

    // --- Picker ------------------------------------------------------------------------------
    void openCartPicker(bool animated);
    void closeCartPicker(bool needUpdate, bool animated, bool ignoreScroll);

    // --- Buy button ----------------------------------------------------------------------------
    void initBuyButtonView();
    void showHideBuyButtonView(bool isShow);
    void startStopBuyButtonAnimation(bool isStart);
    void buyProducts();
    void buyButtonDidTouch() override { buyProducts(); }

    // --- Carts (loading, creation, removal) ----------------------------------------------------
    void loadUserBaskets(bool withReload, bool createIfNeeded, bool animated, bool withScroll,
                         std::function<void(bool)> completion);
    void addEmptyCartIfNeeded(bool animated);
    void addNewCart(bool animated);
    void didAddBasket();
    void didRemoveBasket(const Cart& basket);
    void removeBasket(bool animated, const std::optional<Cart>& basket);
    /// Removes every cart the shopper owns and leaves every other (shared with them); only after
    /// the shopper confirmed it (a long press asks first).
    void removeAllBaskets(bool animated);
    void reloadBasket(std::int64_t withId);

    // --- Carousel ------------------------------------------------------------------------------
    int numberOfItems() override;
    std::shared_ptr<ReusebleCell> cellForItemAt(ReusebleScrollView& scaleView, int index) override;
    void scaledScrollDidScrollToViewAtIndex(int index) override;
    void scaledScrollDidSelectViewAtIndex(int index) override;
    void scaledScrollDidAddViewAtIndex(int index) override;
    void scaledScrollDidRemoveViewAtIndex(int index) override;
    void didPressAddBtn(ui::Button& button) override;
    void didPressDeleteBtn(ui::View& view) override;
    /// Asks before removing the shopper's carts; see removeAllBaskets.
    void didLongPressDeleteBtn(ui::View& view) override;
    void didChange(int center) override;
    /// The contact circles follow the carousel's target while it scrolls.
    void scrollViewDidScroll(ReusebleScrollView& view) override;

    /// Height of the basket area and of the buy button, from the screen.
    static double basketDetailViewHeight();
    static double buyButtonHeight();

private:
    ui::Float bottomInset() const;
    void stopAddSpin();
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kartova
