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

struct DecodedAnimation {
    int width;
    int height;
    /// One full RGBA canvas per frame (earlier frames composed under later ones).
    std::vector<std::vector<std::uint8_t>> frames;
    /// Per frame, as stored (milliseconds).
    std::vector<int> delaysMs;
};

/// Every frame of a GIF; nullopt when the bytes are no GIF, damaged, larger than
/// `maxDimension` on a side, or their frames would need more than `maxBytes`.
std::optional<DecodedAnimation> decodeGif(std::span<const std::uint8_t> bytes, int maxDimension, std::size_t maxBytes);

/// PNG, JPEG or (its first frame) GIF to RGBA; nullopt when the bytes are neither, damaged, or above `maxDimension`.
std::optional<DecodedPixels> decodeImage(std::span<const std::uint8_t> bytes, int maxDimension);
std::vector<std::uint8_t> encodePng(const std::uint8_t* rgba, int width, int height);
std::vector<std::uint8_t> encodeJpeg(const std::uint8_t* rgba, int width, int height, int quality);
/// Resamples RGBA pixels (alpha-weighted).
std::vector<std::uint8_t> resize(const std::uint8_t* rgba, int width, int height, int newWidth, int newHeight);

}  // namespace kartova::ui::detail
