#include "kartova/checkout/Purchase.hpp"

#include "foundation/JsonReader.hpp"

#include <cmath>

namespace kartova {

std::string decimalText(double value) {
    auto text = foundation::formatJsonNumber(value);
    if (std::isfinite(value) && std::floor(value) == value && text.find_first_of(".eE") == std::string::npos) text += ".0";
    return text;
}

}  // namespace kartova
