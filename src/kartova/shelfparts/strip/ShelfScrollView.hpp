#pragma once

#include "kartova/analytics/CartEvent.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/views/ScrollView.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kartova {

class Product;
class ProductView;
class ShelfProvider;
class ShelfScrollView;
class ShelfViewControllerDataManager;

/// Direction of a content swap of the shelf strip.
enum class ShelfScrollVector : int { fromLeftToRight = 0, fromRightToLeft = 1 };
/// None for any raw value but 0 and 1.
std::optional<ShelfScrollVector> shelfScrollVectorFromRawValue(int rawValue);

/// Where a product is inserted relative to the centre tile.
enum class ShelfInsertPosition { left, right };

/// Scroll, selection and button reports of the strip. Every member is optional: the defaults
/// are what the strip does when its delegate does not answer the question.
class ShelfScrollDelegate {
public:
    virtual ~ShelfScrollDelegate() = default;
    virtual void shelfWillBeginScroll(ShelfScrollView& /*shelf*/, int /*atIndex*/, bool /*tapped*/) {}
    virtual void shelfWillEndScroll(ShelfScrollView& /*shelf*/) {}
    virtual void shelfDidBeginScroll(ShelfScrollView& /*shelf*/) {}
    virtual void shelfDidScroll(ShelfScrollView& /*shelf*/) {}
    virtual void shelfDidEndScroll(ShelfScrollView& /*shelf*/) {}
    virtual void shelfDidSelectProduct(const Product& /*product*/, ShelfScrollView& /*shelf*/) {}
    virtual void shelfDidChangeProductByTap(const Product& /*product*/, ShelfScrollView& /*shelf*/,
                                            bool /*scrolledToRight*/) {}
    virtual void shelfWillChangeProductByTap(ShelfScrollView& /*shelf*/) {}
    virtual void didTapToAddButton() {}
    virtual void didTapToRemoveButton() {}
    virtual void shelfUnlockDrag() {}
    /// Whether the product may be dragged to the basket; a delegate that does not answer refuses.
    virtual bool shelfCanDragItem(const Product& /*product*/) { return false; }
    /// A delegate that does not answer lets the recognisers run together.
    virtual bool gestureRecognizer(ui::GestureRecognizer& /*recognizer*/,
                                   ui::GestureRecognizer& /*shouldRecognizeSimultaneouslyWith*/) {
        return true;
    }
    virtual void shouldResetFilters() {}
    virtual void resetCategoriesTool() {}
    virtual void longPressed(ProductView& /*on*/) {}
};

/// Receiver of the strip's position: progress = offset / content width, ratio = visible width /
/// content width.
class ShelfIndicatorDelegate {
public:
    virtual ~ShelfIndicatorDelegate() = default;
    virtual void update(ui::Float /*progress*/, ui::Float /*contentSizeRatio*/, bool /*isDragging*/) {}
};

/// Drag-to-basket reports; every member optional.
class ShelfScrollViewDragAndDropDelegate {
public:
    virtual ~ShelfScrollViewDragAndDropDelegate() = default;
    using DragCopy = std::shared_ptr<ui::View>;
    virtual void didBeginMoveItemWithIndex(int /*index*/, const DragCopy& /*draggetView*/) {}
    virtual void didMoveItemWithIndex(int /*index*/, const DragCopy& /*draggetView*/, double /*withProgress*/) {}
    /// `fromButton`: the drag was played by the plus button (any gesture but a hand drag). From
    /// here on the receiver owns the copy's place on screen (it stays in `draggedViews()`).
    virtual void didEndMoveItemWithIndex(int /*index*/, const DragCopy& /*draggetView*/, bool /*fromButton*/) {}
    virtual void didCancellMoveItemIndex(int /*index*/, const DragCopy& /*draggetView*/) {}
};

/// The magnifying horizontal strip of product tiles: one tile per product of the shelf data in
/// one row, the tile in the middle drawn largest, the strip always settling with one tile in
/// the middle. Its own scroll-view delegate and the delegate of its drag recogniser. Hosts add
/// `tapGesture`, `dragPanGesture`, `longPressGesture` and the strip's own pan recogniser to a
/// view of their own lying over the strip. Delegates are not owned: the host that sets them
/// outlives the strip or clears them. Main thread only.
class ShelfScrollView : public ui::ScrollView, private ui::ScrollViewDelegate, private ui::GestureRecognizerDelegate {
public:
    /// Drag-copy drop distance in points; the keyboard state of the text search lowers it.
    static ui::Float minAriaModifire;
    static constexpr ui::Float kDefaultMinAriaModifire = 100;
    static constexpr ui::Float kKeyboardMinAriaModifire = 25;
    /// A release moving down toward the basket at least this fast (pt/s) drops the copy as soon
    /// as its top is at or below where it started.
    static constexpr ui::Float kFlingDropVelocity = 500;
    /// Added to the base magnification of a tile zoomed by a long press.
    static constexpr ui::Float kViewMagnitificationModificator = 0.5;
    /// Parent-view subview the drag copies are inserted above.
    static constexpr long kDragCopyAnchorTag = 802;
    static constexpr int kNoIndex = -999;

