#pragma once

#include <optional>

namespace kartova {

class CartProduct;
class Product;
class ShelfViewController;

/// After a product reached the basket on the shelf: its promotions are analysed for banners, and
/// the hint line of the promotion-more banner on record follows the new quantity.
void shelfPromotionsAfterAdd(ShelfViewController& shelf, const Product& product,
                             const std::optional<CartProduct>& line);

}  // namespace kartova
