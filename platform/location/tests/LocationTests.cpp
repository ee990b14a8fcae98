#include "location/Location.hpp"

#include "foundation/SharedInstances.hpp"

#include <gtest/gtest.h>

#include <numbers>

namespace kartova::location {
namespace {

class LocationTest : public ::testing::Test {
protected:
    void TearDown() override { foundation::resetSharedInstances(); }
};

TEST_F(LocationTest, EveryManagerSeesTheDevicesLastFix) {
    EXPECT_FALSE(LocationManager().location());
    LocationManager::setDeviceLocation(Location(32.08, 34.78));
    const auto fix = LocationManager().location();
    ASSERT_TRUE(fix);
    EXPECT_EQ(fix->coordinate(), (LocationCoordinate2D{32.08, 34.78}));
    LocationManager::setDeviceLocation(std::nullopt);
    EXPECT_FALSE(LocationManager().location());
}

TEST_F(LocationTest, DistanceIsGreatCircleMetresEitherWay) {
    const Location a(0, 10), b(0, 11);
    const double oneDegree = maps::kEarthRadiusMeters * std::numbers::pi / 180;
    EXPECT_NEAR(a.distance(b), oneDegree, 1e-6);
    EXPECT_NEAR(b.distance(a), oneDegree, 1e-6);
    EXPECT_EQ(a.distance(a), 0);
}

TEST_F(LocationTest, MapsApplicationRecordsWhatItOpens) {
    MapItem item({32.1, 34.8});
    item.setName("Main St");
    EXPECT_TRUE(item.openInMaps(DirectionsMode::driving));
    MapItem::setMapsApplicationAvailable(false);
    EXPECT_FALSE(item.openInMaps());
    const auto opened = MapItem::openedItems();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].name, "Main St");
    EXPECT_EQ(opened[0].coordinate, (LocationCoordinate2D{32.1, 34.8}));
    EXPECT_EQ(opened[0].directionsMode, DirectionsMode::driving);
}

}  // namespace
}  // namespace kartova::location
