#include "ui/images/PictureSize.hpp"

#include "ui/images/StbCodecs.hpp"

#include <cstring>

namespace kartova::ui {

std::optional<std::pair<int, int>> pictureSizeOf(std::span<const std::uint8_t> bytes) {
    if (bytes.size() >= 10 && std::memcmp(bytes.data(), "GIF", 3) == 0) {
        // The logical screen's size, little-endian, after the six bytes of signature and version.
        return std::pair{bytes[6] | bytes[7] << 8, bytes[8] | bytes[9] << 8};
    }
    return detail::imagePixelSize(bytes);
}

}  // namespace kartova::ui
