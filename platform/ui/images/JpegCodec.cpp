#include "ui/images/JpegCodec.hpp"

#include <turbojpeg.h>

#include <memory>

namespace kartova::ui::detail {

namespace {

struct TurboJpegDestroy {
    void operator()(void* handle) const { tjDestroy(handle); }
};
using TurboJpegHandle = std::unique_ptr<void, TurboJpegDestroy>;

struct JpegHeader {
    int width = 0;
    int height = 0;
};

std::optional<JpegHeader> readJpegHeader(tjhandle handle, std::span<const std::uint8_t> bytes) {
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    if (tjDecompressHeader3(handle, bytes.data(), static_cast<unsigned long>(bytes.size()), &width, &height, &subsampling,
                            &colourspace) != 0 ||
        width <= 0 || height <= 0) {
        return std::nullopt;
    }
    return JpegHeader{width, height};
}

}  // namespace

bool isJpeg(std::span<const std::uint8_t> bytes) { return bytes.size() >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff; }

std::optional<std::pair<int, int>> jpegPixelSize(std::span<const std::uint8_t> bytes) {
    if (!isJpeg(bytes)) return std::nullopt;
    const TurboJpegHandle handle(tjInitDecompress());
    if (!handle) return std::nullopt;
    const auto header = readJpegHeader(handle.get(), bytes);
    if (!header) return std::nullopt;
    return std::pair{header->width, header->height};
}

std::optional<DecodedPixels> decodeJpeg(std::span<const std::uint8_t> bytes, int maxDimension) {
    if (!isJpeg(bytes)) return std::nullopt;
    const TurboJpegHandle handle(tjInitDecompress());
    if (!handle) return std::nullopt;
    const auto header = readJpegHeader(handle.get(), bytes);
    if (!header || header->width > maxDimension || header->height > maxDimension) return std::nullopt;
    DecodedPixels out{header->width, header->height,
                      std::vector<std::uint8_t>(std::size_t(header->width) * std::size_t(header->height) * 4)};
    // A progressive picture of thousands of tiny scans takes minutes to decode: limited.
    if (tjDecompress2(handle.get(), bytes.data(), static_cast<unsigned long>(bytes.size()), out.rgba.data(), header->width,
                      header->width * 4, header->height, TJPF_RGBA, TJFLAG_ACCURATEDCT | TJFLAG_LIMITSCANS) != 0 &&
        tjGetErrorCode(handle.get()) != TJERR_WARNING) {
        return std::nullopt;
    }
    return out;
}

}  // namespace kartova::ui::detail
