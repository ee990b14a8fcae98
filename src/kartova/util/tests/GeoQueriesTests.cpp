#include "kartova/util/GeoQueries.hpp"

#include "objectdb/Schema.hpp"
#include "support/KartovaTest.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace kartova {
namespace {

// Any record with two floating-point position fields will do; the catalogue's stores are one.
class Spot : public db::Record<Spot> {
public:
    using Record::Record;
    static const db::ObjectSchema& schema() {
        static const db::ObjectSchema s = db::ObjectSchema::Builder("Spot")
                                              .string("name").primaryKey()
                                              .floating("lat")
                                              .floating("lon")
                                              .build();
        return s;
    }
    std::string name() const { return get<std::string>("name"); }
};

constexpr const char* kLat = "lat";
constexpr const char* kLon = "lon";

// `meters` from `from` along `bearing` degrees on the sphere distances are measured on.
maps::LocationCoordinate2D destination(maps::LocationCoordinate2D from, double bearing, double meters) {
    const double r = std::numbers::pi / 180, d = meters / maps::kEarthRadiusMeters;
    const double phi = from.latitude * r, theta = bearing * r;
    const double phi2 = std::asin(std::sin(phi) * std::cos(d) + std::cos(phi) * std::sin(d) * std::cos(theta));
    const double dLambda = std::atan2(std::sin(theta) * std::sin(d) * std::cos(phi), std::cos(d) - std::sin(phi) * std::sin(phi2));
    return {phi2 / r, from.longitude + dLambda / r};
}

template <class T>
std::vector<std::string> names(const T& records) {
    std::vector<std::string> out;
    for (const auto& record : records) out.push_back(Spot(record).name());
    return out;
}

class GeoQueriesTest : public test::KartovaTest {
protected:
    std::shared_ptr<db::Database> database;
    const maps::LocationCoordinate2D center{52.0, 5.0};

    void SetUp() override {
        KartovaTest::SetUp();
        db::Configuration configuration;
        configuration.file = root() / "geo.kdb";
        configuration.objectTypes = db::recordTypes<Spot>();
        std::string error;
        database = db::Database::open(configuration, &error);
        ASSERT_NE(database, nullptr) << error;
    }
    void TearDown() override {
        database.reset();
        KartovaTest::TearDown();
    }

