#include "ui/images/PngCodec.hpp"

#include <spng.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#include <zlib.h>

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
    // Each chunk's CRC-32 already covers every compressed byte of the picture, and is checked;
    // the stream's own Adler-32 over the inflated rows would add nothing to it but a third of
    // the decode's time.
    SpngContext context(spng_ctx_new(SPNG_CTX_IGNORE_ADLER32));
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

std::vector<std::uint8_t> encodePng(const std::uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0) return {};
    SpngContext context(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!context) return {};
    spng_ihdr header{};
    header.width = static_cast<std::uint32_t>(width);
    header.height = static_cast<std::uint32_t>(height);
    header.bit_depth = 8;
    header.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    // One filter for every row ("up": a row less the one above it) instead of trying all five per
    // row, and zlib's fastest level: screens drawn flat and in rows compress within a few per cent
    // of the best choice at a fraction of the work. The library's own loops, not instrumented
    // ones, filter the rows: in the sanitized build they had been 6 % of what drawing a screen
    // cost.
    if (spng_set_option(context.get(), SPNG_ENCODE_TO_BUFFER, 1) != 0 ||
        spng_set_option(context.get(), SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_UP) != 0 ||
        spng_set_option(context.get(), SPNG_IMG_COMPRESSION_LEVEL, Z_BEST_SPEED) != 0 ||
        spng_set_ihdr(context.get(), &header) != 0) {
        return {};
    }
    const std::size_t size = std::size_t(width) * std::size_t(height) * 4;
    if (spng_encode_image(context.get(), rgba, size, SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) != 0) return {};
    std::size_t length = 0;
    int error = 0;
    void* encoded = spng_get_png_buffer(context.get(), &length, &error);
    if (!encoded || error != 0) {
        std::free(encoded);
        return {};
    }
    const auto* bytes = static_cast<const std::uint8_t*>(encoded);
    std::vector<std::uint8_t> out(bytes, bytes + length);
    std::free(encoded);
    return out;
}

}  // namespace kartova::ui::detail
