#pragma once

// Whether an image view draws its picture without blowing it up: the place its content mode gives
// the picture, in points times the screen's scale, is no larger than the picture's pixels.
#include "ui/controls/ImageView.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/images/Image.hpp"

#include <gtest/gtest.h>

#include <cstdio>

namespace kartova::test {

inline ::testing::AssertionResult drawnWithinItsPixels(const ui::ImageView& view) {
    const auto& image = view.displayedImage();
    if (!image || image->pixelWidth() <= 0 || image->pixelHeight() <= 0) {
        return ::testing::AssertionFailure() << "the view shows no picture";
    }
    const auto place = view.imageRect();
    const double scale = ui::Screen::main().scale();
    const double across = place.width() * scale, down = place.height() * scale;
    // Half a pixel for the rounding of a fitted size.
    if (across <= image->pixelWidth() + 0.5 && down <= image->pixelHeight() + 0.5) {
        return ::testing::AssertionSuccess();
    }
    char text[200];
    std::snprintf(text, sizeof text, "a %dx%d pixel picture drawn over %.0fx%.0f pixels (%.0fx%.0f pt at %gx)",
                  image->pixelWidth(), image->pixelHeight(), across, down, place.width(), place.height(), scale);
    return ::testing::AssertionFailure() << text;
}

}  // namespace kartova::test