    ShelfScrollView();
    explicit ShelfScrollView(const ui::Rect& frame);
    ~ShelfScrollView() override;

    const char* typeName() const override { return "ShelfScrollView"; }

    // --- Public state --------------------------------------------------------------------
    ui::Float padding = 0;
    /// Set by a tap on a side tile for the scroll it starts.
    bool scrollByTap = false;
    int draggedIndex = kNoIndex;
    ShelfScrollDelegate* shelfDelegate = nullptr;
    ShelfIndicatorDelegate* shelfIndicatorDelegate = nullptr;
    ShelfScrollViewDragAndDropDelegate* dragAndDropDelegate = nullptr;
    ui::Float kMaxMagnification = 1.0;
    /// Tiles visible; set by the host from its customization layer, not read by the strip.
    ui::Float visibleItems = 2.5;
    ui::Float shelfMinimumTransform = 0.75;
    bool canDragItem = true;
    bool canEditItem = true;
    bool ignorePlusMinus = false;
    bool removeEnabled = false;
    /// A full reload is due at the host's next content refresh.
    bool needReload = false;
    int centerProductIndex = 0;
    /// Source of the products; not owned (the host's data manager outlives the strip).
    ShelfViewControllerDataManager* shelfData = nullptr;
    Utilities::CancelCallback didendDelay;

    const std::shared_ptr<ui::TapGestureRecognizer>& tapGesture() const { return tapGesture_; }
    const std::shared_ptr<ui::PanGestureRecognizer>& dragPanGesture() const { return dragPanGesture_; }
    const std::shared_ptr<ui::LongPressGestureRecognizer>& longPressGesture() const { return longPressGesture_; }
    bool isDrag() const { return isDrag_; }
    bool isDraggingHorisontally() const { return isDraggingHorisontally_; }
    bool isScroll() const { return isScroll_; }
    const ui::Size& viewSize() const { return viewSize_; }
    ui::Float kObjectXDistance() const { return kObjectXDistance_; }
    ui::Point initialContentOffset() const { return initialContentOffset_; }
    int featureCenter() const { return featureCenter_; }
    /// Drag copies made since the last clean-up, oldest first.
    const std::vector<std::shared_ptr<ui::View>>& draggedViews() const { return draggedViews_; }
    const std::shared_ptr<ui::View>& movedView() const { return movedView_; }
    /// Live tiles, in no particular order.
    std::vector<std::shared_ptr<ProductView>> visibleProductViews() const { return visibleViews_; }

    // --- Set-up, sizing and layout -------------------------------------------------------
    void setup(ShelfViewControllerDataManager& with);
    void calculateItemSize();
    void layoutSubviews() override;
    void updateLayouts(bool needReload);
    ui::Size contentSizeForStripScrollView() const;
    /// Unmagnified frame of tile `index` (also for -1 and the count: the places past the ends).
    ui::Rect baseFrame(int index) const;
    /// Product count of the shelf data (0 without data).
    int productCount() const;

    // --- Reloading and tiles -------------------------------------------------------------
    void reloadData(bool changeCenter);
    void reloadDataInVisibleViews();
    /// The live tile of that index, or a fresh blank tile of `viewSize` that is not on screen.
    std::shared_ptr<ProductView> viewFor(int index) const;
    struct VisibleIndexes {
        int firstVisibleImageIndex = 0;
        int firstNeededImageIndex = 0;
        int lastVisibleImageIndex = 0;
        int lastNeededImageIndex = 0;
    };
    VisibleIndexes getVisibleIndexes() const;
    void configureViews(bool changeCenter);
    std::shared_ptr<ProductView> dequeueRecycledView(int forIndex);
    void configureView(ProductView& view);
    void configureImage(ProductView& view, int forIndex, bool update);
    void setAccessibilityIdentifiersForProductViews();

    // --- Promotion badge of the centre tile ----------------------------------------------
    /// The centre product (none when it was deleted); its tile shows the badge when the
    /// product carries inventory promotions.
    std::optional<Product> showPromoContainer();
    void hidePromoContainer();

