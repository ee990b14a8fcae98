#include "dispatch/Clock.hpp"
#include "dispatch/MainQueue.hpp"
#include "maps/Geometry.hpp"
#include "maps/MapSnapshotter.hpp"
#include "ui/images/Image.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace kartova::maps {
namespace {

// The point `meters` away from `from` along `bearingDegrees` (0 north, 90 east) on our sphere.
LocationCoordinate2D destination(LocationCoordinate2D from, double bearingDegrees, double meters) {
    const double r = std::numbers::pi / 180;
    const double d = meters / kEarthRadiusMeters;
    const double phi = from.latitude * r, lambda = from.longitude * r, theta = bearingDegrees * r;
    const double phi2 = std::asin(std::sin(phi) * std::cos(d) + std::cos(phi) * std::sin(d) * std::cos(theta));
    const double lambda2 =
        lambda + std::atan2(std::sin(theta) * std::sin(d) * std::cos(phi), std::cos(d) - std::sin(phi) * std::sin(phi2));
    return {phi2 / r, lambda2 / r};
}

TEST(MapsGeometry, DistanceMatchesKnownArcs) {
    // A quarter of a meridian, and one degree of the equator.
    EXPECT_NEAR(distance({0, 0}, {90, 0}), kEarthRadiusMeters * std::numbers::pi / 2, 1e-6);
    EXPECT_NEAR(distance({0, 10}, {0, 11}), kEarthRadiusMeters * std::numbers::pi / 180, 1e-6);
    EXPECT_DOUBLE_EQ(distance({52.1, 4.3}, {52.1, 4.3}), 0);
    EXPECT_NEAR(distance({52, 4}, {48.8, 2.3}), distance({48.8, 2.3}, {52, 4}), 1e-9);
}

class RegionEnclosesCircle : public ::testing::TestWithParam<double> {};

TEST_P(RegionEnclosesCircle, EveryPointOnTheCircleLiesInsideTheSpans) {
    const LocationCoordinate2D center{GetParam(), 13.4};
    const double radius = 5000;
    const auto region = regionMakeWithDistance(center, 2 * radius, 2 * radius);
    for (int bearing = 0; bearing < 360; bearing += 5) {
        const auto p = destination(center, bearing, radius);
        EXPECT_LE(std::abs(p.latitude - center.latitude), region.span.latitudeDelta / 2 + 1e-12) << bearing;
        EXPECT_LE(std::abs(p.longitude - center.longitude), region.span.longitudeDelta / 2 + 1e-12) << bearing;
    }
    // And the spans are tight: the due-north point touches the latitude bound.
    EXPECT_NEAR(destination(center, 0, radius).latitude - center.latitude, region.span.latitudeDelta / 2, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Latitudes, RegionEnclosesCircle, ::testing::Values(0.0, 45.0, -60.0, 80.0));

TEST(MapsGeometry, RegionNearThePoleWrapsTheWholeParallel) {
    const auto region = regionMakeWithDistance({89.99, 0}, 10000, 10000);
    EXPECT_DOUBLE_EQ(region.span.longitudeDelta, 360);
}

TEST(MapsGeometry, MercatorRoundTripsAndOrientsNorthUp) {
    const LocationCoordinate2D c{52.37, 4.89};
    const auto back = coordinateForMapPoint(mapPointForCoordinate(c));
    EXPECT_NEAR(back.latitude, c.latitude, 1e-9);
    EXPECT_NEAR(back.longitude, c.longitude, 1e-9);
    const auto origin = mapPointForCoordinate({0, 0});
    EXPECT_DOUBLE_EQ(origin.x, kMapWorldSize / 2);
    EXPECT_NEAR(origin.y, kMapWorldSize / 2, 1e-6);
    EXPECT_LT(mapPointForCoordinate({10, 0}).y, origin.y);  // north is up
}

class SnapshotterTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& queue = dispatch::MainQueue::shared();
        queue.bindToCurrentThread();
        queue.setClock(std::make_shared<dispatch::ManualClock>());
    }
    void TearDown() override { dispatch::MainQueue::shared().reset(); }

