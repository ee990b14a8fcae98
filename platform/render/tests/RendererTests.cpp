#include "RenderTest.hpp"

#include "foundation/FileLocations.hpp"
#include "render/detail/Blur.hpp"
#include "ui/animation/Animation.hpp"
#include "ui/core/GraphicsContext.hpp"
#include "ui/layers/ShapeLayers.hpp"
#include "ui/views/View.hpp"

#include <cairo.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kartova::render::test {
namespace {

using ui::Color;
using ui::Rect;

const Color red = Color::redColor();
const Color blue = Color::blueColor();
const Color green = Color::greenColor();
const Color clear = Color::clear();

using LayerRenderTest = RenderTest;

TEST_F(LayerRenderTest, RootFillsTheImageAtTheGivenScale) {
    auto root = box({0, 0, 20, 10}, red);
    auto image = render(*root, 3);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 60);
    EXPECT_EQ(image->pixelHeight(), 30);
    EXPECT_EQ(image->scale(), 3);
    EXPECT_TRUE(pixelIs(*image, 0, 0, red));
    EXPECT_TRUE(pixelIs(*image, 59, 29, red));
}

TEST_F(LayerRenderTest, RootIsDrawnInItsBoundsEvenWhenHiddenOrMoved) {
    auto root = box({50, 50, 10, 10});
    root->setBounds({5, 5, 10, 10});  // scrolled: sublayers at (5, 5) show at the top left
    root->setHidden(true);
    root->addSublayer(box({5, 5, 4, 4}, blue));
    auto image = render(*root);
    EXPECT_TRUE(pixelIs(*image, 1, 1, blue));
    EXPECT_TRUE(pixelIs(*image, 6, 6, clear));
}

TEST_F(LayerRenderTest, ScreenScaleIsTheDefault) {
    auto root = box({0, 0, 10, 10}, red);
    auto image = renderLayer(*root);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 20);  // the standard profile is 2x
}

TEST_F(LayerRenderTest, EmptyOrHugeBoundsGiveNoImage) {
    EXPECT_FALSE(renderLayer(*box({0, 0, 0, 10})));
    EXPECT_FALSE(renderLayer(*box({0, 0, 100000, 10}), {.scale = 1}));
}

TEST_F(LayerRenderTest, BackgroundOptionFillsUnderEverything) {
    auto root = box({0, 0, 10, 10});
    root->addSublayer(box({0, 0, 5, 10}, red));
    auto image = renderLayer(*root, {.scale = 1, .background = Color::white()});
    EXPECT_TRUE(pixelIs(*image, 2, 5, red));
    EXPECT_TRUE(pixelIs(*image, 7, 5, Color::white()));
}

TEST_F(LayerRenderTest, SublayersStackInOrderAndByZPosition) {
    auto root = box({0, 0, 30, 10});
    auto a = box({0, 0, 20, 10}, red);
    auto b = box({10, 0, 20, 10}, blue);
    root->addSublayer(a);
    root->addSublayer(b);
    EXPECT_TRUE(pixelIs(*render(*root), 15, 5, blue));
    a->setZPosition(1);
    EXPECT_TRUE(pixelIs(*render(*root), 15, 5, red));
}

TEST_F(LayerRenderTest, HiddenAndTransparentLayersDrawNothing) {
    auto root = box({0, 0, 10, 10});
    auto hidden = box({0, 0, 10, 10}, red);
    hidden->setHidden(true);
    auto transparent = box({0, 0, 10, 10}, blue);
    transparent->setOpacity(0);
    root->addSublayer(hidden);
    root->addSublayer(transparent);
    EXPECT_TRUE(pixelIs(*render(*root), 5, 5, clear));
}

TEST_F(LayerRenderTest, RoundedCornersShapeTheBackgroundAndClipOnlyWhenMasking) {
    auto root = box({0, 0, 40, 40});
    auto card = box({0, 0, 40, 40}, red);
    card->setCornerRadius(15);
    auto child = box({0, 0, 40, 40}, blue);
    card->addSublayer(child);
    root->addSublayer(card);

    auto unclipped = render(*root);
    EXPECT_TRUE(pixelIs(*unclipped, 0, 0, blue));

    child->setBackgroundColor(std::nullopt);
    auto background = render(*root);
    EXPECT_TRUE(pixelIs(*background, 1, 1, clear));
    EXPECT_TRUE(pixelIs(*background, 20, 20, red));

    child->setBackgroundColor(blue);
    card->setMasksToBounds(true);
    auto clipped = render(*root);
    EXPECT_TRUE(pixelIs(*clipped, 1, 1, clear));
    EXPECT_TRUE(pixelIs(*clipped, 38, 38, clear));
    EXPECT_TRUE(pixelIs(*clipped, 20, 20, blue));
    EXPECT_TRUE(pixelIs(*clipped, 20, 0, blue));  // the straight edge is not cut
}

