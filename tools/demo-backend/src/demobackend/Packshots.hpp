#pragma once

#include "ui/core/UiForward.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kartova::demo {

/// A steady colour for a text (a brand, a product id): a hue hashed from it at the given
/// saturation and value, as red, green and blue from 0 to 1.
struct HashedColour {
    double red = 0, green = 0, blue = 0;
};
HashedColour hashedColour(const std::string& text, double saturation, double value);

/// The side in pixels of the packshots served at a size word of the image addresses ("small",
/// "medium", ...); an unknown word gets the medium side.
int packshotPixels(const std::string& size);

/// The packshot as an image, as `packshotPng` draws it. Any thread.
std::shared_ptr<ui::Image> packshotImage(const std::string& name, const std::string& brand, std::int64_t measure,
                                         int pixels, bool shadow, int units = 1);

/// A product's packshot as PNG bytes, `pixels` square: a package in its brand's colour (a box
/// for items, measure 0; a bag for weighed goods, 1; a bottle for liquids, 2) with the name on a
/// label band in the package's upper part and the brand above it (at a bottle's foot); with
/// `shadow`, the package's grey silhouette. A pack of `units` shows as many packages side by side
/// in rows, each drawn as the single one. Any thread.
std::string packshotPng(const std::string& name, const std::string& brand, std::int64_t measure, int pixels,
                        bool shadow, int units = 1);

/// Where a packshot of `measure` prints the product's name, in fractions of its side.
struct PackshotArea {
    double x = 0, y = 0, width = 0, height = 0;
};
PackshotArea packshotNameArea(std::int64_t measure);
/// How a packshot of `measure`, `pixels` square, prints a product's name in its name area: the
/// font's size in pixels and the name's lines, every word of it, each as wide as the area at
/// most (two lines, or three for a name too long for two at a readable size).
struct PackshotNameLayout {
    double fontPixels = 0;
    std::vector<std::string> lines;
};
PackshotNameLayout packshotNameLayout(const std::string& name, std::int64_t measure, int pixels);
/// The box a packshot of `measure` writes its brand in, in fractions of its side: within the
/// package, off its edges and the curve of its corners.
PackshotArea packshotBrandArea(std::int64_t measure);
/// How a packshot of `measure`, `pixels` square, writes a brand in its brand box: the font's size
/// in pixels and the brand's lines, every word of it, each as wide as the box at most (shrunk to
/// one line, or wrapped on two where the box is tall enough, or shrunk further).
PackshotNameLayout packshotBrandLayout(const std::string& brand, std::int64_t measure, int pixels);

/// The packshot as a looping GIF of four frames, 0.15 s each, in which the package hops up and
/// back down. Any thread.
std::string animatedPackshotGif(const std::string& name, const std::string& brand, std::int64_t measure, int pixels);

/// A promotion's icon as a retailer's catalogue carries one, `pixels` square: a round sticker in
/// the promotion kind's colour with a white percent sign, in the middle of the square with a
/// transparent margin round it. Any thread.
std::shared_ptr<ui::Image> promotionIconImage(std::int64_t type, int pixels);
/// The share of its square's side the promotion icon's sticker spans.
inline constexpr double kPromotionStickerShare = 0.66;
/// The side in pixels of the promotion icons served under "/img/promotions/": sharp on the
/// largest badge a tile or a bubble draws (about 80 points) on a three-times screen.
inline constexpr int kPromotionIconPixels = 240;

}  // namespace kartova::demo
