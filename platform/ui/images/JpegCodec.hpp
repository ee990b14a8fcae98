#pragma once

// JPEG decoding with libjpeg-turbo, for pictures from outside: the header is read and its size
// checked before the pixels are allocated, and progressive pictures are limited in their scans.

#include "ui/images/StbCodecs.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <utility>

namespace kartova::ui::detail {

/// True when the bytes start with a JPEG's start-of-image marker.
bool isJpeg(std::span<const std::uint8_t> bytes);
/// JPEG to RGBA; none when the bytes are damaged or larger than `maxDimension` either way.
std::optional<DecodedPixels> decodeJpeg(std::span<const std::uint8_t> bytes, int maxDimension);
/// The width and height in a JPEG's header, read without decoding the picture.
std::optional<std::pair<int, int>> jpegPixelSize(std::span<const std::uint8_t> bytes);

}  // namespace kartova::ui::detail