TEST_F(LayerRenderTest, BorderIsDrawnInsideTheBoundsAboveSublayers) {
    auto root = box({0, 0, 20, 20});
    auto framed = box({0, 0, 20, 20}, red);
    framed->setBorderWidth(3);
    framed->setBorderColor(blue);
    framed->addSublayer(box({0, 0, 20, 20}, green));
    root->addSublayer(framed);
    auto image = render(*root);
    EXPECT_TRUE(pixelIs(*image, 0, 10, blue));
    EXPECT_TRUE(pixelIs(*image, 2, 10, blue));
    EXPECT_TRUE(pixelIs(*image, 3, 10, green));
    EXPECT_TRUE(pixelIs(*image, 10, 19, blue));
}

TEST_F(LayerRenderTest, OpacityAppliesToTheWholeGroup) {
    auto root = box({0, 0, 10, 10});
    auto parent = box({0, 0, 10, 10}, red);
    parent->setOpacity(0.5);
    parent->addSublayer(box({0, 0, 10, 10}, blue));
    root->addSublayer(parent);
    // Blue covers red inside the group, then the group is half transparent: no red shows.
    EXPECT_TRUE(pixelIs(*render(*root), 5, 5, blue.withAlpha(0.5)));
}

TEST_F(LayerRenderTest, TransformsTurnAndScaleAboutTheAnchorPoint) {
    auto root = box({0, 0, 40, 40});
    auto bar = box({10, 18, 20, 4}, red);  // a horizontal bar through the centre
    bar->setTransform(ui::Transform3D::rotation(ui::kPi / 2, 0, 0, 1));
    root->addSublayer(bar);
    auto image = render(*root);
    EXPECT_TRUE(pixelIs(*image, 20, 12, red));  // now vertical
    EXPECT_TRUE(pixelIs(*image, 12, 20, clear));

    bar->setTransform(ui::Transform3D::scale(0.5, 1));
    image = render(*root);
    EXPECT_TRUE(pixelIs(*image, 16, 20, red));
    EXPECT_TRUE(pixelIs(*image, 12, 20, clear));
}

TEST_F(LayerRenderTest, SublayerTransformMovesEverySublayer) {
    auto root = box({0, 0, 20, 20});
    root->setSublayerTransform(ui::Transform3D::translation(10, 10));
    root->addSublayer(box({0, 0, 5, 5}, red));
    auto image = render(*root);
    EXPECT_TRUE(pixelIs(*image, 12, 12, red));
    EXPECT_TRUE(pixelIs(*image, 2, 2, clear));
}

TEST_F(LayerRenderTest, ShadowFallsByItsOffsetAndBlurs) {
    auto root = box({0, 0, 60, 60});
    auto card = box({10, 10, 30, 30}, Color::white());
    card->setShadowOpacity(1);
    card->setShadowColor(Color::black());
    card->setShadowOffset({0, 10});
    card->setShadowRadius(0);
    root->addSublayer(card);
    auto sharp = render(*root);
    EXPECT_TRUE(pixelIs(*sharp, 25, 45, Color::black()));  // below the card, inside the offset shadow
    EXPECT_TRUE(pixelIs(*sharp, 25, 5, clear));           // above: nothing
    EXPECT_TRUE(pixelIs(*sharp, 25, 25, Color::white()));  // the card covers its own shadow

    card->setShadowRadius(6);
    auto soft = render(*root);
    const double edge = soft->pixel(25, 50).alpha;  // the shadow's lower edge
    EXPECT_GT(edge, 0.2);
    EXPECT_LT(edge, 0.8);
    EXPECT_GT(soft->pixel(25, 53).alpha, 0);  // spreads past the sharp edge
}

