#include "ui/images/StbCodecs.hpp"

#include "ui/images/JpegCodec.hpp"
#include "ui/images/PngCodec.hpp"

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
// PNG goes to libspng (PngCodec) and decoding JPEG to libjpeg-turbo (JpegCodec), which check what
// a picture's header and chunks make them allocate; stb writes JPEG and resizes only.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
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
