#pragma once

#include "ui/views/CollectionView.hpp"

#include <memory>
#include <optional>
#include <vector>

namespace kartova {

class CenteredPriceViewWithPromotion;

namespace ui {
class ScreenRegistry;
}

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

/// Registers the price cells' nibs (once).
void registerProductInfoPriceNibs(ui::ScreenRegistry& registry);

}  // namespace kartova
