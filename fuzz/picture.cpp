// Pictures from outside (downloads, the photo library): decoded, and their size read from the
// header alone as the library's listing reads it.
#include "FuzzTarget.hpp"

#include "ui/images/Image.hpp"
#include "ui/images/PictureSize.hpp"

#include <cstdlib>
#include <span>

namespace picture_harness {
namespace {

int run(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const auto listed = kartova::ui::pictureSizeOf(bytes);
    if (const auto image = kartova::ui::Image::decode(bytes)) {
        // A picture that decodes lists at the size it decodes to (a GIF's logical screen aside).
        if (size >= 3 && !(data[0] == 'G' && data[1] == 'I' && data[2] == 'F') &&
            (!listed || listed->first != image->pixelWidth() || listed->second != image->pixelHeight())) {
            std::abort();
        }
    }
    return 0;
}

}  // namespace
}  // namespace picture_harness

KARTOVA_FUZZ_TARGET(picture, picture_harness::run, nullptr)
