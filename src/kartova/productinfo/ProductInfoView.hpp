#pragma once

#include "kartova/productinfo/KovaProductInfoView.hpp"
#include "kartova/productinfo/ProductMetaData.hpp"
#include "kartova/storage/catalog/Promotion.hpp"
#include "kartova/util/Utilities.hpp"

#include "ui/core/AttributedString.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

/// The product info drawer: one collection view of 13 fixed sections (placed by the order)
/// followed by one section per attribute group of the product. Loads a product when the shelf
/// asks (a newer request cancels a pending one), fades its list out and in, scrolls to the
/// section or attribute asked for, and carries the actions cell's favourite and add taps to
/// the shelf. Main thread.
class ProductInfoView : public KovaProductInfoView,
                        public ui::CollectionViewDataSource,
                        public ActionsCellDelegate,
                        public ProductInfoCellDelegate {
public:
    static constexpr int kFirstAttributeSection = ProductInfoOrder::kFixedSectionCount;
    static constexpr const char* kPriceSingleCellIdeintifier = "PriceSingleCell";
    static constexpr const char* kDescriptionCellIdentifier = "DescriptionCell";
    static constexpr const char* kPropertiesCellIdentifier = "PropertiesCell";
    static constexpr const char* kLongCellIdentifier = "LongTextCell";
    static constexpr const char* kProductInfoHeaderIdentifier = "ProductInfoHeaderView";
    /// Stands in for a retailer cell whose nib this build does not have.
    static constexpr const char* kMissingRetailerCellIdentifier = "ProductInfoMissingRetailerCell";

    ProductInfoView();
    explicit ProductInfoView(const ui::Rect& frame);
    ~ProductInfoView() override;
    const char* typeName() const override { return "ProductInfoView"; }
    void layoutSubviews() override;

    // ---- State -------------------------------------------------------------------------------
    std::string productId = "-999";
    std::vector<OrderedProductMetadata> attributes;
    std::vector<Promotion> promotions;
    std::optional<db::Results<Product>> rangeProducts;
    std::vector<std::string> alternativeProductsIds;
    /// The comment cell last built, kept to close its keyboard.
    std::weak_ptr<ui::View> commentCell;
    Utilities::CancelCallback showDelay;

    // ---- The shelf's calls ---------------------------------------------------------------------
    void setupOrder() override;
    void show(const Product& product, double delay, std::optional<ProductInfoSections> section,
              const std::optional<std::string>& attributeAliasName, bool medical) override;
    void willHide() override;
    /// Loads the product's promotions, attribute groups and range, then reloads and reveals.
    virtual void setProductId(const std::string& productID, std::optional<ProductInfoSections> section,
                              const std::optional<std::string>& attributeAliasName);
    /// Posts "closeProductInfo".
    void closeProductInfo();

    // ---- Scrolling ---------------------------------------------------------------------------
    void setContentOffsetY(std::optional<ProductInfoSections> section) override;
    void setContentOffsetYForAttribute(const std::optional<std::string>& attributeAliasName);

    // ---- Cells' calls ------------------------------------------------------------------------
    void favorite(bool isFavorite) override;
    void addProduct(std::optional<CartEvent::Gesture> gesture) override;

    // ---- Data source and layout ----------------------------------------------------------------
    long numberOfSections(ui::CollectionView& collectionView) override;
    long numberOfItemsInSection(ui::CollectionView& collectionView, long section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAt(ui::CollectionView& collectionView,
                                                          const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::CollectionReusableView> viewForSupplementaryElement(ui::CollectionView& collectionView,
                                                                            const std::string& kind,
                                                                            const ui::IndexPath& indexPath) override;
    std::optional<ui::Size> sizeForItemAt(ui::CollectionView& collectionView, ui::CollectionViewLayout& layout,
                                          const ui::IndexPath& indexPath) override;
    std::optional<ui::Size> referenceSizeForHeaderInSection(ui::CollectionView& collectionView,
                                                            ui::CollectionViewLayout& layout, long section) override;
    std::optional<ui::EdgeInsets> insetForSectionAt(ui::CollectionView& collectionView, ui::CollectionViewLayout& layout,
                                                    long section) override;

    // ---- Attribute sections ------------------------------------------------------------------
    std::optional<std::string> uniqueEnglishTitle(long section) const;
    long numberOfRows(long section) const;
    bool isTitleOnly(long section) const;
    std::optional<std::string> sectionInlineTitleKey(long section) const;
    std::string getGroupedString(long section) const;
    std::optional<std::string> getHeaderImageName(long section) const;
    std::optional<int> getOrderValueForSection(const std::string& attributeAliasName) const;

    // ---- Cell factory ------------------------------------------------------------------------
    std::shared_ptr<ui::CollectionViewCell> cellForAttribute(const ui::IndexPath& indexPath);
    /// The measured width of a promotion's text (its width rounded up, plus 12).
    double widthForPromoText(const std::optional<Promotion>& promotion) const;
    /// An attribute row's size: the width of the row and the height of the text it shows.
    ui::Size calculateHeightForLongTextCell(const ui::IndexPath& indexPath) const;
    /// The text an attribute row shows (as its long-text cell sets it).
    struct LongText {
        std::string text;
        std::string key;
    };
    std::optional<LongText> longTextFor(const ui::IndexPath& indexPath) const;

    /// Registers the drawer's own cell and header nibs (once).
    static void registerNibs(ui::ScreenRegistry& registry);

protected:
    void initCollectionView();
    void initTapGesture();
    void handleCollectionTap(const ui::Point& location);

private:
    void getPromotions(const std::optional<Product>& product);
    void parseAttributes(const std::optional<Product>& product);
    void showingUIAnimations(std::optional<ProductInfoSections> section);
    void showingUIAnimations(const std::string& attributeAliasName);
    void fadeIn(std::function<void()> completion);
    void scrollToProductsSection();
    void scrollAfterDelay(long section, bool animated);
    /// The rows of an attribute section (none below 13 or past the last group).
    const std::vector<std::shared_ptr<ProductMetaData>>* rowsOf(long section) const;
    std::shared_ptr<ProductMetaData> rowAt(const ui::IndexPath& indexPath) const;
    std::string getHeadTitle(const ui::IndexPath& indexPath) const;
    bool isGroupedSection(long section) const;
    long rangeCount() const;
    double rowWidth() const;
    std::shared_ptr<ui::CollectionViewCell> retailerCell(const char* identifier, const ui::IndexPath& indexPath);
    void fadeOutAboveShelfButtons();

    std::shared_ptr<ui::TapGestureRecognizer> tapGesture_;
    /// The drawer's top edge, a hairline over what it covers of the shelf.
    std::shared_ptr<ui::View> topEdge_;
    std::shared_ptr<ui::GradientLayer> buttonsFade_;
};

}  // namespace kartova
