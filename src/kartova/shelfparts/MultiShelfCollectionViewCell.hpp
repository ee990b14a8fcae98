#pragma once

#include "kartova/carts/Cart.hpp"
#include "kartova/common/Constants.hpp"

#include "ui/views/CollectionView.hpp"

#include <memory>
#include <optional>
#include <string>

namespace kartova {

class ProductView;

/// A product tile cell: the cell's content view holds one tile filling it. In a multi-shelf row
/// it binds the tile to a product id and, while shared-element transitions are on, gives it the
/// shelf carousel's centre, left or right identifiers when the product is the row's stored one.
class MultiShelfCollectionViewCell : public ui::CollectionViewCell {
public:
    MultiShelfCollectionViewCell();
    const char* typeName() const override { return "MultiShelfCollectionViewCell"; }
    void layoutSubviews() override;
    void prepareForReuse() override;

    /// Binds the tile; `isFocused` has no effect.
    void setProduct(const std::string& productId, const std::optional<Cart>& inBasket, bool isFocused);
    void setupHeroViews(const std::string& productId);
    /// Sizes the tile and its container to the cell.
    void setupProductView();

    std::string prdID{emptyStringID};
    std::string categoryID;
    std::optional<Cart> currentBasket;
    std::shared_ptr<ProductView> productView;
};

}  // namespace kartova