TEST_F(LayerRenderTest, ShadowFollowsContentOrTheShadowPath) {
    auto root = box({0, 0, 60, 60});
    auto holder = box({0, 0, 60, 60});  // no background: the shadow comes from the sublayer
    holder->setShadowOpacity(0.5);
    holder->setShadowOffset({20, 0});
    holder->setShadowRadius(0);
    holder->addSublayer(box({0, 0, 10, 10}, red));
    root->addSublayer(holder);
    auto image = render(*root);
    EXPECT_TRUE(pixelIs(*image, 25, 5, Color::black().withAlpha(0.5)));
    EXPECT_TRUE(pixelIs(*image, 45, 5, clear));

    holder->setShadowPath(ui::Path::rect({0, 40, 10, 10}));
    image = render(*root);
    EXPECT_TRUE(pixelIs(*image, 25, 5, clear));
    EXPECT_TRUE(pixelIs(*image, 25, 45, Color::black().withAlpha(0.5)));
}

TEST_F(LayerRenderTest, MaskKeepsOnlyWhereTheMaskIsOpaque) {
    auto root = box({0, 0, 20, 20});
    auto masked = box({0, 0, 20, 20}, red);
    auto mask = box({0, 0, 10, 20}, Color::black());
    masked->setMask(mask);
    root->addSublayer(masked);
    auto image = render(*root);
    EXPECT_TRUE(pixelIs(*image, 5, 10, red));
    EXPECT_TRUE(pixelIs(*image, 15, 10, clear));

    mask->setBackgroundColor(Color::black().withAlpha(0.5));
    EXPECT_TRUE(pixelIs(*render(*root), 5, 10, red.withAlpha(0.5)));
}

TEST_F(LayerRenderTest, ShapeLayerFillsStrokesAndTrimsItsPath) {
    auto root = box({0, 0, 40, 40});
    auto shape = ui::ShapeLayer::create();
    shape->setFrame({0, 0, 40, 40});
    shape->setPath(ui::Path::rect({10, 10, 20, 20}));
    shape->setFillColor(red);
    shape->setStrokeColor(blue);
    shape->setLineWidth(4);
    root->addSublayer(shape);
    auto image = render(*root);
    EXPECT_TRUE(pixelIs(*image, 20, 20, red));
    EXPECT_TRUE(pixelIs(*image, 20, 9, blue));   // the stroke straddles the edge
    EXPECT_TRUE(pixelIs(*image, 20, 5, clear));

    // Half the length of the outline: the top and right edges (it starts at the top left).
    shape->setFillColor(std::nullopt);
    shape->setStrokeEnd(0.5);
    image = render(*root);
    EXPECT_TRUE(pixelIs(*image, 20, 10, blue));
    EXPECT_TRUE(pixelIs(*image, 30, 20, blue));
    EXPECT_TRUE(pixelIs(*image, 20, 30, clear));
    EXPECT_TRUE(pixelIs(*image, 10, 20, clear));
}

TEST_F(LayerRenderTest, ShapeLayerEvenOddRuleLeavesAHole) {
    auto root = box({0, 0, 40, 40});
    auto shape = ui::ShapeLayer::create();
    shape->setFrame({0, 0, 40, 40});
    ui::Path ring = ui::Path::rect({0, 0, 40, 40});
    ring.append(ui::Path::rect({10, 10, 20, 20}));
    shape->setPath(ring);
    shape->setFillColor(red);
    root->addSublayer(shape);
    EXPECT_TRUE(pixelIs(*render(*root), 20, 20, red));
    shape->setFillRule(ui::FillRule::evenOdd);
    EXPECT_TRUE(pixelIs(*render(*root), 20, 20, clear));
    EXPECT_TRUE(pixelIs(*render(*root), 5, 5, red));
}

TEST_F(LayerRenderTest, GradientsRunFromStartToEnd) {
    auto root = box({0, 0, 100, 100});
    auto gradient = ui::GradientLayer::create();
    gradient->setFrame({0, 0, 100, 100});
    gradient->setColors({red, blue});
    root->addSublayer(gradient);
    auto image = render(*root);
    EXPECT_TRUE(pixelIs(*image, 50, 0, red, 0.02));
    EXPECT_TRUE(pixelIs(*image, 50, 99, blue, 0.02));
    EXPECT_TRUE(pixelIs(*image, 50, 50, ui::mix(red, blue, 0.5), 0.02));

    gradient->setLocations({0.8, 1.0});  // red until 80 %
    EXPECT_TRUE(pixelIs(*render(*root), 50, 70, red, 0.02));

    gradient->setLocations({});
    gradient->setStartPoint({0, 0.5});
    gradient->setEndPoint({1, 0.5});
    image = render(*root);
    EXPECT_TRUE(pixelIs(*image, 0, 50, red, 0.02));
    EXPECT_TRUE(pixelIs(*image, 99, 50, blue, 0.02));

    gradient->setType(ui::GradientLayer::Type::radial);
    gradient->setStartPoint({0.5, 0.5});
    gradient->setEndPoint({1, 1});
    image = render(*root);
    EXPECT_TRUE(pixelIs(*image, 50, 50, red, 0.02));
    EXPECT_TRUE(pixelIs(*image, 0, 0, blue, 0.02));
    EXPECT_TRUE(pixelIs(*image, 75, 50, ui::mix(red, blue, 0.5), 0.03));
}

