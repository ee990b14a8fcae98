#pragma once

#include "ui/core/UiForward.hpp"
#include "ui/views/CollectionView.hpp"

#include <memory>
#include <optional>
#include <vector>

namespace kartova {

class CenteredPriceViewWithPromotion;
class DefaultPriceView;
class KovaPriceView;

/// The base of most drawer cells: border views added straight to the cell leave it on reuse.
class BorderedCollectionViewCell : public ui::CollectionViewCell {
public:
    const char* typeName() const override { return "BorderedCollectionViewCell"; }
    /// Border views added to the cell itself (not its content view); none at creation.
    std::optional<std::vector<std::shared_ptr<ui::View>>> borders;
    /// Takes out the borders that are still the cell's own subviews, then empties the list.
    void prepareForReuse() override;
};

/// The drawer's prices row: one centred price view with its promotion, filled by the drawer.
class PriceSingleCell : public BorderedCollectionViewCell {
public:
    static constexpr const char* kNibName = "PriceSingleCell";
    const char* typeName() const override { return "PriceSingleCell"; }
    /// Builds the price view: raised decimals, diagonal strike, animated, themed details line.
    void awakeFromNib() override;
    void layoutSubviews() override;
    std::shared_ptr<CenteredPriceViewWithPromotion> priceView;
};

/// A price beside a shop image in one row; the image is as tall as the row, keeps its aspect
/// ratio and never pushes the price out. Whoever uses the cell fills the price and the image.
class PriceCell : public BorderedCollectionViewCell {
public:
    static constexpr const char* kNibName = "PriceCell";
    const char* typeName() const override { return "PriceCell"; }
    /// The row's direction follows the language; the price view is configured.
    void awakeFromNib() override;
    void layoutSubviews() override;
    /// Sizes the shop image from the row's height, within the room the price leaves.
    virtual void updateshopImage();

    std::weak_ptr<DefaultPriceView> productPriceView;
    std::weak_ptr<ui::ImageView> shopImageView;
    std::weak_ptr<ui::LayoutConstraint> shopImageViewWidth;
    std::weak_ptr<ui::StackView> stackView;

private:
    // What the nib holds; the outlets above point at these.
    std::shared_ptr<DefaultPriceView> productPriceView_;
    std::shared_ptr<ui::ImageView> shopImageView_;
    std::shared_ptr<ui::LayoutConstraint> shopImageViewWidth_;
    std::shared_ptr<ui::StackView> stackView_;
};

class CustomPriceCell;

/// Builds the price view a `CustomPriceCell` shows; a retailer's shelf layer may hand out its
/// own (`ShelfCustomizationLayer::getCustomPriceCellCustomizationLayer`).
class DefaultPriceCellCustomizationLayer {
public:
    explicit DefaultPriceCellCustomizationLayer(const std::shared_ptr<CustomPriceCell>& forCell);
    virtual ~DefaultPriceCellCustomizationLayer() = default;
    /// The cell served. Held weakly: the cell holds its layer, and a strong link back would keep
    /// both alive for ever.
    std::weak_ptr<CustomPriceCell> cell;
    /// A configured default price view.
    virtual std::shared_ptr<KovaPriceView> initPriceView();
};

/// A price cell whose price view comes from a customization layer.
class CustomPriceCell : public BorderedCollectionViewCell {
public:
    static constexpr const char* kNibName = "CustomPriceCell";
    const char* typeName() const override { return "CustomPriceCell"; }

    std::weak_ptr<KovaPriceView> productPriceView;
    /// The nib's container of the price view.
    std::shared_ptr<ui::View> view;
    std::shared_ptr<DefaultPriceCellCustomizationLayer> customizationLayer;

    /// The shelf layer's price layer for this cell, or the default one.
    virtual void configureCustomizationLayer();
    /// Puts the layer's price view into the container (once).
    virtual void configureUI();
    /// Shows the catalogue product's price; a product that is not there leaves the price as it was.
    virtual void setPrice(const std::string& productId);

    void layoutSubviews() override;

private:
    std::shared_ptr<KovaPriceView> priceView_;
};

/// Registers the price cells' nibs (once).
void registerProductInfoPriceNibs(ui::ScreenRegistry& registry);

}  // namespace kartova
