#include "ui/core/AttributedString.hpp"
#include "ui/core/Color.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/core/Geometry.hpp"
#include "ui/core/IndexPath.hpp"

#include <gtest/gtest.h>

#include <set>

namespace kartova::ui {
namespace {

TEST(RectTest, EdgesContainmentAndSetOperations) {
    const Rect r{10, 20, 30, 40};
    EXPECT_EQ(r.maxX(), 40);
    EXPECT_EQ(r.maxY(), 60);
    EXPECT_EQ(r.center(), (Point{25, 40}));
    EXPECT_TRUE(r.contains(Point{10, 20}));
    EXPECT_FALSE(r.contains(Point{40, 20}));  // max edge is outside
    EXPECT_EQ(Rect(0, 0, 10, 10).intersection({5, 5, 10, 10}), Rect(5, 5, 5, 5));
    EXPECT_TRUE(Rect(0, 0, 10, 10).intersection({20, 20, 1, 1}).isNull());
    EXPECT_EQ(Rect(0, 0, 10, 10).unionWith({20, 20, 5, 5}), Rect(0, 0, 25, 25));
    EXPECT_EQ(Rect(10, 10, -5, -5).standardized(), Rect(5, 5, 5, 5));
    EXPECT_EQ(Rect(0.4, 0.6, 10.2, 1).integral(), Rect(0, 0, 11, 2));
    EXPECT_TRUE(Rect(0, 0, 10, 10).insetBy(6, 0).isNull());
    EXPECT_EQ(Rect(0, 0, 100, 50).inset({5, 10, 15, 20}), Rect(10, 5, 70, 30));
}

TEST(RectTest, DividedSplitsFromEachEdge) {
    const Rect r{0, 0, 100, 50};
    struct Case {
        RectEdge edge;
        Rect slice;
        Rect rest;
    };
    const Case cases[] = {
        {RectEdge::minX, {0, 0, 30, 50}, {30, 0, 70, 50}},
        {RectEdge::maxX, {70, 0, 30, 50}, {0, 0, 70, 50}},
        {RectEdge::minY, {0, 0, 100, 30}, {0, 30, 100, 20}},
        {RectEdge::maxY, {0, 20, 100, 30}, {0, 0, 100, 20}},
    };
    for (const auto& c : cases) {
        const auto [slice, rest] = r.divided(30, c.edge);
        EXPECT_EQ(slice, c.slice);
        EXPECT_EQ(rest, c.rest);
    }
}

TEST(AffineTransformTest, ConcatenationOrderAndInverse) {
    const auto t = AffineTransform::scale(2, 2).concatenating(AffineTransform::translation(10, 0));
    EXPECT_EQ(t.apply(Point{1, 1}), (Point{12, 2}));  // scale first, then move
    const auto u = AffineTransform::identity().translatedBy(10, 0).scaledBy(2, 2);
    EXPECT_EQ(u.apply(Point{1, 1}), (Point{12, 2}));
    EXPECT_TRUE(nearlyEqual(t.inverted().apply(Point{12, 2}), Point{1, 1}));
    const auto r = AffineTransform::rotation(kPi / 2);
    EXPECT_TRUE(nearlyEqual(r.apply(Point{1, 0}), Point{0, 1}));
    EXPECT_TRUE(nearlyEqual(r.apply(Rect{0, 0, 10, 20}), Rect{-20, 0, 20, 10}));
    // A singular transform inverts to itself, as the toolkit does.
    EXPECT_EQ(AffineTransform::scale(0, 1).inverted(), AffineTransform::scale(0, 1));
}

TEST(Transform3DTest, AffineRoundTripAndReadings) {
    const auto affine = AffineTransform::rotation(0.3).scaledBy(2, 3).translatedBy(5, 6);
    const auto t = Transform3D::fromAffine(affine);
    EXPECT_TRUE(t.isAffine());
    EXPECT_EQ(t.affine(), affine);
    const auto s = Transform3D::scale(-1, 1, 1);
    EXPECT_EQ(s.scaleX(), 1);  // magnitude; the mirror shows in m11
    EXPECT_EQ(s.m11, -1);
    EXPECT_NEAR(Transform3D::rotation(0.5, 0, 0, 1).rotationZ(), 0.5, 1e-12);
    EXPECT_EQ(Transform3D::scale(2, 2).concatenating(Transform3D::translation(1, 0)).m41, 1);
}

TEST(ColorTest, HexParsingAndFormatting) {
    struct Case {
        const char* hex;
        std::optional<Color> expected;
    };
    const Case cases[] = {
        {"#FF0000", Color::rgba(1, 0, 0, 1)},
        {"00ff00", Color::rgba(0, 1, 0, 1)},
        {"#0000FF80", Color::rgba(0, 0, 1, 128 / 255.0)},
        {"#FFF", Color::rgba(1, 1, 1, 1)},
        {"#12345", std::nullopt},
        {"#GG0000", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto parsed = Color::fromHex(c.hex);
        ASSERT_EQ(parsed.has_value(), c.expected.has_value()) << c.hex;
        if (parsed) {
            EXPECT_TRUE(nearlyEqual(*parsed, *c.expected)) << c.hex;
        }
    }
    EXPECT_EQ(Color::rgb255(150, 24, 33).toHex(), "#961821");
    EXPECT_EQ(Color::rgb255(166, 160, 151, 0.8).toHex(true), "#A6A097CC");
    EXPECT_EQ(Color::fromHex("#A6A097CC")->toHex(true), "#A6A097CC");
}

TEST(IndexPathTest, OrdersBySectionThenItem) {
    std::set<IndexPath> paths{{3, 1}, {0, 2}, {1, 1}, {0, 0}};
    std::vector<IndexPath> ordered(paths.begin(), paths.end());
    EXPECT_EQ(ordered, (std::vector<IndexPath>{{0, 0}, {1, 1}, {3, 1}, {0, 2}}));
    EXPECT_EQ(IndexPath::forRow(4, 2).row(), 4);
}

TEST(AttributedStringTest, RunsSplitMergeAndCountUtf16) {
    AttributedString s("ab\xF0\x9F\x8D\x8E" "cd");  // a, b, a pineapple (two UTF-16 units), c, d
    EXPECT_EQ(s.length(), 6u);
    TextAttributes bold;
    bold.font = Font::boldSystem(12);
    s.addAttributes(bold, {1, 3});
    ASSERT_EQ(s.runs().size(), 3u);
    EXPECT_EQ(s.runs()[1].range, (TextRange{1, 3}));
    TextRange effective;
    EXPECT_EQ(s.attributesAt(2, &effective).font, Font::boldSystem(12));
    EXPECT_EQ(effective, (TextRange{1, 3}));
    TextAttributes red;
    red.foregroundColor = Color::redColor();
    s.addAttributes(red, {0, 6});
    EXPECT_EQ(s.attributesAt(2).font, Font::boldSystem(12));  // merged, not replaced
    s.setAttributes({}, {0, 6});
    EXPECT_EQ(s.runs().size(), 1u);  // equal neighbours coalesce
    EXPECT_EQ(s.substring({2, 2}).string(), "\xF0\x9F\x8D\x8E");
}

TEST(DeviceProfileTest, ProfilesMatchTheirPhones) {
    const auto standard = DeviceProfile::standard();
    EXPECT_EQ(standard.screenSize, (Size{375, 667}));
    EXPECT_EQ(standard.scale, 2);
    EXPECT_EQ(standard.statusBarHeight, 20);
    EXPECT_EQ(standard.keyboardHeight, 260);
    const auto tall = DeviceProfile::tall();
    EXPECT_EQ(tall.screenSize, (Size{375, 812}));
    EXPECT_EQ(tall.scale, 3);
    EXPECT_EQ(tall.safeAreaInsets.bottom, 34);
    EXPECT_EQ(DeviceProfile::compact().screenSize, (Size{320, 568}));
    EXPECT_EQ(DeviceProfile::large().screenSize, (Size{414, 896}));
    const auto medium = DeviceProfile::medium();
    EXPECT_EQ(medium.screenSize, (Size{390, 844}));
    EXPECT_EQ(medium.safeAreaInsets.bottom, 34);
    Screen::main().setProfile(tall);
    EXPECT_EQ(Screen::main().bounds(), (Rect{0, 0, 375, 812}));
    Screen::main().reset();
    EXPECT_EQ(Screen::main().scale(), 2);
}

}  // namespace
}  // namespace kartova::ui
