#include "kartova/util/ColorExtensions.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <random>

namespace kartova {

std::string_view toString(UIColorInputError error) {
    switch (error) {
        case UIColorInputError::missingHashMarkAsPrefix: return "missingHashMarkAsPrefix";
        case UIColorInputError::unableToScanHexValue: return "unableToScanHexValue";
        case UIColorInputError::mismatchedHexStringLength: return "mismatchedHexStringLength";
    }
    return "unknown";
}

ColorInputException::ColorInputException(UIColorInputError error)
    : std::runtime_error(std::string(toString(error))), error_(error) {}

namespace ColorExtensions {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

/// Reads an unsigned 32-bit hex number the way a text scanner does: blanks skipped, an optional
/// "0x", digits up to the first other character; a value too large for 32 bits saturates.
std::optional<std::uint32_t> scanHex(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    if (i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
        hexDigit(text[i + 2]) >= 0) {
        i += 2;
    }
    std::uint64_t value = 0;
    bool any = false;
    for (; i < text.size(); ++i) {
        const int digit = hexDigit(text[i]);
        if (digit < 0) break;
        any = true;
        value = std::min<std::uint64_t>((value << 4) | static_cast<std::uint64_t>(digit), 0xFFFFFFFFull);
    }
    if (!any) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

/// Characters as a reader counts them; hex texts are ASCII, so code points serve.
std::size_t characterCount(std::string_view text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

ui::Color hex3(std::uint16_t value, double alpha) {
    return ui::Color::rgba(((value >> 8) & 0xF) / 15.0, ((value >> 4) & 0xF) / 15.0, (value & 0xF) / 15.0, alpha);
}

ui::Color hex4(std::uint16_t value) {
    return ui::Color::rgba(((value >> 12) & 0xF) / 15.0, ((value >> 8) & 0xF) / 15.0, ((value >> 4) & 0xF) / 15.0,
                           (value & 0xF) / 15.0);
}

ui::Color hex6(std::uint32_t value, double alpha) {
    return ui::Color::rgba(((value >> 16) & 0xFF) / 255.0, ((value >> 8) & 0xFF) / 255.0, (value & 0xFF) / 255.0,
                           alpha);
}

ui::Color hex8(std::uint32_t value) {
    return ui::Color::rgba(((value >> 24) & 0xFF) / 255.0, ((value >> 16) & 0xFF) / 255.0,
                           ((value >> 8) & 0xFF) / 255.0, (value & 0xFF) / 255.0);
}

ui::Color rgbaThrows(std::string_view text) {
    if (text.empty() || text.front() != '#') throw ColorInputException(UIColorInputError::missingHashMarkAsPrefix);
    const auto rest = text.substr(1);
    const auto value = scanHex(rest);
    if (!value) throw ColorInputException(UIColorInputError::unableToScanHexValue);
    switch (characterCount(rest)) {
        case 3: return hex3(static_cast<std::uint16_t>(*value), 1);
        case 4: return hex4(static_cast<std::uint16_t>(*value));
        case 6: return hex6(*value, 1);
        case 8: return hex8(*value);
        default: throw ColorInputException(UIColorInputError::mismatchedHexStringLength);
    }
}

ui::Color fromText(std::string_view text, const ui::Color& defaultColor) {
    try {
        return rgbaThrows(text);
    } catch (const ColorInputException&) {
        return defaultColor;
    }
}

ui::Color fromHexString(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    const bool allDigits = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return hexDigit(c) >= 0; });
    // The short and alpha forms mean what they mean to the strict parser: "#FFF" is white.
    if (allDigits && (text.size() == 3 || text.size() == 4 || text.size() == 6 || text.size() == 8)) {
        return rgbaThrows("#" + std::string(text));
    }
    return hex6(scanHex(text).value_or(0), 1);
}

std::string hexString(const ui::Color& color, bool includeAlpha) {
    const auto byte = [](double component) {
        return static_cast<int>(std::clamp(std::trunc(component * 255), 0.0, 255.0));
    };
    char buffer[16];
    if (includeAlpha) {
        std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X%02X", byte(color.red), byte(color.green), byte(color.blue),
                      byte(color.alpha));
    } else {
        std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", byte(color.red), byte(color.green), byte(color.blue));
    }
    return buffer;
}

ui::Color generateRandomColor(const ui::Color& color, const std::function<double()>& draw) {
    std::function<double()> source = draw;
    if (!source) {
        source = [] {
            static thread_local std::mt19937_64 engine{std::random_device{}()};
            // Closed interval: the upper bound is reachable.
            std::uniform_real_distribution<double> unit(0.0, std::nextafter(1.0, 2.0));
            return unit(engine);
        };
    }
    const double red = (source() + color.red) / 2;
    const double green = (source() + color.green) / 2;
    const double blue = (source() + color.blue) / 2;
    return ui::Color::rgba(red, green, blue, 1);
}

}  // namespace ColorExtensions
}  // namespace kartova
