#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace kartova::ui {

/// An sRGB colour with alpha, each component in 0...1.
struct Color {
    double red = 0, green = 0, blue = 0, alpha = 1;

    static constexpr Color rgba(double r, double g, double b, double a = 1) { return {r, g, b, a}; }
    /// Components in 0...255 and alpha in 0...1.
    static constexpr Color rgb255(double r, double g, double b, double a = 1) {
        return {r / 255.0, g / 255.0, b / 255.0, a};
    }
    static constexpr Color white(double w = 1, double a = 1) { return {w, w, w, a}; }

    /// "#RGB", "#RRGGBB" or "#RRGGBBAA", with or without '#', either case. nullopt when malformed.
    static std::optional<Color> fromHex(std::string_view hex);
    /// "#RRGGBB", or "#RRGGBBAA" when `includeAlpha`. Components are rounded to the nearest byte.
    std::string toHex(bool includeAlpha = false) const;

    Color withAlpha(double a) const { return {red, green, blue, a}; }
    /// Luma grey of the colour (Rec. 601 weights), alpha kept.
    Color greyscale() const;
    bool isClear() const { return alpha == 0; }

    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color redColor() { return {1, 0, 0, 1}; }
    static constexpr Color greenColor() { return {0, 1, 0, 1}; }
    static constexpr Color blueColor() { return {0, 0, 1, 1}; }
    static constexpr Color gray() { return {0.5, 0.5, 0.5, 1}; }
    static constexpr Color lightGray() { return {2.0 / 3.0, 2.0 / 3.0, 2.0 / 3.0, 1}; }
    static constexpr Color darkGray() { return {1.0 / 3.0, 1.0 / 3.0, 1.0 / 3.0, 1}; }
    /// The default tint of the toolkit (system blue).
    static constexpr Color systemBlue() { return {0, 122.0 / 255.0, 1, 1}; }

    friend constexpr bool operator==(const Color&, const Color&) = default;
};

/// Linear blend of every component, t in 0...1.
Color mix(const Color& from, const Color& to, double t);
bool nearlyEqual(const Color& a, const Color& b, double epsilon = 1.0 / 512);

std::ostream& operator<<(std::ostream& os, const Color& c);

}  // namespace kartova::ui
