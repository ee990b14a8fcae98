#pragma once

#include "kartova/productinfo/ProductInfoPriceCells.hpp"
#include "kartova/productinfo/ProductInfoTypes.hpp"

#include "ui/views/FlowLayout.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

/// The drawer's range strip: a horizontal row of product tiles. A tap reports the tile's index
/// and the list it belongs to.
class AlternativeProductsCell : public BorderedCollectionViewCell,
                                public ui::CollectionViewDataSource,
                                public ui::CollectionViewDelegateFlowLayout {
public:
    static constexpr const char* kIdentifier = "ProductInfoAlternativeProductsCell";
    static constexpr const char* kTileIdentifier = "ProductViewCell";

    /// Builds the strip. Its geometry follows the cell's size at each layout: tiles as wide as
    /// the cell is high and 28 points lower.
    AlternativeProductsCell();
    explicit AlternativeProductsCell(const ui::Rect& frame);
    void layoutSubviews() override;
    const char* typeName() const override { return "AlternativeProductsCell"; }

    /// Shows a live result; ignored without a strip.
    void setProducts(const db::Results<Product>& products, std::shared_ptr<ProductInfoRangeProductsCellDelegate> delegate);
    /// Shows products by id and forgets an earlier result; ignored without a strip.
    void setProducts(const std::vector<std::string>& productIds,
                     std::shared_ptr<ProductInfoRangeProductsCellDelegate> delegate);

    std::shared_ptr<ui::CollectionView> collectionView;
    /// Held weakly: the drawer owns the list that owns this cell.
    std::weak_ptr<ProductInfoRangeProductsCellDelegate> delegate;
    std::optional<db::Results<Product>> prds;
    std::vector<std::string> productIds;
    ui::Size itemSize;

    long numberOfItemsInSection(ui::CollectionView& collectionView, long section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAt(ui::CollectionView& collectionView,
                                                          const ui::IndexPath& indexPath) override;
    std::optional<ui::EdgeInsets> insetForSectionAt(ui::CollectionView& collectionView, ui::CollectionViewLayout& layout,
                                                    long section) override;
    void didSelectItemAt(ui::CollectionView& collectionView, const ui::IndexPath& indexPath) override;
    void scrollViewWillEndDragging(ui::ScrollView& scrollView, ui::Point velocity, ui::Point& targetOffset) override;

private:
    void initCollectionView(const ui::Rect& frame);
    void applyStripGeometry(const ui::Rect& frame);
    long itemCount() const;
};

}  // namespace kartova
