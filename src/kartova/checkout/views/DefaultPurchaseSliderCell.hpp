#pragma once

#include "kartova/checkout/DefaultCheckoutProduct.hpp"
#include "objectdb/Notifications.hpp"
#include "objectdb/Results.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/views/CollectionView.hpp"
#include "ui/views/FlowLayout.hpp"
#include "ui/views/TableViewCell.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kartova {

class DefaultCheckoutDataModel;
class DefaultPurchaseSliderProductCell;
class LoadingButton;
class Product;

/// A suggestion tile's add button: title (not added yet) or check mark (added).
enum class DefaultPurchaseSliderCellState : std::int64_t { notAdded = 0, added = 1 };
/// The state a stored raw value stands for; anything but 1 reads as not added.
DefaultPurchaseSliderCellState sliderCellStateFromRaw(std::int64_t raw);

/// What the slider row tells the checkout when the shopper adds a suggested product.
class PurchaseSliderCellDelegate {
public:
    virtual ~PurchaseSliderCellDelegate() = default;
    virtual void didTapAddProduct(const std::string& productID, std::int64_t amountOfUnits) = 0;
    virtual void add(const DefaultCheckoutProduct& product) = 0;
};

/// What a product tile tells its slider row once its add is confirmed.
class SliderProductCellDelegate {
public:
    virtual ~SliderProductCellDelegate() = default;
    virtual void addProduct(DefaultPurchaseSliderProductCell& from) = 0;
};

/// The strip's layout: mirrored in right-to-left languages; tiles grow out of a point as they
/// arrive and shrink into one as they leave.
class SliderFlowLayout : public ui::CollectionViewFlowLayout {
public:
    bool flipsHorizontallyInOppositeLayoutDirection() const override;
    std::optional<ui::CollectionViewLayoutAttributes> initialLayoutAttributesForAppearingItem(
        const ui::IndexPath& indexPath) const override;
    std::optional<ui::CollectionViewLayoutAttributes> finalLayoutAttributesForDisappearingItem(
        const ui::IndexPath& indexPath) const override;
};

/// One suggested product: picture, name, price and an add button that confirms with a check
/// mark before the product is handed over.
class DefaultPurchaseSliderProductCell : public ui::CollectionViewCell {
public:
    static constexpr const char* reuseIdentifier = "DefaultPurchaseSliderProductCell";
    static void registerNib(ui::ScreenRegistry& registry);

    DefaultPurchaseSliderProductCell();
    const char* typeName() const override { return "DefaultPurchaseSliderProductCell"; }
    void awakeFromNib() override;
    void layoutSubviews() override;
    void prepareForReuse() override;

    std::weak_ptr<SliderProductCellDelegate> delegate;
    std::optional<std::string> productId;
    std::shared_ptr<ui::ImageView> productImageView;
    std::shared_ptr<ui::Label> productNameLabel;
    std::shared_ptr<ui::Label> productPriceLabel;
    std::shared_ptr<LoadingButton> addButton;
    std::shared_ptr<ui::View> view;

    /// "3.50€", or "€3.50" right to left; none without a price.
    static std::optional<std::string> priceText(double price, const std::string& symbol, bool rightToLeft);

    virtual void setProductData(const Product& product);
    virtual void setStateData(DefaultPurchaseSliderCellState state);
    virtual void setupProductImageView() {}
    virtual void setupAddButton();
    virtual void setupProductNameLabel();
    virtual void setupProductPriceLabel();
    virtual void didTapAddButton();

private:
    void setupCell();
    void setImage(const Product& product);
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

/// The checkout row of suggested products: a strip reaching half a screen beyond the row on
/// both sides, so the first tile starts 10 points in and the next one peeks in at the edge.
/// It follows its result set: added suggestions shrink away, new ones grow in.
class DefaultPurchaseSliderCell : public ui::TableViewCell,
                                  public ui::CollectionViewDataSource,
                                  public ui::CollectionViewDelegateFlowLayout,
                                  public SliderProductCellDelegate {
public:
    static constexpr const char* reuseIdentifier = "DefaultPurchaseSliderCell";
    static constexpr ui::Float rowHeight = 150;

    DefaultPurchaseSliderCell();
    ~DefaultPurchaseSliderCell() override;
    const char* typeName() const override { return "DefaultPurchaseSliderCell"; }
    void layoutSubviews() override;
    void prepareForReuse() override;

    std::shared_ptr<ui::CollectionView> collectionView;
    ui::Float standartInset = 10;
    ui::Float standartItemSizeRatio = 0.8;
    ui::Float standartSpacing = 19;
    std::optional<db::Results<DefaultCheckoutProduct>> products;
    std::weak_ptr<PurchaseSliderCellDelegate> delegate;

    /// Shows `list` and follows its changes with animated insertions and removals.
    void setProducts(std::optional<db::Results<DefaultCheckoutProduct>> list);

    virtual void setupCellData() {}
    virtual void setupCollectionView();
    virtual void reset() {}
    virtual void resetLayout();

    long numberOfItemsInSection(ui::CollectionView& view, long section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAt(ui::CollectionView& view, const ui::IndexPath& indexPath) override;
    std::optional<ui::EdgeInsets> insetForSectionAt(ui::CollectionView& view, ui::CollectionViewLayout& layout,
                                                    long section) override;
    std::optional<ui::Float> minimumLineSpacingForSectionAt(ui::CollectionView& view, ui::CollectionViewLayout& layout,
                                                            long section) override;
    std::optional<ui::Size> sizeForItemAt(ui::CollectionView& view, ui::CollectionViewLayout& layout,
                                          const ui::IndexPath& indexPath) override;

    void addProduct(DefaultPurchaseSliderProductCell& from) override;

private:
    void applyChange(const db::CollectionChange& change);
    db::NotificationToken token_;
    long shownCount_ = 0;
};

}  // namespace kartova
