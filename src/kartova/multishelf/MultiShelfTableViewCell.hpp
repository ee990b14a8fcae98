#pragma once

#include "kartova/carts/Cart.hpp"
#include "kartova/common/Constants.hpp"

#include "ui/core/UiForward.hpp"
#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/views/CollectionView.hpp"
#include "ui/views/FlowLayout.hpp"
#include "ui/views/TableViewCell.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

class BlockTap;
class EmptyLoadingView;

/// What a row tells the multi-shelf screen.
class MultishelfTableViewCellDelegate {
public:
    virtual ~MultishelfTableViewCellDelegate() = default;
    /// The row's strip started moving to a tapped tile, or its name was tapped.
    virtual void autoscrollingInCollectionViewDidStarted(const std::string& catId) = 0;
    /// The row is about to move by itself: the screen stops taking touches until it has left.
    virtual void rowWillMoveByItself() {}
};

/// One row of the stacked shelves: the category's name above a horizontal strip of square product
/// tiles, "-999" placeholders at both ends. The strip snaps so that one product sits in the middle
/// of three tiles, keeps the row's left, centre and right products in the row model, reports its
/// scrolls to analytics and hands taps on a tile or the name to the screen.
class MultiShelfTableViewCell : public ui::TableViewCell,
                                public ui::CollectionViewDataSource,
                                public ui::CollectionViewDelegate,
                                public ui::GestureRecognizerDelegate {
public:
    static constexpr const char* kProductCellIden = "prdCell";
    static constexpr double kTileSpacing = 4.0;
    static constexpr double kTitleHeight = 28.0;

    MultiShelfTableViewCell();
    const char* typeName() const override { return "MultiShelfTableViewCell"; }

    bool isIgnoreReloadOnSet = false;
    const std::vector<std::string>& prds() const { return prds_; }
    /// Reloads the strip and restores its position unless isIgnoreReloadOnSet.
    void setPrds(std::vector<std::string> ids);
    std::string categoryID;
    std::int64_t indexPathRow = 0;
    std::optional<Cart> currentBasket;
    std::optional<ui::IndexPath> selectedIndexPath;
    std::weak_ptr<MultishelfTableViewCellDelegate> delegate;
    std::optional<ui::Point> lastPosition;
    std::int64_t focusedIndex = 2;
    std::shared_ptr<ui::Label> categyNameLabel;
    std::shared_ptr<ui::CollectionView> collectionView;

    /// The side of a square tile: three tiles and two gaps across the screen.
    static double tileSide();

    void initCategoryNameLabel(const std::string& name);
    /// Covers the strip with a spinner while the row's products are being read.
    void setLoading(bool loading);
    bool isLoading() const { return loadingView_ != nullptr; }
    /// Puts the row's stored centre product in the middle (else item 1 at the leading edge).
    void scrollToTarget();
    /// Stores the products now left of, at and right of the strip's middle for the category.
    void setFocusedProducts();
    void setIdentifiers();
    void removeIdentifiers();
    void forseStop(bool animated);

    void layoutSubviews() override;

    long numberOfItemsInSection(ui::CollectionView& cv, long section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAt(ui::CollectionView& cv, const ui::IndexPath& indexPath) override;
    void didSelectItemAt(ui::CollectionView& cv, const ui::IndexPath& indexPath) override;
    void scrollViewWillEndDragging(ui::ScrollView& scrollView, ui::Point velocity, ui::Point& targetOffset) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) override;
    /// The strip takes only drags that go more across than up or down; the others move the table.
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) override;

private:
    void nameTapped();
    std::optional<long> itemAtMiddle(const ui::Point& offset);

    std::vector<std::string> prds_;
    std::shared_ptr<ui::CollectionViewFlowLayout> layout_;
    std::shared_ptr<BlockTap> nameTap_;
    std::shared_ptr<EmptyLoadingView> loadingView_;
};

}  // namespace kartova
