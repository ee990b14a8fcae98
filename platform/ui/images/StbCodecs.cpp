#include "ui/images/StbCodecs.hpp"

#include "ui/images/JpegCodec.hpp"
#include "ui/images/PngCodec.hpp"

#include <zlib.h>

#include <cstdlib>

namespace {

// PNG data is deflated by zlib instead of the writer's own compressor, which is several times
// slower for a larger result. The writer frees what this returns with free().
unsigned char* deflateForPng(unsigned char* data, int length, int* outLength, int /*quality*/) {
    uLongf size = compressBound(static_cast<uLong>(length));
    auto* out = static_cast<unsigned char*>(std::malloc(size));
    if (out == nullptr) return nullptr;
    if (compress2(out, &size, data, static_cast<uLong>(length), Z_BEST_SPEED) != Z_OK) {
        std::free(out);
        return nullptr;
    }
    *outLength = static_cast<int>(size);
    return out;
}

}  // namespace

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
// Decoding goes to libspng (PngCodec) and libjpeg-turbo (JpegCodec), which check what a
// picture's header and chunks make them allocate; stb writes and resizes only.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#define STBIW_ZLIB_COMPRESS deflateForPng
#include <stb_image_write.h>
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb_image_resize.h>
#pragma GCC diagnostic pop


namespace kartova::ui::detail {

std::optional<DecodedPixels> decodeImage(std::span<const std::uint8_t> bytes, int maxDimension) {
    if (isPng(bytes)) return decodePng(bytes, maxDimension);
    if (isJpeg(bytes)) return decodeJpeg(bytes, maxDimension);
    return std::nullopt;
}

std::optional<std::pair<int, int>> imagePixelSize(std::span<const std::uint8_t> bytes) {
    if (isPng(bytes)) return pngPixelSize(bytes);
    if (isJpeg(bytes)) return jpegPixelSize(bytes);
    return std::nullopt;
}

namespace {

void append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<std::uint8_t> encodePng(const std::uint8_t* rgba, int width, int height) {
    // One filter for every row ("up": a row less the one above it) instead of trying all five per
    // row and keeping the smallest: screens drawn flat and in rows compress within a few per cent
    // of the best choice at a fifth of the filtering work. Set once, before any encoder reads it.
    static const bool filterChosen = (stbi_write_force_png_filter = 2, true);
    (void)filterChosen;
    std::vector<std::uint8_t> out;
    if (!stbi_write_png_to_func(append, &out, width, height, 4, rgba, width * 4)) out.clear();
    return out;
}

std::vector<std::uint8_t> encodeJpeg(const std::uint8_t* rgba, int width, int height, int quality) {
    std::vector<std::uint8_t> out;
    if (!stbi_write_jpg_to_func(append, &out, width, height, 4, rgba, quality)) out.clear();
    return out;
}

std::vector<std::uint8_t> resize(const std::uint8_t* rgba, int width, int height, int newWidth, int newHeight) {
    std::vector<std::uint8_t> out(std::size_t(newWidth) * std::size_t(newHeight) * 4);
    stbir_resize_uint8_generic(rgba, width, height, width * 4, out.data(), newWidth, newHeight, newWidth * 4, 4, 3, 0,
                               STBIR_EDGE_CLAMP, STBIR_FILTER_DEFAULT, STBIR_COLORSPACE_LINEAR, nullptr);
    return out;
}

}  // namespace kartova::ui::detail