TEST_F(LayerRenderTest, ReplicatorDrawsEachInstanceFurtherTransformed) {
    auto root = box({0, 0, 40, 10});
    auto replicator = ui::ReplicatorLayer::create();
    replicator->setFrame({0, 0, 40, 10});
    replicator->setInstanceCount(3);
    replicator->setInstanceTransform(ui::Transform3D::translation(10, 0));
    replicator->addSublayer(box({0, 0, 5, 10}, red));
    root->addSublayer(replicator);
    auto image = render(*root);
    for (int x : {2, 12, 22}) EXPECT_TRUE(pixelIs(*image, x, 5, red)) << x;
    for (int x : {7, 17, 32}) EXPECT_TRUE(pixelIs(*image, x, 5, clear)) << x;
}

TEST_F(LayerRenderTest, PresentationValuesShowTheAnimationAtTheClockTime) {
    auto root = box({0, 0, 40, 10});
    auto mover = box({0, 0, 10, 10}, red);
    root->addSublayer(mover);
    ui::BasicAnimation move("position.x");
    move.fromValue = 5.0;
    move.toValue = 35.0;
    move.duration = 1;
    move.timingFunction = ui::MediaTimingFunction::linear();
    mover->addAnimation(move, "move");
    advance(0.5);  // halfway: the layer shows centred at x = 20

    auto model = render(*root);
    EXPECT_TRUE(pixelIs(*model, 5, 5, red));
    EXPECT_TRUE(pixelIs(*model, 20, 5, clear));
    auto onScreen = render(*root, 1, true);
    EXPECT_TRUE(pixelIs(*onScreen, 20, 5, red));
    EXPECT_TRUE(pixelIs(*onScreen, 5, 5, clear));
}

TEST_F(LayerRenderTest, WritesPngThatReadsBack) {
    auto root = box({0, 0, 4, 3}, red.withAlpha(0.5));
    auto image = render(*root);
    const auto path = foundation::FileLocations::temporary() / "out.png";
    ASSERT_TRUE(writePng(*image, path));
    auto back = ui::Image::fromFile(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixelWidth(), 4);
    EXPECT_TRUE(pixelIs(*back, 1, 1, red.withAlpha(0.5)));
}


// The blur a shadow and a frosted glass use: each channel of a pixel on its own, its average
// exact, symmetric about what it spreads.
struct BlurCase {
    double sigma;
    int x0, y0, x1, y1;  // the region blurred, partly outside the 48 x 40 picture in some
};

class BlurTest : public ::testing::TestWithParam<BlurCase> {};

constexpr int kBlurWidth = 48, kBlurHeight = 40;

std::uint8_t samplePixel(int x, int y, int channel) { return std::uint8_t((x * 37 + y * 91 + channel * 53) ^ (x * y)); }

TEST_P(BlurTest, EachChannelOfAPixelBlursAsThatChannelAlone) {
    const auto& c = GetParam();
    for (const auto edges : {detail::BlurEdges::clear, detail::BlurEdges::extended}) {
        SCOPED_TRACE(edges == detail::BlurEdges::clear ? "clear edges" : "extended edges");
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kBlurWidth, kBlurHeight);
        const int stride = cairo_image_surface_get_stride(surface);
        std::uint8_t* data = cairo_image_surface_get_data(surface);
        std::vector<std::vector<std::uint8_t>> planes(4, std::vector<std::uint8_t>(std::size_t(kBlurWidth * kBlurHeight)));
        for (int y = 0; y < kBlurHeight; ++y) {
            for (int x = 0; x < kBlurWidth; ++x) {
                for (int channel = 0; channel < 4; ++channel) {
                    data[y * stride + x * 4 + channel] = samplePixel(x, y, channel);
                    planes[std::size_t(channel)][std::size_t(y * kBlurWidth + x)] = samplePixel(x, y, channel);
                }
            }
        }
        cairo_surface_mark_dirty(surface);
        detail::blurImageRegion(surface, c.x0, c.y0, c.x1, c.y1, c.sigma, edges);
        cairo_surface_flush(surface);
        for (auto& plane : planes) {
            detail::blurAlpha(plane.data(), kBlurWidth, std::max(0, c.x0), std::max(0, c.y0), std::min(kBlurWidth, c.x1),
                              std::min(kBlurHeight, c.y1), c.sigma, edges);
        }
        int differing = 0, changed = 0;
        for (int y = 0; y < kBlurHeight; ++y) {
            for (int x = 0; x < kBlurWidth; ++x) {
                for (int channel = 0; channel < 4; ++channel) {
                    const auto value = data[y * stride + x * 4 + channel];
                    differing += value != planes[std::size_t(channel)][std::size_t(y * kBlurWidth + x)];
                    changed += value != samplePixel(x, y, channel);
                }
            }
        }
        cairo_surface_destroy(surface);
        EXPECT_EQ(differing, 0);
        EXPECT_GT(changed, 0);
    }
}

