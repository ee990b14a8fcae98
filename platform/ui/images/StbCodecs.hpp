#pragma once

// The image codecs: PNG through PngCodec (libspng), decoding JPEG through JpegCodec, encoding
// JPEG and resizing with stb (compiled in StbCodecs.cpp only).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace kartova::ui::detail {

struct DecodedPixels {
    int width;
    int height;
    std::vector<std::uint8_t> rgba;
};

/// PNG (through PngCodec) or JPEG (through JpegCodec) to RGBA (GIFs go to GifCodec); nullopt when the bytes are
/// neither, damaged, or above `maxDimension`.
std::optional<DecodedPixels> decodeImage(std::span<const std::uint8_t> bytes, int maxDimension);
/// The width and height a PNG or JPEG header gives, without decoding the pixels.
std::optional<std::pair<int, int>> imagePixelSize(std::span<const std::uint8_t> bytes);
/// RGBA to PNG (8 bits a channel with alpha); empty when it cannot be encoded.
std::vector<std::uint8_t> encodePng(const std::uint8_t* rgba, int width, int height);
std::vector<std::uint8_t> encodeJpeg(const std::uint8_t* rgba, int width, int height, int quality);
/// Resamples RGBA pixels (alpha-weighted).
std::vector<std::uint8_t> resize(const std::uint8_t* rgba, int width, int height, int newWidth, int newHeight);

}  // namespace kartova::ui::detail