    void add(const std::string& name, maps::LocationCoordinate2D at) {
        ASSERT_FALSE(database->write([&] {
            Spot spot;
            spot.set("name", name);
            spot.set("lat", at.latitude);
            spot.set("lon", at.longitude);
            database->add(spot);
        }));
    }
    db::Results<Spot> all() { return database->objects<Spot>(); }
};

TEST_F(GeoQueriesTest, BoxIsInclusiveOnEveryEdge) {
    add("top", {53.0, 5.0});
    add("right", {52.0, 6.0});
    add("bottomLeftCorner", {51.0, 4.0});
    add("inside", {52.0, 5.0});
    add("justNorth", {53.0001, 5.0});
    add("justWest", {52.0, 3.9999});
    const GeoBox box{{53.0, 4.0}, {51.0, 6.0}};
    EXPECT_EQ(names(GeoQueries::findInBox<Spot>(*database, box, kLat, kLon)),
              (std::vector<std::string>{"top", "right", "bottomLeftCorner", "inside"}));
}

TEST_F(GeoQueriesTest, RegionBoxIsCentrePlusMinusHalfTheSpans) {
    const auto box = GeoQueries::geoBox(maps::CoordinateRegion{{10, 20}, {2, 4}});
    EXPECT_DOUBLE_EQ(box.topLeft.latitude, 11);
    EXPECT_DOUBLE_EQ(box.topLeft.longitude, 18);
    EXPECT_DOUBLE_EQ(box.bottomRight.latitude, 9);
    EXPECT_DOUBLE_EQ(box.bottomRight.longitude, 22);
}

TEST_F(GeoQueriesTest, RadiusKeepsTheCircleNotTheBoxCorners) {
    const auto onCircle = destination(center, 90, 1000);
    const double radius = maps::distance(center, onCircle);
    add("far", destination(center, 0, 5000));
    add("onCircle", onCircle);
    add("boxCorner", destination(center, 45, 1300));  // inside the box, outside the circle
    add("near", destination(center, 180, 400));
    add("centre", center);

    const auto boxed = GeoQueries::filterGeoBox(all(), GeoQueries::geoBox(center, radius), kLat, kLon);
    EXPECT_EQ(boxed.count(), 4u);

    EXPECT_EQ(names(GeoQueries::filterGeoRadius(all(), center, radius, std::nullopt, kLat, kLon)),
              (std::vector<std::string>{"onCircle", "near", "centre"}));
    EXPECT_EQ(names(GeoQueries::filterGeoRadius(all(), center, radius, true, kLat, kLon)),
              (std::vector<std::string>{"centre", "near", "onCircle"}));
    const auto farthestFirst = GeoQueries::findNearby<Spot>(*database, center, radius, false, kLat, kLon);
    EXPECT_EQ(names(farthestFirst), (std::vector<std::string>{"onCircle", "near", "centre"}));
    EXPECT_NEAR(GeoQueries::distance(farthestFirst[0]), radius, 1e-6);
    EXPECT_NEAR(GeoQueries::distance(farthestFirst[1]), 400, 1e-6);
    EXPECT_EQ(GeoQueries::distance(farthestFirst[2]), 0);
}

TEST_F(GeoQueriesTest, ZeroRadiusFindsOnlyTheExactPosition) {
    add("centre", center);
    add("oneMetre", destination(center, 0, 1));
    EXPECT_EQ(names(GeoQueries::findNearby<Spot>(*database, center, 0, true, kLat, kLon)),
              (std::vector<std::string>{"centre"}));
}

TEST_F(GeoQueriesTest, SortByDistanceSeesEveryRecordAndEachHandleKeepsItsOwnDistance) {
    add("a", destination(center, 0, 9000));
    add("b", destination(center, 90, 100));
    add("c", destination(center, 200, 3000));
    const auto nearest = GeoQueries::sortByDistance(all(), center, true, kLat, kLon);
    EXPECT_EQ(names(nearest), (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(names(GeoQueries::sortByDistance(all(), center, false, kLat, kLon)),
              (std::vector<std::string>{"a", "c", "b"}));

    // The distance belongs to the handle a query returned, never to the stored record.
    const auto fromElsewhere = GeoQueries::sortByDistance(all(), destination(center, 90, 100), true, kLat, kLon);
    EXPECT_EQ(fromElsewhere[0].name(), "b");
    EXPECT_NEAR(GeoQueries::distance(fromElsewhere[0]), 0, 1e-6);
    EXPECT_NEAR(GeoQueries::distance(nearest[0]), 100, 1e-6);
    EXPECT_EQ(GeoQueries::distance(*all().first()), 0);
}

TEST_F(GeoQueriesTest, RegionAcrossTheAntimeridianFindsOnlyTheCentresSide) {
    add("east", {0, 179.995});
    add("west", {0, -179.995});
    const auto region = maps::regionMakeWithDistance({0, 179.99}, 5000, 5000);
    EXPECT_EQ(names(GeoQueries::findInRegion<Spot>(*database, region, kLat, kLon)),
              (std::vector<std::string>{"east"}));
}

TEST_F(GeoQueriesTest, ACollectionWithoutADatabaseIsRefused) {
    const db::Results<Spot> detached;
    auto expectInvalid = [](auto&& call) {
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const GeoQueriesError& error) {
            EXPECT_EQ(error.kind(), GeoQueriesError::Kind::invalidRealm);
            EXPECT_STREQ(error.what(), "A database instance is needed to call this method");
        }
    };
    expectInvalid([&] { GeoQueries::filterGeoBox(detached, GeoBox{{1, 0}, {0, 1}}, kLat, kLon); });
    expectInvalid([&] { GeoQueries::filterGeoRegion(detached, maps::CoordinateRegion{{0, 0}, {1, 1}}, kLat, kLon); });
    expectInvalid([&] { GeoQueries::filterGeoRadius(detached, center, 10, true, kLat, kLon); });
    EXPECT_TRUE(GeoQueries::sortByDistance(detached, center, true, kLat, kLon).empty());
}

TEST_F(GeoQueriesTest, EmptyCollectionsGiveEmptyResults) {
    EXPECT_TRUE(GeoQueries::findNearby<Spot>(*database, center, 1000, true, kLat, kLon).empty());
    EXPECT_EQ(GeoQueries::findInBox<Spot>(*database, GeoBox{{90, -180}, {-90, 180}}, kLat, kLon).count(), 0u);
}

}  // namespace
}  // namespace kartova
