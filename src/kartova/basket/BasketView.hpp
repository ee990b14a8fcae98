#pragma once

#include "kartova/basket/BasketButtonsView.hpp"
#include "kartova/basket/BasketEngineView.hpp"
#include "kartova/basket/BasketViewTopPanel.hpp"
#include "kartova/basket/DefaultBuyButtonView.hpp"
#include "kartova/carts/Cart.hpp"
#include "kartova/carts/CartsManagerProtocol.hpp"
#include "ui/core/IndexPath.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/text/TextField.hpp"
#include "ui/views/View.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace kartova::rx {
class Disposable;
}

namespace kartova {

class BasketViewDelegate;
class ShelfScreen;

/// Whether the focused basket can be bought (kept for the panel's callers; the buy button shows
/// a BuyButtonViewState).
enum class BuyButtonState { allowToPurchase, allowPartially, notAllowToPurchase };

/// The basket panel at the foot of the shelf: the one object the shelf talks to about baskets.
/// It owns the carts carousel (one page per cart, with the buy button) and the top bar with the
/// item count; everything that leaves the basket goes back through its BasketViewDelegate.
///
/// Added to a view, the panel sets itself up (carousel beside it in its parent, top bar) and,
/// on a shelf screen, wires the screen in as its delegate.
class BasketView : public ui::View,
                   public ui::TextFieldDelegate,
                   public BasketViewTopPanelDelegate,
                   public BasketButtonsViewDelegate {
public:
    // Geometry of the panel, from the screen.
    static constexpr double basketViewStrechSize = 50;
    static constexpr double basketViewHeight = 44;
    static double basketViewWidthMin();
    static double basketViewWidthMaxForStrech();
    static double basketViewWidthMax();
    static double BasketDetailViewHeight();

    BasketView();
    ~BasketView() override;
    const char* typeName() const override { return "BasketView"; }

    /// The basket panel `view` belongs to (itself or an ancestor's carousel), if any.
    static BasketView* of(const ui::View& view);

    bool isChangedNameOfCart = false;
    double previewPadding = 16;
    std::shared_ptr<BasketEngineView> basketEngineView;
    /// The shelf screen holding the panel; not owned.
    ShelfScreen* rootController = nullptr;
    BuyButtonState buyButtonState = BuyButtonState::allowToPurchase;
    std::shared_ptr<ui::View> circleContactsView;
    std::shared_ptr<BasketViewTopPanel> topPanel;
    /// The carts carousel's top against the panel's bottom; a preview over the keyboard or a
    /// full category browser pulls the carousel up over the top bar.
    std::shared_ptr<ui::LayoutConstraint> detailsToCartView;

    // --- Set-up ------------------------------------------------------------------------------
    /// Asked before the panel is added: it then sets itself up in the steps below, each in a
    /// turn of its own, as whoever added it calls them (together they take more than a frame).
    void setUpInSteps() { setsUpInSteps_ = true; }
    /// The carts carousel, without its baskets.
    void setUpCarousel();
    /// The top bar and its pictures.
    void setUpTopBar();
    /// The baskets' first load into the carousel.
    void loadBaskets();
    /// The pages' data, then the contact circles and the focused page's delegate.
    void loadBasketPages();
    void setupBasketEngineUI();
    void initTopPanel();
    void initCircleContactsView();
    /// Not owned: the delegate outlives the panel or clears itself.
    void setDelegate(BasketViewDelegate* delegate);
    /// An owned delegate (the shelf screen's adapter).
    void setDelegate(std::shared_ptr<BasketViewDelegate> delegate);
    BasketViewDelegate* delegate() const { return delegate_; }
    void didMoveToSuperview() override;

    // --- Layout ------------------------------------------------------------------------------
    void layoutSubviews() override;
    void updatePositions(double progress);
    void setCollectionViewFrameForPreview(bool previewOpen);

    // --- Reloads and contents ------------------------------------------------------------------
    void reloadData(bool closeCartPicker, bool animated);
    void realodCarts();
    void updateItems(const std::vector<std::string>& byProductsIds);
    void updateBasketLabel(const std::optional<std::vector<CartProduct>>& products);
    ui::IndexPath getProductIndexPathInBasket(const std::string& productID) const;
    /// The focused page's cart (a panel not set up yet answers with the one given to
    /// setFocusedBasket).
    std::optional<Cart> focusedBasket() const;
    void setFocusedBasket(std::optional<Cart> basket) { unsetUpBasket_ = std::move(basket); }

    // --- Basket contents, price and buy-button decision ------------------------------------------
    /// Prices the focused basket and sets the buy button from the result. While the price is
    /// computed the buy button takes no taps, so a tap never acts on the previous basket's state.
    void calculatePrice(bool checkDate, std::function<void()> completion);
    /// Puts the product into the focused cart; its row on the page, or -1 without a cart.
    int addProduct(const std::string& productID, bool animatedAdd, bool withReload, std::int64_t quantity);
    void removeProduct(const std::string& productID, bool needRemove);
    void updateCartName(const std::string& withString);
    void updateBasketFromSharedUsers(std::int64_t withID);
    /// The buy button shows that basket changes are on their way.
    void setBuyButtonInProgress(bool animated);
    bool buyButtonInProgress() const;
    /// How often a price was asked for (the shelf's sends are counted by it).
    std::int64_t priceCalculationCount() const { return priceCalculationCount_; }
    std::int64_t reloadCount() const { return reloadCount_; }

    // --- Name field ----------------------------------------------------------------------------
    void textFieldDidBeginEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field, ui::TextFieldDidEndEditingReason reason) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

    // --- Sharing -------------------------------------------------------------------------------
    ShareButtonState checkShareButtonEnabledHidden() const override;
    void updateShareButton();
    void reloadCircleViews();
    void closeBasketView() override;
    /// Makes the focused cart active, then asks the shelf for contacts access or opens sharing.
    void checkPermissionAndShowUsers() override;
    /// The stretch of the panel's current width: 0 closed, 1 fully stretched (not clamped).
    double stretchProgress() const;

    // --- Cart picker and list buttons ------------------------------------------------------------
    void showCartPicker(bool mustHide, std::optional<bool> withPanGesture, bool animated) override;
    void showHideLoadShelfButton(std::optional<bool> withPanGesture);
    void updateAddNewListOfProductsButtonStatus();
    std::int64_t getProductsCount() const;
    void addNewListOfProducts(ui::Button& button) override;
    void addNewListOfProducts();
    void loadBasketToShelf() override;

private:
    void updateBuyButtonState(double sum, bool priceBlockEnabled, DigitalTicketState digitalState);
    void setBuyButtonTouchable(bool touchable);
    void setupBasketEngineUI(BasketEngineView::BasketsLoad load);
    /// After a price worked out on the device: the server is asked again when it can be reached.
    void watchForServer();
    void serverReachable();
    bool setsUpInSteps_ = false;
    BasketViewDelegate* delegate_ = nullptr;
    std::shared_ptr<BasketViewDelegate> ownedDelegate_;
    std::optional<Cart> unsetUpBasket_;
    bool inProgressWithoutCarousel_ = false;
    std::int64_t priceCalculationCount_ = 0;
    std::int64_t reloadCount_ = 0;
    /// Bumped by every price request; a result of an older request is not acted on.
    std::int64_t priceRequest_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::shared_ptr<rx::Disposable> serverWatch_;
};

}  // namespace kartova