    // --- Magnification and scrolling -----------------------------------------------------
    std::pair<ui::Rect, ui::Float> getMaginificationForFrame(const ui::Rect& frame, bool mustBeBigger,
                                                             std::optional<ui::Float> withCustomMagnitification) const;
    void makeCenterViewBigger();
    void returnCenterViewToNormal();
    int getCenterIndex(const ui::Point& byPoint) const;
    void scrollToIndex(int index, bool animated, bool custom, double customDuration);
    void interpolateScrollToIndex(int index, double customDuration);
    std::string futureProductId() const;
    void updateRemoveButton();

    // --- Content swaps and insertion -----------------------------------------------------
    void makeTransitionToProductsWithScrollIndex(std::shared_ptr<ShelfProvider> shelfProvider, int startItemIndex,
                                                 ShelfScrollVector withVector, bool animated, bool addToBackStack);
    /// Scrolls to the product's tile; true when it was not the centre tile. A product that is
    /// not on the shelf is ignored (false).
    bool scrollToProduct(const Product& product, bool animated);
    /// Inserts a product beside the centre tile; the insertion index, answered before the
    /// make-room animation ends.
    int insertProduct(const std::string& productID, ShelfInsertPosition atPosition);

    // --- Taps and long press -------------------------------------------------------------
    void handleTap(ui::GestureRecognizer& gesture);
    void longPressHandler(ui::GestureRecognizer& gesture);

    // --- Drag to basket ------------------------------------------------------------------
    void dragHandler(ui::GestureRecognizer& gesture);
    void didBeginDraging();
    /// A finger location of exactly (0, 0) is the plus button's played drag.
    void didDragView(const ui::Point& translatedPoint, const ui::Point& fingerLocation, const ui::Point& velocity);
    /// The gesture is `drag` for a finger release; none counts as a button.
    void didEndDragView(std::optional<CartEvent::Gesture> gesture);
    void cancelDrag();
    void clearAllDraggetViews();

    // --- Platform scroll-view delegate (the strip is its own) ------------------------------
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void scrollViewWillBeginDecelerating(ui::ScrollView& scrollView) override;
    void scrollViewWillEndDragging(ui::ScrollView& scrollView, ui::Point velocity, ui::Point& targetOffset) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) override;

    // --- Gesture delegate (drag pan and the strip's own pan) -------------------------------
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) override;
    bool shouldRecognizeSimultaneously(ui::GestureRecognizer& recognizer, ui::GestureRecognizer& other) override;

private:
    void initFields();
    std::shared_ptr<ProductView> visibleView(int index) const;
    std::shared_ptr<ProductView> blankTile() const;
    std::optional<Product> productAt(int index) const;
    /// Takes in the catalogue commits the shelf's list has not followed yet and lays the strip out
    /// again on them, keeping the centred product in the centre; false when there were none.
    bool followCatalogueCommits();
    void stopDeceleration();
    void layOutNow(bool changeCenter);
    void zoomInAnimationForProduct(ShelfInsertPosition atPosition);
    void toggle(ui::GestureRecognizer& recognizer);
    void animateScrollLayout();
    /// Binds the tiles a content swap's layouts kept from the old list to the new one; the tiles
    /// those layouts added are bound already.
    void bindTilesKeptBySwap();

    bool scrollingEnabled_ = true;
    ui::Point initialContentOffset_{130, 0};
    std::vector<std::shared_ptr<ProductView>> visibleViews_;
    std::vector<std::shared_ptr<ProductView>> recycledViews_;
    ui::Float deviceWidth_ = 0;
    ui::Float previousHeight_ = 0;
    int featureCenter_ = 0;
    ui::Size viewSize_;
    std::vector<std::shared_ptr<ui::View>> draggedViews_;
    std::shared_ptr<ui::View> movedView_;
    std::shared_ptr<ProductView> currentView_;
    ui::Float minY_ = 0;
    bool moveItem_ = false;
    ui::Float yLocation_ = 0;
    ui::Float kObjectXDistance_ = 0;
    ui::Float centerPositionY_ = 0;
    bool isDrag_ = false;
    bool isDraggingHorisontally_ = false;
    bool isScroll_ = false;
    std::shared_ptr<ui::TapGestureRecognizer> tapGesture_;
    std::shared_ptr<ui::PanGestureRecognizer> dragPanGesture_;
    std::shared_ptr<ui::LongPressGestureRecognizer> longPressGesture_;
    /// The last tile zoomed by a long press.
    std::weak_ptr<ProductView> zommedView_;
    /// Counts drags, so a finished cancel's late completion leaves a newer drag alone.
    std::uint64_t dragGeneration_ = 0;
    bool toggling_ = false;
    /// While a content swap lays the strip out: the tiles its layouts bound to the new list.
    std::optional<std::vector<std::shared_ptr<ProductView>>> swapBoundTiles_;
    /// Survives the strip for delayed steps and animation completions.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kartova