    struct Outcome {
        bool called = false;
        std::shared_ptr<const MapSnapshot> snapshot;
        std::optional<std::string> error;
    };

    Outcome take(MapSnapshotter::Options options) {
        auto outcome = std::make_shared<Outcome>();
        MapSnapshotter snapshotter(std::move(options));
        snapshotter.start([outcome](std::shared_ptr<const MapSnapshot> snapshot, std::optional<std::string> error) {
            *outcome = {true, std::move(snapshot), std::move(error)};
        });
        EXPECT_TRUE(dispatch::MainQueue::shared().runUntil([&] { return outcome->called; }));
        return *outcome;
    }
};

TEST_F(SnapshotterTest, CentreFallsMidImageAndNeighboursOnTheirSides) {
    const LocationCoordinate2D center{52.0, 5.0};
    auto result = take({regionMakeWithDistance(center, 3500, 3500), ui::Size{200, 120}, 3});
    ASSERT_TRUE(result.snapshot) << result.error.value_or("");
    const auto& image = *result.snapshot->image();
    EXPECT_EQ(image.pixelWidth(), 600);
    EXPECT_EQ(image.pixelHeight(), 360);
    EXPECT_DOUBLE_EQ(image.scale(), 3);

    const auto mid = result.snapshot->pointForCoordinate(center);
    EXPECT_NEAR(mid.x, 100, 1e-9);
    EXPECT_NEAR(mid.y, 60, 1e-9);
    const auto east = result.snapshot->pointForCoordinate({52.0, 5.01});
    const auto north = result.snapshot->pointForCoordinate({52.01, 5.0});
    EXPECT_GT(east.x, mid.x);
    EXPECT_NEAR(east.y, mid.y, 1e-9);
    EXPECT_LT(north.y, mid.y);

    // The whole region is shown: its north edge lies on the image (the tighter side fills it).
    const auto region = regionMakeWithDistance(center, 3500, 3500);
    const auto top = result.snapshot->pointForCoordinate({52.0 + region.span.latitudeDelta / 2, 5.0});
    EXPECT_NEAR(top.y, 0, 1e-6);
}

TEST_F(SnapshotterTest, DefaultSizeAndAntimeridianNeighbours) {
    auto result = take({regionMakeWithDistance({0, 179.99}, 5000, 5000), std::nullopt, 1});
    ASSERT_TRUE(result.snapshot);
    EXPECT_EQ(result.snapshot->image()->pixelWidth(), 256);
    // Just across the meridian is still just east of the centre, not a world away.
    const auto across = result.snapshot->pointForCoordinate({0, -179.995});
    EXPECT_GT(across.x, 128);
    EXPECT_LT(across.x, 256);
}

TEST_F(SnapshotterTest, InvalidRequestsFail) {
    const auto good = regionMakeWithDistance({10, 10}, 1000, 1000);
    EXPECT_TRUE(take({{{95, 0}, good.span}, ui::Size{10, 10}, 1}).error);
    EXPECT_TRUE(take({{{10, 10}, {0, 0}}, ui::Size{10, 10}, 1}).error);
    EXPECT_TRUE(take({good, ui::Size{0, 10}, 1}).error);
    EXPECT_FALSE(take({good, ui::Size{10, 10}, 1}).error);
}

TEST_F(SnapshotterTest, CancelledSnapshotNeverCompletes) {
    bool called = false;
    MapSnapshotter snapshotter({regionMakeWithDistance({10, 10}, 1000, 1000), ui::Size{10, 10}, 1});
    snapshotter.start([&](auto, auto) { called = true; });
    snapshotter.cancel();
    // Give the background drawing time to finish and post whatever it would.
    dispatch::MainQueue::shared().runUntil([] { return false; }, 0.2);
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace kartova::maps
