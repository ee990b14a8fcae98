#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// How many items the shopper reads for a basket, checkout or order line. A product sold by the
// piece counts its pieces; a weighed one (or one sold by volume) counts once whatever it weighs,
// since its quantity is in sale steps or kilograms, not in pieces.
namespace kartova {
class OrderProduct;
}
namespace kartova::db {
class Database;
}

namespace kartova::ItemsCount {

/// Whether a product of this `productMeasure` is sold by the piece.
bool soldByPiece(std::int64_t productMeasure);

/// Items a line of `units` sale steps of the product counts as; a product the catalogue does
/// not hold counts its units. Read from `catalogue` when given (a count over many lines opens the
/// catalogue once), else from the catalogue opened here.
std::int64_t ofLine(std::string_view productId, std::int64_t units, db::Database* catalogue = nullptr);

/// Items a line counts as once its measure is known (none: sold by the piece).
std::int64_t ofLine(std::int64_t units, std::optional<std::int64_t> productMeasure);

/// Items an order line counts as. Its quantity is pieces or a weight in decimal text; the
/// measure is the line's own when known, else the catalogue's, else a quantity with a fraction
/// stands for a weight.
std::int64_t ofOrderLine(const OrderProduct& line);

}  // namespace kartova::ItemsCount
