#pragma once

#include "kartova/basket/BasketPendingShareView.hpp"
#include "kartova/basket/RAReorderableLayout.hpp"
#include "kartova/carts/Cart.hpp"
#include "kartova/elements/reusable/ReusebleCell.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/text/TextField.hpp"
#include "ui/views/FlowLayout.hpp"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kartova {

class BasketItemCollectionCell;
class BasketViewDelegate;
class CartCalculatorEngineProtocol;
class Product;

/// One page of the carts carousel: the cart's editable name, a grid of its products (five to a
/// line), an empty-basket picture while it holds none and an "Add-New" placeholder while it has
/// no valid cart. A tap closes the cart picker; a horizontal swipe over a tile takes that whole
/// product out. A cart shared with the shopper and not yet accepted ("pending") takes neither
/// taps nor swipes: nothing on it is the shopper's to change yet.
class BasketCartCell : public ReusebleCell,
                       public ui::CollectionViewDataSource,
                       public ui::CollectionViewDelegateFlowLayout,
                       public ui::TextFieldDelegate,
                       public PendingShareButtonsDelegate,
                       public RAReorderableLayoutDelegate {
public:
    static constexpr ui::Float cornerRadius = 40.0;
    static constexpr ui::Float collectionInnerPadding = 10.0;
    static constexpr const char* kTileIdentifier = "cell";

    BasketCartCell();
    ~BasketCartCell() override;
    const char* typeName() const override { return "BasketCartCell"; }

    std::shared_ptr<ui::CollectionView> collectionView;
    std::shared_ptr<ui::View> emptyBasketView;
    std::shared_ptr<ui::Label> emptyBasketLabel;
    std::shared_ptr<ui::StackView> emptyBasketStackView;
    std::shared_ptr<ui::CollectionViewFlowLayout> flowLayout;
    bool needHide = true;
    bool isPreview = false;
    std::shared_ptr<ui::TextField> cartNameLabel;
    /// The light box drawn behind the name, kept clear of the card's rounded corners.
    std::shared_ptr<ui::View> cartNameBox;
    std::shared_ptr<ui::Label> cartStatusLabel;
    ui::Float itemSize = 0;
    ui::EdgeInsets insertsEdge{8, 8, 16, 8};
    ui::Size itemCGSize{0, 0};
    bool needUpdate = true;
    /// The price engine of the cart shown; replaced when another cart is bound.
    std::shared_ptr<CartCalculatorEngineProtocol> cartCalulator;
    std::shared_ptr<ui::TapGestureRecognizer> tapGesure;
    std::shared_ptr<ui::PanGestureRecognizer> swipeGesture;
    std::shared_ptr<ui::ImageView> placeHolderImage;
    /// The invitation over a cart shared with the shopper and not accepted yet.
    std::shared_ptr<BasketPendingShareView> pendingShareView;
    /// The shelf screen; not owned.
    BasketViewDelegate* delegate = nullptr;
    ui::Float topSpacer = 40;
    long itemsCount = 0;

    const std::optional<Cart>& basket() const { return basket_; }
    /// Binds the page to a cart: another cart (or none valid before) gets a new price engine and
    /// a grid reload; the same cart keeps both.
    void setBasket(const Cart& cart);
    /// The cart's lines not marked deleted, by "order"; none without a valid cart.
    std::vector<CartProduct> products() const;
    /// A valid cart whose "permissionId" is "pending".
    bool isPending() const;

    // --- Builders -----------------------------------------------------------------------------
    void initCollectionView();
    void initEmptyBasketView();
    void initCartNameLabel();
    void initCartStatusLabel();
    void initTapGesure();
    void initSwipeGesure();
    void initPendingShareView();
    /// Shows the invitation with the inviter's name.
    void setPendingShareState();
    void applyAttribute(const ReusebleCellAttribute& attribute) override;
    void reloadData() override;
    void showHideEmptyBasket(bool show);

    // --- Gestures -----------------------------------------------------------------------------
    void didTap();
    /// A horizontal swipe at `location` (in the page) of `offset` points: +1 right, -1 left.
    void didSwipe(const ui::Point& location, int direction);

    // --- Data and grid ------------------------------------------------------------------------
    void loadDataFromDB(bool acceptInvite);
    void reloadItem(long atIndex);
    void scrollToProduct(const std::string& prdID, bool animated);
    void scrollToEmtpyLine(bool animated);
    void scrollToBottom(bool animated);
    void setPreview(bool isOpen);
    ui::IndexPath getProductIndexPath(const std::optional<CartProduct>& cartProduct) const;
    void removeProduct(const std::string& productID, bool needRemove);
    std::pair<std::optional<Product>, bool> checkIFAvailable(const std::string& prdID) const;
    void cellTappingAnimation(BasketItemCollectionCell& cell);

    // --- Collection view ----------------------------------------------------------------------
    long numberOfItemsInSection(ui::CollectionView& collectionView, long section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAt(ui::CollectionView& collectionView,
                                                          const ui::IndexPath& indexPath) override;
    void didSelectItemAt(ui::CollectionView& collectionView, const ui::IndexPath& indexPath) override;
    std::optional<ui::Size> sizeForItemAt(ui::CollectionView&, ui::CollectionViewLayout&, const ui::IndexPath&) override {
        return itemCGSize;
    }
    std::optional<ui::EdgeInsets> insetForSectionAt(ui::CollectionView&, ui::CollectionViewLayout&, long) override {
        return insertsEdge;
    }
    std::optional<ui::Float> minimumLineSpacingForSectionAt(ui::CollectionView&, ui::CollectionViewLayout&,
                                                            long) override {
        return 8;
    }
    std::optional<ui::Float> minimumInteritemSpacingForSectionAt(ui::CollectionView&, ui::CollectionViewLayout&,
                                                                 long) override {
        return 8;
    }

    // --- Dragging a tile out of the grid ------------------------------------------------------
    /// No drag while the cart picker is open.
    bool allowMoveAt(ui::CollectionView& collectionView, const ui::IndexPath& at) override;
    void willBeginDraggingItemAt(ui::CollectionView& collectionView, RAReorderableLayout& layout,
                                 const ui::IndexPath& at) override;
    /// A tile thrown out of the grid takes its whole product out of the basket.
    void didRemoveItemAtIndex(ui::CollectionView& collectionView, RAReorderableLayout& layout,
                              const ui::IndexPath& at) override;

    // --- Invitation ---------------------------------------------------------------------------
    /// Accepts on the server; once it agrees the cart becomes active and the banner fades out.
    void acceptInvite(LoadingButton& button) override;
    /// The carousel removes the focused cart: the server takes the shopper out of it.
    void declineInvite(LoadingButton& button) override;

    // --- Name field ---------------------------------------------------------------------------
    bool textFieldShouldReturn(ui::TextField& field) override;

private:
    /// Places the name's box under the name field, its ends clear of the card's corners.
    void placeCartNameBox();
    ui::Rect pageFrame() const { return containerViewFrame; }
    void initEmptyBasketContent(const ui::Rect& rect);
    void swipeEnded(ui::PanGestureRecognizer& pan);

    std::optional<Cart> basket_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kartova
