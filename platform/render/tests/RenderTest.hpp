#pragma once

#include "render/Renderer.hpp"
#include "support/KartovaTest.hpp"
#include "ui/core/Color.hpp"
#include "ui/images/Image.hpp"
#include "ui/layers/Layer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace kartova::render::test {

/// Renders at scale 1 unless told otherwise, so pixel coordinates are points.
class RenderTest : public kartova::test::KartovaTest {
protected:
    static std::shared_ptr<ui::Layer> box(const ui::Rect& frame, std::optional<ui::Color> color = std::nullopt) {
        auto layer = ui::Layer::create();
        layer->setFrame(frame);
        layer->setBackgroundColor(color);
        return layer;
    }

    static std::shared_ptr<ui::Image> render(const ui::Layer& root, double scale = 1, bool presentation = false) {
        RenderOptions options;
        options.scale = scale;
        options.presentation = presentation;
        auto image = renderLayer(root, options);
        EXPECT_TRUE(image);
        return image;
    }

    static ::testing::AssertionResult pixelIs(const ui::Image& image, int x, int y, const ui::Color& expected,
                                              double tolerance = 3.0 / 255) {
        const ui::Color actual = image.pixel(x, y);
        const bool close = std::abs(actual.red - expected.red) <= tolerance &&
                           std::abs(actual.green - expected.green) <= tolerance &&
                           std::abs(actual.blue - expected.blue) <= tolerance &&
                           std::abs(actual.alpha - expected.alpha) <= tolerance;
        if (close || (actual.alpha == 0 && expected.alpha == 0)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << actual << ", expected "
                                             << expected;
    }
};

}  // namespace kartova::render::test
