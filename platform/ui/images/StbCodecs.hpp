#pragma once

// Thin wrappers around the stb image codecs, compiled in StbCodecs.cpp only.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kartova::ui::detail {

struct DecodedPixels {
    int width;
    int height;
    std::vector<std::uint8_t> rgba;
};

/// PNG or JPEG to RGBA (GIFs go to GifCodec); nullopt when the bytes are neither, damaged, or above `maxDimension`.
std::optional<DecodedPixels> decodeImage(std::span<const std::uint8_t> bytes, int maxDimension);
std::vector<std::uint8_t> encodePng(const std::uint8_t* rgba, int width, int height);
std::vector<std::uint8_t> encodeJpeg(const std::uint8_t* rgba, int width, int height, int quality);
/// Resamples RGBA pixels (alpha-weighted).
std::vector<std::uint8_t> resize(const std::uint8_t* rgba, int width, int height, int newWidth, int newHeight);

}  // namespace kartova::ui::detail
