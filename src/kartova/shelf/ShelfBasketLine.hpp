#pragma once

#include <cstdint>
#include <string_view>

namespace kartova {

/// Units of the product in the active basket: the quantity of its last line that is not
/// deleted; 0 without an active basket or such a line. The plus and minus buttons all read
/// this one answer, so a deleted line never counts as "in the basket" anywhere.
std::int64_t activeBasketQuantity(std::string_view productId);

}  // namespace kartova