TEST_P(BlurTest, AnEvenPlaneKeepsItsValueWhereTheWindowStaysInside) {
    const auto& c = GetParam();
    constexpr int size = 120;
    // Beyond the plane counts as empty; three boxes reach less than 2 sigma + 1 each way.
    const int inset = 3 * (int(2 * c.sigma) + 2);
    ASSERT_LT(2 * inset, size);
    for (const int value : {1, 128, 255}) {
        std::vector<std::uint8_t> plane(std::size_t(size * size), std::uint8_t(value));
        detail::blurAlpha(plane.data(), size, 0, 0, size, size, c.sigma);
        if (value == 255) {
            EXPECT_LT(plane[0], value);  // the corner takes in the empty outside
        }
        for (int y = inset; y < size - inset; ++y) {
            for (int x = inset; x < size - inset; ++x) {
                ASSERT_EQ(plane[std::size_t(y * size + x)], value) << "at " << x << ", " << y << " of " << value;
            }
        }
    }
}

// A frosted glass's page goes on past the region's edges: an even plane stays even to its corners.
TEST_P(BlurTest, WithExtendedEdgesAnEvenPlaneKeepsItsValueToItsCorners) {
    const auto& c = GetParam();
    constexpr int size = 60;
    for (const int value : {1, 128, 255}) {
        std::vector<std::uint8_t> plane(std::size_t(size * size), std::uint8_t(value));
        detail::blurAlpha(plane.data(), size, 0, 0, size, size, c.sigma, detail::BlurEdges::extended);
        EXPECT_EQ(std::count(plane.begin(), plane.end(), std::uint8_t(value)), size * size) << value;
    }
}

TEST_P(BlurTest, ADotSpreadsTheSameWayToEitherSide) {
    const auto& c = GetParam();
    constexpr int size = 41, centre = 20;
    std::vector<std::uint8_t> plane(std::size_t(size * size), 0);
    plane[std::size_t(centre * size + centre)] = 255;
    detail::blurAlpha(plane.data(), size, 0, 0, size, size, c.sigma);
    const auto at = [&](int x, int y) { return plane[std::size_t(y * size + x)]; };
    EXPECT_LT(at(centre, centre), 255);
    for (int d = 1; d < centre; ++d) {
        EXPECT_EQ(at(centre - d, centre), at(centre + d, centre)) << d;
        EXPECT_EQ(at(centre, centre - d), at(centre, centre + d)) << d;
        EXPECT_LE(at(centre + d, centre), at(centre + d - 1, centre)) << d;
    }
}

// A blur of 0.8 pixels is one box three wide each way; its averages round to the nearest, the
// halves up, so sums that are whole multiples of three must come out whole.
TEST(BlurAverages, AThreeWideBoxRoundsEachAverageToTheNearest) {
    std::vector<std::uint8_t> plane;
    for (int row = 0; row < 3; ++row) plane.insert(plane.end(), {2, 0, 0, 5});
    detail::blurAlpha(plane.data(), 4, 0, 0, 4, 3, 0.8);
    EXPECT_EQ(plane, (std::vector<std::uint8_t>{1, 1, 1, 1, 1, 1, 2, 2, 1, 1, 1, 1}));
}

INSTANTIATE_TEST_SUITE_P(Sigmas, BlurTest,
                         ::testing::Values(BlurCase{0.8, 0, 0, kBlurWidth, kBlurHeight},
                                           BlurCase{3, 5, 4, 40, 33}, BlurCase{6.5, -10, -3, 30, 60},
                                           BlurCase{2, 12, 0, 13, kBlurHeight}));

}  // namespace
}  // namespace kartova::render::test
