#pragma once

#include "ui/core/Color.hpp"

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kartova {

/// Why the strict hex parser refused a text.
enum class UIColorInputError { missingHashMarkAsPrefix, unableToScanHexValue, mismatchedHexStringLength };

std::string_view toString(UIColorInputError error);

/// Thrown by ColorExtensions::rgbaThrows.
class ColorInputException : public std::runtime_error {
public:
    explicit ColorInputException(UIColorInputError error);
    UIColorInputError error() const { return error_; }

private:
    UIColorInputError error_;
};

namespace ColorExtensions {

/// Three 4-bit digits 0xRGB; each divided by 15 (0xF is 1, 0x8 is 8/15).
ui::Color hex3(std::uint16_t value, double alpha = 1);
/// Four 4-bit digits 0xRGBA.
ui::Color hex4(std::uint16_t value);
/// Three bytes 0xRRGGBB.
ui::Color hex6(std::uint32_t value, double alpha = 1);
/// Four bytes 0xRRGGBBAA.
ui::Color hex8(std::uint32_t value);

/// "#" and 3, 4, 6 or 8 characters: the leading hex digits (blanks and "0x" allowed before them)
/// read as RGB, RGBA, RRGGBB or RRGGBBAA by the length of everything after "#". Throws
/// ColorInputException otherwise. No trimming.
ui::Color rgbaThrows(std::string_view text);
/// rgbaThrows, or `defaultColor` for any text it refuses.
ui::Color fromText(std::string_view text, const ui::Color& defaultColor);
/// Never fails: blanks trimmed, an optional "#". The strict forms (3, 4, 6 or 8 hex digits) read
/// as the strict parser reads them; any other leading hex digits as 0xRRGGBB (lowest 24 bits);
/// opaque black when there are none.
ui::Color fromHexString(std::string_view text);

/// "#RRGGBB" or "#RRGGBBAA", upper case, each component × 255 truncated toward zero.
std::string hexString(const ui::Color& color, bool includeAlpha);

/// Each of red, green and blue half way between the colour's and a uniform draw from 0...1;
/// opaque. `draw` replaces the random source (tests).
ui::Color generateRandomColor(const ui::Color& color, const std::function<double()>& draw = {});

}  // namespace ColorExtensions

}  // namespace kartova
