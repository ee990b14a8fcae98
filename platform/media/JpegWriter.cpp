#include "media/JpegWriter.hpp"

#include "ui/images/Image.hpp"

#include <turbojpeg.h>

#include <fstream>

namespace kartova::media {

std::vector<std::uint8_t> encodeJpeg(const ui::Image& image, int quality) {
    tjhandle handle = tjInitCompress();
    if (!handle) return {};
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const int rc = tjCompress2(handle, image.pixels().data(), image.pixelWidth(), image.pixelWidth() * 4,
                               image.pixelHeight(), TJPF_RGBA, &buffer, &size, TJSAMP_420, quality, TJFLAG_ACCURATEDCT);
    std::vector<std::uint8_t> bytes;
    if (rc == 0 && buffer) bytes.assign(buffer, buffer + size);
    tjFree(buffer);
    tjDestroy(handle);
    return bytes;
}

bool writeJpeg(const ui::Image& image, const std::filesystem::path& path, int quality, std::string* error) {
    const auto bytes = encodeJpeg(image, quality);
    if (bytes.empty()) {
        if (error) *error = "The image could not be encoded";
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        if (error) *error = "Cannot write " + path.string();
        return false;
    }
    return true;
}

}  // namespace kartova::media
