#include "kartova/elements/widgets/ShapeUtility.hpp"

#include "support/KartovaTest.hpp"
#include "ui/layers/Path.hpp"
#include "ui/layers/ShapeLayers.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

using ui::Path;
using ui::Point;

const ui::Color kRed = ui::Color::rgb255(255, 0, 0);

std::vector<Point> pointsOf(const ui::ShapeLayer& layer) {
    std::vector<Point> points;
    if (!layer.path()) return points;
    for (const auto& element : layer.path()->elements()) {
        if (element.kind == Path::Kind::moveTo || element.kind == Path::Kind::lineTo) points.push_back(element.points[0]);
    }
    return points;
}

void expectStroked(const ui::ShapeLayer& layer, double lineWidth) {
    EXPECT_EQ(layer.strokeColor(), kRed);
    EXPECT_FALSE(layer.fillColor()) << "stroked marks are not filled";
    EXPECT_EQ(layer.lineWidth(), lineWidth);
}

TEST(ShapeUtility, CheckMarkRunsThroughThePaddedBox) {
    const auto layer = ShapeUtility::createCheckmarkLayer({40, 40}, 5, 3, kRed);
    expectStroked(*layer, 3);
    EXPECT_EQ(layer->frame(), (ui::Rect{0, 0, 40, 40}));
    EXPECT_EQ(layer->lineCap(), ui::LineCap::round);
    EXPECT_EQ(layer->lineJoin(), ui::LineJoin::round);
    const auto points = pointsOf(*layer);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0], (Point{5, 20}));
    EXPECT_NEAR(points[1].x, 30.0 / 2.2 + 5, 1e-9);
    EXPECT_NEAR(points[1].y, 32, 1e-9);
    EXPECT_EQ(points[2], (Point{35, 5}));
    EXPECT_FALSE(layer->path()->elements().back().kind == Path::Kind::close) << "an open stroke";
}

TEST(ShapeUtility, ExclamationMarkIsABarAndADotInAPlainContainer) {
    const auto container = ShapeUtility::createExclamationMarkLayer({60, 100}, 7, kRed);
    EXPECT_FALSE(container->path()) << "the container draws nothing itself";
    ASSERT_EQ(container->sublayers().size(), 2u);
    const auto* bar = dynamic_cast<ui::ShapeLayer*>(container->sublayers()[0].get());
    const auto* dot = dynamic_cast<ui::ShapeLayer*>(container->sublayers()[1].get());
    ASSERT_TRUE(bar && dot);
    for (const auto* stroke : {bar, dot}) {
        expectStroked(*stroke, 7);
        EXPECT_EQ(stroke->frame(), (ui::Rect{0, 0, 60, 100}));
        EXPECT_EQ(stroke->lineCap(), ui::LineCap::butt);
    }
    const auto barPoints = pointsOf(*bar);
    const auto dotPoints = pointsOf(*dot);
    ASSERT_EQ(barPoints.size(), 2u);
    ASSERT_EQ(dotPoints.size(), 2u);
    EXPECT_NEAR(barPoints[0].y, 20, 1e-9);
    EXPECT_NEAR(barPoints[1].y, 63, 1e-9);
    EXPECT_NEAR(dotPoints[0].y, 73, 1e-9);
    EXPECT_NEAR(dotPoints[1].y, 80, 1e-9);
    for (const auto& p : {barPoints[0], barPoints[1], dotPoints[0], dotPoints[1]}) EXPECT_EQ(p.x, 30);
}

TEST(ShapeUtility, CircleUsesOnlyTheSizeAndShrinksInsideTheFrame) {
    const auto inside = ShapeUtility::createCircleLayer({10, 10, 40, 40}, 4, kRed, true);
    expectStroked(*inside, 4);
    EXPECT_EQ(inside->frame(), (ui::Rect{0, 0, 36, 36}));
    ASSERT_TRUE(inside->path());
    const auto& arc = inside->path()->elements().front();
    EXPECT_EQ(arc.kind, Path::Kind::arc);
    EXPECT_EQ(arc.radius, 18);
    EXPECT_EQ(arc.points[0], (Point{18, 18}));

    const auto outside = ShapeUtility::createCircleLayer({10, 10, 40, 40}, 4, kRed, false);
    EXPECT_EQ(outside->frame(), (ui::Rect{0, 0, 40, 40}));
    EXPECT_EQ(outside->path()->elements().front().radius, 20);
}

TEST(ShapeUtility, SquareTakesItsSideFromTheWidth) {
    const auto layer = ShapeUtility::createSquareLayer({30, 50}, 1.5, kRed);
    expectStroked(*layer, 1.5);
    EXPECT_EQ(layer->frame(), (ui::Rect{0, 0, 30, 50}));
    EXPECT_EQ(pointsOf(*layer), (std::vector<Point>{{0, 0}, {30, 0}, {30, 30}, {0, 30}}));
    EXPECT_EQ(layer->path()->elements().back().kind, Path::Kind::close);
}

}  // namespace
}  // namespace kartova
