#include "ui/core/Color.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

namespace kartova::ui {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

int toByte(double component) {
    return static_cast<int>(std::lround(std::clamp(component, 0.0, 1.0) * 255.0));
}

}  // namespace

std::optional<Color> Color::fromHex(std::string_view hex) {
    if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
    if (hex.size() != 3 && hex.size() != 6 && hex.size() != 8) return std::nullopt;
    int digits[8] = {};
    for (std::size_t i = 0; i < hex.size(); ++i) {
        digits[i] = hexDigit(hex[i]);
        if (digits[i] < 0) return std::nullopt;
    }
    if (hex.size() == 3) {
        return Color::rgb255(digits[0] * 17, digits[1] * 17, digits[2] * 17);
    }
    const auto byte = [&](int i) { return digits[2 * i] * 16 + digits[2 * i + 1]; };
    const double alpha = hex.size() == 8 ? byte(3) / 255.0 : 1.0;
    return Color::rgb255(byte(0), byte(1), byte(2), alpha);
}

std::string Color::toHex(bool includeAlpha) const {
    char buffer[10];
    if (includeAlpha) {
        std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X%02X", toByte(red), toByte(green), toByte(blue),
                      toByte(alpha));
    } else {
        std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", toByte(red), toByte(green), toByte(blue));
    }
    return buffer;
}

Color Color::greyscale() const {
    const double y = 0.299 * red + 0.587 * green + 0.114 * blue;
    return {y, y, y, alpha};
}

Color mix(const Color& from, const Color& to, double t) {
    return {from.red + (to.red - from.red) * t, from.green + (to.green - from.green) * t,
            from.blue + (to.blue - from.blue) * t, from.alpha + (to.alpha - from.alpha) * t};
}

bool nearlyEqual(const Color& a, const Color& b, double e) {
    return std::abs(a.red - b.red) <= e && std::abs(a.green - b.green) <= e && std::abs(a.blue - b.blue) <= e &&
           std::abs(a.alpha - b.alpha) <= e;
}

std::ostream& operator<<(std::ostream& os, const Color& c) { return os << c.toHex(true); }

}  // namespace kartova::ui
