#pragma once

#include <optional>

namespace kartova {

class CartProduct;
class Product;
class ShelfScreen;

/// After a product reached the basket on the shelf: its promotions are analysed for banners, and
/// the hint line of the promotion-more banner on record follows the new quantity.
void shelfPromotionsAfterAdd(ShelfScreen& shelf, const Product& product,
                             const std::optional<CartProduct>& line);

/// After a plus or minus tap: a "buy x get y" or "buy x for y" banner on record tells what the
/// new quantity still takes (`isNew` when the product has no line yet).
void shelfPromotionTextAfterTap(ShelfScreen& shelf, const std::optional<CartProduct>& line, bool isNew);

}  // namespace kartova
