#pragma once

// PNG decoding with libspng, for pictures from outside (downloads, the photo library): the
// header's size, each chunk's size and the chunks kept in memory are bounded before anything is
// allocated for them.

#include "ui/images/StbCodecs.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <utility>

namespace kartova::ui::detail {

/// True when the bytes start with the PNG signature.
bool isPng(std::span<const std::uint8_t> bytes);
/// PNG to RGBA; none when the bytes are damaged, larger than `maxDimension` either way, or hold
/// less data than the header's size could be made from.
std::optional<DecodedPixels> decodePng(std::span<const std::uint8_t> bytes, int maxDimension);
/// The width and height in a PNG's header, read without decoding anything else.
std::optional<std::pair<int, int>> pngPixelSize(std::span<const std::uint8_t> bytes);

}  // namespace kartova::ui::detail
