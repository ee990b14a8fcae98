#pragma once

#include "kartova/carts/DeliveryMethods.hpp"
#include "kartova/checkout/popups/CheckMarkViewWithBackground.hpp"
#include "kartova/util/ViewExtensions.hpp"
#include "ui/core/Color.hpp"
#include "ui/core/Font.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/views/CollectionView.hpp"
#include "ui/views/CollectionViewLayout.hpp"

#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace kartova {

class CheckMarkView;

/// How a delivery-method card looks; every value optional (a missing one clears its property).
struct DeliveryMethodAppearance {
    std::optional<ui::Color> checkMarkBackgroundColor;
    std::optional<ui::Color> backgroundColor;
    std::shared_ptr<const ui::Image> image;
    std::optional<ui::Color> color;
    std::optional<ShadowType> shadow;
    std::optional<ui::Font> font;
    std::optional<ui::Font> deliveryDetailsFont;
};

/// The only look a card has today.
struct DeliveryMethodAppearanceType {
    DeliveryMethodAppearance core;
};

/// One card of the chooser: the method it stands for, its look and its two lines.
struct DeliveryMethod {
    DeliveryMethods method = DeliveryMethods::homeDelivery;
    DeliveryMethodAppearanceType appearance;
    std::string deliveryTitle;
    std::string deliveryDetails;
};

/// A delivery-method card: icon, title, details and a check circle filled while chosen.
class DeliveryMethodCell : public ui::CollectionViewCell {
public:
    static constexpr const char* reuseIdentifier = "deliveryMethodCell";
    static constexpr const char* nibName = "DeliveryMethodCell";

    DeliveryMethodCell();
    const char* typeName() const override { return "DeliveryMethodCell"; }
    void awakeFromNib() override;
    void layoutSubviews() override;

    void setup(const DeliveryMethod& method);
    using ui::CollectionViewCell::setSelected;
    void setSelected();
    void setUnselected();

    std::shared_ptr<ui::Button> button;
    std::shared_ptr<ui::Label> title;
    std::shared_ptr<ui::Label> deliveryTitle;
    std::shared_ptr<CheckMarkViewWithBackground> checkView;

    /// Registers the cell's nib.
    static void registerNib(ui::ScreenRegistry& registry);

private:
    void setupAppearance(const DeliveryMethodAppearanceType& appearance);
};

class DeliveryMethodsView;

class DeliveryMethodsViewDelegate {
public:
    virtual ~DeliveryMethodsViewDelegate() = default;
    virtual void deliveryMethodsViewDidSelectMethodAt(DeliveryMethodsView& view, long index) = 0;
};

class DeliveryMethodsViewDataSource {
public:
    virtual ~DeliveryMethodsViewDataSource() = default;
    virtual long numberOfDeliveryMethods(DeliveryMethodsView& view) = 0;
    /// The method of a card; none for an index the list does not have.
    virtual std::optional<DeliveryMethod> deliveryMethodsViewMethodAt(DeliveryMethodsView& view, long index) = 0;
};

/// A data source that gives the chooser its own geometry: 16-point insets, three cards across.
class DeliveryMethodsLayoutDelegate {
public:
    virtual ~DeliveryMethodsLayoutDelegate() = default;
};

/// Sizes the cards to share the strip's width and snaps scrolling to whole cards; keeps nothing,
/// every answer is taken from the collection view at the moment of the call.
class DeliveryMethodsViewLayout : public ui::CollectionViewLayout {
public:
    static constexpr ui::Float spacing = 10;

    ui::Size collectionViewContentSize() const override;
    std::vector<ui::CollectionViewLayoutAttributes> layoutAttributesForElements(const ui::Rect& rect) const override;
    std::optional<ui::CollectionViewLayoutAttributes> layoutAttributesForItem(const ui::IndexPath& indexPath) const override;
    bool shouldInvalidateLayout(const ui::Rect& newBounds) const override;
    ui::Point targetContentOffset(const ui::Point& proposed, const ui::Point& velocity) const override;

    ui::Size itemSize() const;
    /// Insets on all four sides: 16 with the chooser's data source, else 0.
    ui::Float inset() const;
    long maxCardsPerRow() const;

private:
    long itemCount() const;
    ui::Rect contentRect() const;
};

/// The horizontal strip of delivery-method cards; the card the checkout holds is checked.
class DeliveryMethodsView : public ui::View,
                            public ui::CollectionViewDataSource,
                            public ui::CollectionViewDelegate,
                            public DeliveryMethodsLayoutDelegate {
public:
    explicit DeliveryMethodsView(const ui::Rect& frame = {});
    ~DeliveryMethodsView() override;
    const char* typeName() const override { return "DeliveryMethodsView"; }
    void layoutSubviews() override;

    std::shared_ptr<ui::CollectionView> collectionView;
    DeliveryMethodsViewDelegate* delegate = nullptr;
    DeliveryMethodsViewDataSource* dataSource() const { return dataSource_; }
    /// Reloads the strip.
    void setDataSource(DeliveryMethodsViewDataSource* dataSource);
    /// The index of the checkout's chosen method among the cards; none checks no card.
    std::function<std::optional<long>()> selectedIndex;

    long numberOfItemsInSection(ui::CollectionView& collectionView, long section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAt(ui::CollectionView& collectionView,
                                                          const ui::IndexPath& indexPath) override;
    bool shouldSelectItemAt(ui::CollectionView& cv, const ui::IndexPath& indexPath) override;
    void didSelectItemAt(ui::CollectionView& cv, const ui::IndexPath& indexPath) override;
    bool shouldDeselectItemAt(ui::CollectionView& cv, const ui::IndexPath& indexPath) override;
    void didDeselectItemAt(ui::CollectionView& cv, const ui::IndexPath& indexPath) override;
    void didHighlightItemAt(ui::CollectionView& cv, const ui::IndexPath& indexPath) override;
    void didUnhighlightItemAt(ui::CollectionView& cv, const ui::IndexPath& indexPath) override;

private:
    DeliveryMethodsViewDataSource* dataSource_ = nullptr;
};

}  // namespace kartova
