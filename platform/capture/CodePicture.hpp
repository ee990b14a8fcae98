#pragma once

// For the code readers' tests and the demo walk, which hold a code up to the scripted camera.
// Header only: its users link the code library themselves.

#include "ui/images/Image.hpp"

#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kartova::capture {

/// A printed code as the camera sees it: black bars on white paper, `width` x `height` pixels
/// with a quiet margin of 20.
inline std::shared_ptr<const ui::Image> printedCodePicture(ZXing::BarcodeFormat format, const std::string& text, int width,
                                                           int height) {
    const auto bits = ZXing::MultiFormatWriter(format).setMargin(20).encode(text, width, height);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(bits.width() * bits.height() * 4), 255);
    for (int y = 0; y < bits.height(); ++y) {
        for (int x = 0; x < bits.width(); ++x) {
            if (!bits.get(x, y)) continue;
            const auto at = static_cast<std::size_t>((y * bits.width() + x) * 4);
            rgba[at] = rgba[at + 1] = rgba[at + 2] = 0;
        }
    }
    return std::make_shared<ui::Image>(bits.width(), bits.height(), std::move(rgba));
}

}  // namespace kartova::capture
