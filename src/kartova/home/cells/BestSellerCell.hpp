#pragma once

#include "foundation/Json.hpp"
#include "kartova/home/cells/KovaPromoCell.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "ui/views/FlowLayout.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kartova {

/// One item of a strip without products: its data and what choosing it does.
struct BestSellerDatalessItem {
    Json data;
    std::function<void()> action;
};

/// The holder of a best-seller strip's data; variants convert between their JSON and items.
class BestSellersDataManager {
public:
    virtual ~BestSellersDataManager() = default;
    virtual std::vector<BestSellerDatalessItem> parseDataFrom(const std::vector<Json>& /*data*/) { return {}; }
    virtual std::vector<Json> parseDataForVC(const std::vector<BestSellerDatalessItem>& /*items*/) { return {}; }
};

class BestSellerCellDelegate {
public:
    virtual ~BestSellerCellDelegate() = default;
};

/// One item of the strip; a variant's cell shows and acts on it.
class KovaBestSellerInnerCell : public KovaPromoCell {
public:
    const char* typeName() const override { return "KovaBestSellerInnerCell"; }
    BestSellerCellDelegate* bestSellerCellDelegate = nullptr;
    virtual void setupUI() {}
    virtual void setupCell(const Product& /*product*/) {}
    virtual void setupCell(const BestSellerDatalessItem& /*item*/) {}
    virtual void performDidSelectAction() {}
    virtual void setAccessibilityBy(long /*index*/) {}
};

/// A horizontal strip of products (or of data items) that snaps one item to the centre after a
/// drag; taps and drags are reported as banner clicks and swipes with the strip's type. A
/// building block for retailer variants, which fill it.
class BestSellerCell : public KovaPromoCell,
                       public BestSellerCellDelegate,
                       public ui::CollectionViewDataSource,
                       public ui::CollectionViewDelegateFlowLayout {
public:
    static constexpr const char* kInnerCellIdentifier = "BestSellerCell";
    /// A release faster than this (points per millisecond) is a fling.
    static constexpr double kFlingVelocity = 0.45;

    BestSellerCell();
    const char* typeName() const override { return "BestSellerCell"; }
    void layoutSubviews() override;

    std::shared_ptr<ui::CollectionView> collectionView;
    std::vector<Product> bestPromosProducts;
    std::vector<BestSellerDatalessItem> bestSellerDataLess;
    double spanCount = 1;
    double itemHeight = 0;
    bool dataIsFetched = false;
    bool dataless = false;
    std::shared_ptr<BestSellersDataManager> bestSellersDataManager;
    std::string bannerType;
    long infiniteCount = 100000;
    bool isInfiniteScroll = false;
    double minimumLineSpacing = 20;

    virtual void setDataForDatalessState(const std::optional<std::vector<Json>>& /*data*/) {}
    long itemCount() const;
    /// The offset at which item n of width `itemWidth` lies centred in the strip, for a release
    /// aimed at `target` with horizontal `velocity`.
    double calculateOffset(double itemWidth, ui::Point target, double velocity);

    long numberOfItemsInSection(ui::CollectionView& collectionView, long section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAt(ui::CollectionView& collectionView,
                                                          const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> minimumLineSpacingForSectionAt(ui::CollectionView& cv, ui::CollectionViewLayout& layout,
                                                            long section) override;
    std::optional<ui::Size> sizeForItemAt(ui::CollectionView& cv, ui::CollectionViewLayout& layout,
                                          const ui::IndexPath& indexPath) override;
    void didSelectItemAt(ui::CollectionView& collectionView, const ui::IndexPath& indexPath) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void scrollViewWillEndDragging(ui::ScrollView& scrollView, ui::Point velocity, ui::Point& targetOffset) override;

private:
    long realIndex(long item) const;
};

}  // namespace kartova
