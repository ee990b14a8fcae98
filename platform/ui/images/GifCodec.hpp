#pragma once

// The GIF decoder (giflib), compiled in GifCodec.cpp only.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kartova::ui::detail {

struct DecodedAnimation {
    int width;
    int height;
    /// One full RGBA canvas per frame: each frame drawn over what the previous one's disposal
    /// left (kept, cleared to transparent, or restored to the canvas before it).
    std::vector<std::vector<std::uint8_t>> frames;
    /// Per frame, as stored (milliseconds).
    std::vector<int> delaysMs;
};

/// The frames of a GIF, at most `maxFrames`; nullopt when the bytes are no GIF, are damaged
/// before the first frame is complete, are larger than `maxDimension` on a side, or their
/// frames (canvases, and the pixels the file asks to be decoded) would need more than
/// `maxBytes`. A file damaged after its first frame keeps the frames before the damage.
std::optional<DecodedAnimation> decodeGif(std::span<const std::uint8_t> bytes, int maxDimension, std::size_t maxBytes,
                                          std::size_t maxFrames = SIZE_MAX);

}  // namespace kartova::ui::detail
