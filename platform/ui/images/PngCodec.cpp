#include "ui/images/PngCodec.hpp"

#include <spng.h>

#include <cstring>
#include <memory>

namespace kartova::ui::detail {

namespace {

// No chunk a picture needs is anywhere near this, and the ancillary ones kept in memory (texts,
// colour profiles) together stay under the second (which libspng wants at least the first).
constexpr std::size_t kPngChunkLimit = 32u << 20;
constexpr std::size_t kPngChunkCacheLimit = 32u << 20;
// Deflate makes at most about 1,032 bytes of one: a file cannot hold more pixel data than this
// many times its own size, whatever its header says.
constexpr std::size_t kPngInflateRatio = 1032;

struct SpngContextFree {
    void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};
using SpngContext = std::unique_ptr<spng_ctx, SpngContextFree>;

SpngContext openPng(std::span<const std::uint8_t> bytes, std::uint32_t maxDimension) {
    SpngContext context(spng_ctx_new(0));
    if (!context) return nullptr;
    if (spng_set_image_limits(context.get(), maxDimension, maxDimension) != 0 ||
        spng_set_chunk_limits(context.get(), kPngChunkLimit, kPngChunkCacheLimit) != 0 ||
        spng_set_png_buffer(context.get(), bytes.data(), bytes.size()) != 0) {
        return nullptr;
    }
    return context;
}

}  // namespace

bool isPng(std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return bytes.size() >= sizeof kSignature && std::memcmp(bytes.data(), kSignature, sizeof kSignature) == 0;
}

std::optional<std::pair<int, int>> pngPixelSize(std::span<const std::uint8_t> bytes) {
    if (!isPng(bytes)) return std::nullopt;
    // The format's own limit: a header's size is at most 2^31 - 1 either way.
    const auto context = openPng(bytes, 0x7fffffff);
    spng_ihdr header{};
    if (!context || spng_get_ihdr(context.get(), &header) != 0) return std::nullopt;
    return std::pair{static_cast<int>(header.width), static_cast<int>(header.height)};
}

std::optional<DecodedPixels> decodePng(std::span<const std::uint8_t> bytes, int maxDimension) {
    if (!isPng(bytes) || maxDimension <= 0) return std::nullopt;
    const auto context = openPng(bytes, static_cast<std::uint32_t>(maxDimension));
    spng_ihdr header{};
    if (!context || spng_get_ihdr(context.get(), &header) != 0) return std::nullopt;
    // The filtered rows the file's image data inflates to: one filter byte per row and the
    // row's samples (a generous count for interlaced pictures' extra filter bytes aside).
    const std::size_t bitsPerPixel = std::size_t(header.bit_depth) * (header.color_type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA ? 4
                                                                     : header.color_type == SPNG_COLOR_TYPE_TRUECOLOR ? 3
                                                                     : header.color_type == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA ? 2
                                                                                                                            : 1);
    const std::size_t rawBytes = std::size_t(header.height) * (1 + (std::size_t(header.width) * bitsPerPixel + 7) / 8);
    if (rawBytes / kPngInflateRatio > bytes.size()) return std::nullopt;
    std::size_t size = 0;
    if (spng_decoded_image_size(context.get(), SPNG_FMT_RGBA8, &size) != 0) return std::nullopt;
    DecodedPixels out{static_cast<int>(header.width), static_cast<int>(header.height), std::vector<std::uint8_t>(size)};
    if (spng_decode_image(context.get(), out.rgba.data(), out.rgba.size(), SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) != 0) {
        return std::nullopt;
    }
    return out;
}

}  // namespace kartova::ui::detail
