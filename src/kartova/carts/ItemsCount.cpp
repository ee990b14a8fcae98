#include "kartova/carts/ItemsCount.hpp"

#include "kartova/carts/Order.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/catalog/Product.hpp"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace kartova::ItemsCount {

bool soldByPiece(std::int64_t productMeasure) {
    return productMeasure == static_cast<std::int64_t>(ProductMeasureType::item);
}

std::int64_t ofLine(std::int64_t units, std::optional<std::int64_t> productMeasure) {
    if (units <= 0) return 0;
    if (productMeasure && !soldByPiece(*productMeasure)) return 1;
    return units;
}

std::int64_t ofLine(std::string_view productId, std::int64_t units, db::Database* catalogue) {
    if (units <= 0) return 0;
    const auto product = Manager::DBGetProductByID(productId, catalogue);
    return ofLine(units, product ? std::optional(product->productMeasure()) : std::nullopt);
}

std::int64_t ofOrderLine(const OrderProduct& line) {
    const auto text = line.quantity().value_or("");
    double quantity = 0;
    const auto* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, quantity);
    if (error != std::errc() || stop != end || !std::isfinite(quantity) || quantity <= 0) return 0;
    auto measure = line.productMeasure();
    if (!measure) {
        if (const auto product = Manager::DBGetProductByID(line.productId())) measure = product->productMeasure();
    }
    const bool whole = quantity == std::floor(quantity);
    if (measure ? !soldByPiece(*measure) : !whole) return 1;
    // Pieces are whole; a stray fraction still leaves the piece it started.
    return static_cast<std::int64_t>(std::ceil(quantity));
}

}  // namespace kartova::ItemsCount
