#include "maps/ClusterManager.hpp"
#include "maps/MapDrawing.hpp"
#include "maps/MapSnapshotter.hpp"
#include "maps/MapView.hpp"

#include "render/ImageContext.hpp"
#include "support/KartovaTest.hpp"
#include "ui/images/Image.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <set>
#include <utility>
#include <vector>

namespace kartova::maps {
namespace {

MapRect rect(double x, double y, double w, double h) { return {{x, y}, {w, h}}; }

TEST(MapRects, NullUnionAndContainment) {
    const MapRect null = MapRect::null();
    EXPECT_TRUE(null.isNull());
    EXPECT_FALSE(rect(0, 0, 0, 0).isNull());

    struct UnionCase {
        MapRect a, b, expected;
    };
    for (const auto& c : {UnionCase{null, rect(1, 2, 3, 4), rect(1, 2, 3, 4)},
                          UnionCase{rect(1, 2, 3, 4), null, rect(1, 2, 3, 4)},
                          UnionCase{rect(0, 0, 1, 1), rect(5, 5, 0.1, 0.1), rect(0, 0, 5.1, 5.1)},
                          UnionCase{rect(10, 10, 2, 2), rect(-4, 11, 1, 8), rect(-4, 10, 16, 9)}}) {
        const auto u = mapRectUnion(c.a, c.b);
        EXPECT_DOUBLE_EQ(u.origin.x, c.expected.origin.x);
        EXPECT_DOUBLE_EQ(u.origin.y, c.expected.origin.y);
        EXPECT_DOUBLE_EQ(u.size.width, c.expected.size.width);
        EXPECT_DOUBLE_EQ(u.size.height, c.expected.size.height);
    }
    EXPECT_TRUE(mapRectUnion(null, null).isNull());

    struct ContainsCase {
        MapRect outer, inner;
        bool contains;
    };
    for (const auto& c : {ContainsCase{rect(0, 0, 10, 10), rect(2, 2, 3, 3), true},
                          ContainsCase{rect(0, 0, 10, 10), rect(0, 0, 10, 10), true},     // edges count
                          ContainsCase{rect(0, 0, 10, 10), rect(9, 9, 2, 0.5), false},    // pokes out
                          ContainsCase{rect(0, 0, 10, 10), rect(10, 10, 0.1, 0.1), false},
                          ContainsCase{null, rect(0, 0, 1, 1), false},
                          ContainsCase{rect(0, 0, 10, 10), null, false}}) {
        EXPECT_EQ(mapRectContainsRect(c.outer, c.inner), c.contains);
    }
    EXPECT_TRUE(mapRectContainsPoint(rect(0, 0, 10, 10), {10, 0}));
    EXPECT_FALSE(mapRectContainsPoint(rect(0, 0, 10, 10), {10.01, 5}));
    EXPECT_FALSE(mapRectContainsPoint(null, {0, 0}));
}

TEST(MapRects, ARectangleAtANonFinitePointIsNullAndLeavesTheUnionAlone) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const MapRect& bad : {rect(nan, 5, 0, 0), rect(5, nan, 0, 0), rect(-inf, 5, 0, 0),
                               MapRect{mapPointForCoordinate({nan, 34.78}), {0, 0}}}) {
        EXPECT_TRUE(bad.isNull());
        for (const auto& u : {mapRectUnion(bad, rect(1, 2, 3, 4)), mapRectUnion(rect(1, 2, 3, 4), bad)}) {
            EXPECT_DOUBLE_EQ(u.origin.x, 1);
            EXPECT_DOUBLE_EQ(u.origin.y, 2);
            EXPECT_DOUBLE_EQ(u.size.width, 3);
            EXPECT_DOUBLE_EQ(u.size.height, 4);
        }
    }
}

TEST(MapRects, RegionRoundTripsThroughItsRectangle) {
    const CoordinateRegion region{{52.37, 4.89}, {0.05, 0.08}};
    const auto back = coordinateRegionForMapRect(mapRectForCoordinateRegion(region));
    EXPECT_NEAR(back.span.latitudeDelta, 0.05, 1e-9);
    EXPECT_NEAR(back.span.longitudeDelta, 0.08, 1e-9);
    EXPECT_NEAR(back.center.longitude, 4.89, 1e-9);
    // Mercator: the rectangle's middle is a little north of the region's centre.
    EXPECT_GT(back.center.latitude, 52.37);
    EXPECT_NEAR(back.center.latitude, 52.37, 1e-3);
}

TEST(GridClusters, GroupsPointsWithinHalfASquareAndStopsAtCloseZoom) {
    // At zoom 16 a point is 2^(20-16) = 16 map units, so a 200-point square is 3200 units wide:
    // a point takes those up to 1600 units away each way.
    const MapRect visible = rect(32000, 32000, 6400, 6400);
    const std::vector<MapPoint> points = {
        {32100, 32100},  // 0
        {35100, 35100},  // 1: 3000 units from 0 each way
        {35300, 32100},  // 2: 3200 units right of 0
        {38000, 38000},  // 3: 2900 units from 1 each way
        {30000, 32100},  // 4: left of the visible area but inside the 0.5 margin (from 28800): shown
        {28000, 32100},  // 5: outside the margin: not shown
        {32150, 32150},  // 6: close to 0
    };
    struct Case {
        double zoom;
        std::vector<std::vector<std::size_t>> expected;
    };
    const Case cases[] = {
        {16, {{0, 6}, {1}, {2}, {3}, {4}}},
        // Squares twice as wide: 0 takes 1, 2, 4 and 6 first; 1 is nearer 3, which takes it back.
        {15, {{0, 2, 4, 6}, {1, 3}}},
        {18.99, {{0, 6}, {1}, {2}, {3}, {4}}},
        {19, {{0}, {1}, {2}, {3}, {4}, {6}}},  // closest zoom that groups nothing
        {20, {{0}, {1}, {2}, {3}, {4}, {6}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gridClusters(points, visible, c.zoom), c.expected) << "zoom " << c.zoom;
    }
    ClusterOptions noMargin;
    noMargin.marginFactor = 0;
    EXPECT_EQ(gridClusters(points, visible, 16, noMargin), (std::vector<std::vector<std::size_t>>{{0, 6}, {1}, {2}, {3}}));
    EXPECT_TRUE(gridClusters(points, MapRect::null(), 16).empty());
    // Two stores a point and a quarter apart on the screen are one marker wherever they lie:
    // cells fixed to the world split them at a border, their markers drawn over each other.
    const std::vector<MapPoint> neighbours = {{35190, 33000}, {35210, 33000}};
    EXPECT_EQ(gridClusters(neighbours, visible, 16), (std::vector<std::vector<std::size_t>>{{0, 1}}));
}

// Records the delegate calls as lines, and makes views with a reuse identifier of its own.
struct MapRecorder : MapViewDelegate {
    std::vector<std::string> log;
    int made = 0;
    std::shared_ptr<AnnotationView> mapViewViewFor(MapView& map, const std::shared_ptr<Annotation>& annotation) override {
        if (auto reused = map.dequeueReusableAnnotationView("Pin")) {
            log.push_back("reuse");
            return reused;
        }
        ++made;
        auto view = std::make_shared<AnnotationView>(annotation, "Pin");
        view->setFrame({0, 0, 20, 30});
        view->setCenterOffset({0, -15});
        return view;
    }
    void mapViewDidAdd(MapView&, const std::vector<std::shared_ptr<AnnotationView>>& views) override {
        log.push_back("add " + std::to_string(views.size()));
    }
    void mapViewDidSelect(MapView&, AnnotationView& view) override {
        log.push_back("select " + view.annotation()->title().value_or("?"));
    }
    void mapViewDidDeselect(MapView&, AnnotationView& view) override {
        log.push_back("deselect " + view.annotation()->title().value_or("?"));
    }
    void mapViewRegionWillChangeAnimated(MapView&, bool animated) override {
        log.push_back(animated ? "will animated" : "will");
    }
    void mapViewRegionDidChangeAnimated(MapView&, bool animated) override {
        log.push_back(animated ? "did animated" : "did");
    }
};

class MapViewTest : public test::KartovaTest {
protected:
    void SetUp() override {
        KartovaTest::SetUp();
        map = std::make_shared<MapView>(ui::Rect{0, 0, 400, 300});
        recorder = std::make_shared<MapRecorder>();
        map->setDelegate(recorder);
    }
    std::shared_ptr<MapView> map;
    std::shared_ptr<MapRecorder> recorder;
    using Log = std::vector<std::string>;
};

TEST_F(MapViewTest, CameraAltitudeDecidesTheVisibleHeight) {
    const LocationCoordinate2D here{32.08, 34.78};
    map->setCamera(MapCamera::lookingAt(here, here, 2000), true);
    EXPECT_EQ(recorder->log, (Log{"will animated", "did animated"}));
    const auto camera = map->camera();
    EXPECT_NEAR(camera.altitude, 2000, 1e-6);
    EXPECT_NEAR(camera.centerCoordinate.latitude, 32.08, 1e-9);
    EXPECT_NEAR(camera.centerCoordinate.longitude, 34.78, 1e-9);
    // 30° field of view: the map's height shows 2 · 2000 · tan 15° metres.
    const auto region = map->region();
    const double shownMeters = distance({here.latitude - region.span.latitudeDelta / 2, here.longitude},
                                        {here.latitude + region.span.latitudeDelta / 2, here.longitude});
    EXPECT_NEAR(shownMeters, 2 * 2000 * std::tan(std::numbers::pi / 12), 1.0);

    recorder->log.clear();
    map->setCamera(map->camera(), false);  // no move, no report
    EXPECT_TRUE(recorder->log.empty());

    const auto pitched = MapCamera::lookingAt(here, {here.latitude - 0.01, here.longitude}, 1000);
    EXPECT_NEAR(pitched.heading, 0, 1e-6);  // looking north
    EXPECT_GT(pitched.pitch, 45);
}

TEST_F(MapViewTest, RegionIsShownWholeAndFittedToOneSide) {
    const CoordinateRegion wanted = regionMakeWithDistance({48.85, 2.35}, 5000, 5000);
    map->setRegion(wanted, false);
    const auto shown = map->region();
    EXPECT_NEAR(shown.center.latitude, 48.85, 1e-9);
    EXPECT_NEAR(shown.center.longitude, 2.35, 1e-9);
    // The map is wider than tall: the north-south extent fills it, east-west shows more.
    EXPECT_GE(shown.span.latitudeDelta, wanted.span.latitudeDelta - 1e-9);
    EXPECT_NEAR(shown.span.latitudeDelta, wanted.span.latitudeDelta, wanted.span.latitudeDelta * 0.01);
    EXPECT_GT(shown.span.longitudeDelta, wanted.span.longitudeDelta * 1.2);
    const auto north = map->convertCoordinate({48.85 + wanted.span.latitudeDelta / 2, 2.35});
    EXPECT_NEAR(north.y, 0, 1.5);
    const auto back = map->convertPoint(map->convertCoordinate({48.86, 2.36}));
    EXPECT_NEAR(back.latitude, 48.86, 1e-9);
    EXPECT_NEAR(back.longitude, 2.36, 1e-9);
}

TEST_F(MapViewTest, VisibleRectWithPaddingPutsTheRectInsideThePaddedArea) {
    const auto a = mapPointForCoordinate({52.10, 4.30});
    const auto b = mapPointForCoordinate({52.05, 4.40});
    const MapRect wanted = mapRectUnion({a, {0.1, 0.1}}, {b, {0.1, 0.1}});
    const ui::EdgeInsets padding{40, 20, 100, 20};
    map->setVisibleMapRect(wanted, padding, true);

    const auto topLeft = map->convertCoordinate(coordinateForMapPoint(wanted.origin));
    const auto bottomRight = map->convertCoordinate(coordinateForMapPoint({wanted.maxX(), wanted.maxY()}));
    EXPECT_GE(topLeft.x, 20 - 1e-6);
    EXPECT_GE(topLeft.y, 40 - 1e-6);
    EXPECT_LE(bottomRight.x, 400 - 20 + 1e-6);
    EXPECT_LE(bottomRight.y, 300 - 100 + 1e-6);
    // Tight on one side, centred in the padded area on both.
    const bool fillsWidth = std::abs(topLeft.x - 20) < 1e-3 && std::abs(bottomRight.x - 380) < 1e-3;
    const bool fillsHeight = std::abs(topLeft.y - 40) < 1e-3 && std::abs(bottomRight.y - 200) < 1e-3;
    EXPECT_TRUE(fillsWidth || fillsHeight);
    EXPECT_NEAR((topLeft.x + bottomRight.x) / 2, 200, 1e-3);
    EXPECT_NEAR((topLeft.y + bottomRight.y) / 2, 120, 1e-3);
    EXPECT_TRUE(mapRectContainsRect(map->visibleMapRect(), wanted));

    const auto before = map->visibleMapRect();
    recorder->log.clear();
    map->setVisibleMapRect(MapRect::null(), padding, true);
    EXPECT_EQ(map->visibleMapRect(), before) << "the null rectangle moves nothing";
    EXPECT_TRUE(recorder->log.empty());
}

TEST_F(MapViewTest, ViewsAreMadePlacedSelectedAndReused) {
    map->setRegion(regionMakeWithDistance({32.08, 34.78}, 2000, 2000), false);
    auto near = std::make_shared<PointAnnotation>(LocationCoordinate2D{32.08, 34.78}, "near");
    auto far = std::make_shared<PointAnnotation>(LocationCoordinate2D{40.0, 10.0}, "far");
    recorder->log.clear();
    map->addAnnotations({near, far});
    EXPECT_EQ(recorder->log, Log{"add 1"}) << "only annotations near the visible area get views";
    const auto view = map->viewFor(*near);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->superview(), map.get());
    EXPECT_EQ(view->annotation(), near);
    EXPECT_NEAR(view->center().x, 200, 1e-6);
    EXPECT_NEAR(view->center().y, 150 - 15, 1e-6) << "the centre offset moves the view";
    EXPECT_FALSE(map->viewFor(*far));

    map->selectAnnotation(near, true);
    map->selectAnnotation(near, true);  // already selected: no second call
    EXPECT_TRUE(view->isSelected());
    map->selectAnnotation(far, false);  // selecting another deselects the first
    EXPECT_EQ(recorder->log, (Log{"add 1", "select near", "deselect near", "add 1", "select far"}));
    EXPECT_FALSE(view->isSelected());
    ASSERT_EQ(map->selectedAnnotations().size(), 1u);
    EXPECT_EQ(map->selectedAnnotations()[0], far);
    map->deselectAnnotation(far, false);
    EXPECT_TRUE(map->selectedAnnotations().empty());

    // Moving away sends both views to the reuse queue; coming back reuses one.
    map->setCenterCoordinate({0, 0}, false);
    EXPECT_FALSE(map->viewFor(*near));
    EXPECT_FALSE(view->superview());
    recorder->log.clear();
    map->setCenterCoordinate({32.08, 34.78}, false);
    EXPECT_EQ(recorder->log, (Log{"will", "reuse", "add 1", "did"}));
    EXPECT_EQ(recorder->made, 2);
    EXPECT_EQ(map->viewFor(*near)->annotation(), near);

    map->removeAnnotation(near);
    EXPECT_FALSE(map->viewFor(*near));
    EXPECT_EQ(map->annotations().size(), 1u);

    // "Remove every annotation" hands the map its own list.
    map->addAnnotation(near);
    map->removeAnnotations(map->annotations());
    EXPECT_TRUE(map->annotations().empty());
    EXPECT_TRUE(map->subviews().empty());
}

// The topmost of the map's annotation views.
const ui::View* topAnnotationView(const MapView& map) {
    const ui::View* top = nullptr;
    for (const auto& sub : map.subviews()) {
        if (dynamic_cast<const AnnotationView*>(sub.get())) top = sub.get();
    }
    return top;
}

// As on the platform's maps, the chosen pin is drawn over its neighbours (a group's count
// beside it among them), and stays over pins that come onto the map after it.
TEST_F(MapViewTest, TheSelectedViewIsDrawnOverTheOthers) {
    map->setRegion(regionMakeWithDistance({32.08, 34.78}, 2000, 2000), false);
    auto chosen = std::make_shared<PointAnnotation>(LocationCoordinate2D{32.08, 34.78}, "chosen");
    auto neighbour = std::make_shared<PointAnnotation>(LocationCoordinate2D{32.0801, 34.7801}, "neighbour");
    map->addAnnotations({chosen, neighbour});
    ASSERT_TRUE(map->viewFor(*chosen) && map->viewFor(*neighbour));
    EXPECT_EQ(topAnnotationView(*map), map->viewFor(*neighbour).get()) << "added later, drawn later";

    map->selectAnnotation(chosen, false);
    EXPECT_EQ(topAnnotationView(*map), map->viewFor(*chosen).get());

    auto later = std::make_shared<PointAnnotation>(LocationCoordinate2D{32.0799, 34.7799}, "later");
    map->addAnnotation(later);
    ASSERT_TRUE(map->viewFor(*later));
    EXPECT_EQ(topAnnotationView(*map), map->viewFor(*chosen).get());

    map->deselectAnnotation(chosen, false);
    map->selectAnnotation(neighbour, false);
    EXPECT_EQ(topAnnotationView(*map), map->viewFor(*neighbour).get());
}

TEST_F(MapViewTest, DefaultViewsAndTheUsersPosition) {
    map->setDelegate(std::weak_ptr<MapViewDelegate>());
    map->setRegion(regionMakeWithDistance({1, 1}, 3000, 3000), false);
    map->setShowsUserLocation(true);
    EXPECT_TRUE(map->annotations().empty()) << "no fix, no annotation";
    map->setUserLocationCoordinate(LocationCoordinate2D{1, 1});
    ASSERT_EQ(map->annotations().size(), 1u);
    EXPECT_EQ(map->annotations()[0], map->userLocation());
    ASSERT_TRUE(map->viewFor(*map->userLocation()));
    EXPECT_STREQ(map->viewFor(*map->userLocation())->typeName(), "AnnotationView");
    map->setUserLocationCoordinate(LocationCoordinate2D{1.001, 1});
    EXPECT_LT(map->viewFor(*map->userLocation())->center().y, 150) << "the dot follows the device north";

    auto pin = std::make_shared<PointAnnotation>(LocationCoordinate2D{1, 1});
    map->addAnnotation(pin);
    EXPECT_STREQ(map->viewFor(*pin)->typeName(), "PinAnnotationView");
    map->setShowsUserLocation(false);
    EXPECT_EQ(map->annotations(), (std::vector<std::shared_ptr<Annotation>>{pin}));
}

TEST_F(MapViewTest, ClusterManagerKeepsGroupsOnTheMapAndSelectsThroughThem) {
    auto& clusters = map->clusterManager();
    const LocationCoordinate2D center{48.85, 2.35};
    map->setCamera({center, 20000, 0, 0}, false);
    std::vector<std::shared_ptr<Annotation>> stores;
    for (int i = 0; i < 3; ++i) {
        stores.push_back(std::make_shared<PointAnnotation>(
            LocationCoordinate2D{center.latitude + i * 0.0004, center.longitude}, "store " + std::to_string(i)));
    }
    // About 300 points east: off the map but within the clusterer's margin, and in a cell of its own.
    auto lone = std::make_shared<PointAnnotation>(LocationCoordinate2D{center.latitude, center.longitude + 0.15}, "lone");
    stores.push_back(lone);
    clusters.add(stores);

    ASSERT_EQ(clusters.clusters().size(), 2u);
    EXPECT_EQ(clusters.clusters()[0]->count(), 3u);
    EXPECT_EQ(clusters.clusters()[1]->count(), 1u);
    EXPECT_EQ(clusters.clusters()[1]->coordinate(), lone->coordinate()) << "a lone member sits on its own spot";
    EXPECT_EQ(map->annotations().size(), 2u) << "only the groups are on the map";
    const auto groups = clusters.clusters();

    // A small pan keeps every group as it is: same objects, nothing re-added to the map.
    map->setCenterCoordinate(map->convertPoint({210, 150}), false);
    recorder->log.clear();
    clusters.updateIfNeeded();
    EXPECT_EQ(clusters.clusters(), groups);
    EXPECT_TRUE(recorder->log.empty());

    // Close in past zoom 19: nothing is grouped; the stores 44 m apart stand alone, the ones
    // beyond the margin leave the map.
    map->setCamera({center, 100, 0, 0}, false);
    ASSERT_GE(map->zoomLevel(), 19);
    clusters.updateIfNeeded();
    ASSERT_EQ(clusters.clusters().size(), 2u);
    EXPECT_EQ(clusters.clusters()[0]->memberAnnotations(), std::vector{stores[0]});
    EXPECT_EQ(clusters.clusters()[1]->memberAnnotations(), std::vector{stores[1]});
    map->setCamera({center, 20000, 0, 0}, false);
    clusters.updateIfNeeded();
    ASSERT_EQ(clusters.clusters().size(), 2u);
    EXPECT_EQ(clusters.clusters()[0]->count(), 3u);

    recorder->log.clear();
    clusters.selectAnnotation(stores[1], true);
    EXPECT_EQ(clusters.selectedAnnotation(), stores[1]);
    ASSERT_EQ(map->selectedAnnotations().size(), 1u);
    EXPECT_EQ(map->selectedAnnotations()[0], clusters.clusterContaining(*stores[1]));
    EXPECT_EQ(recorder->log, Log{"select ?"}) << "a group has no title";
    clusters.deselectAnnotation(stores[1], false);
    EXPECT_FALSE(clusters.selectedAnnotation());

    clusters.removeAll();
    EXPECT_TRUE(clusters.clusters().empty());
    EXPECT_TRUE(map->annotations().empty());
}

TEST_F(MapViewTest, APinAtNaNLeavesTheOtherStoresOnTheMap) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const LocationCoordinate2D center{32.08, 34.78};
    std::vector<std::shared_ptr<Annotation>> stores{
        std::make_shared<PointAnnotation>(LocationCoordinate2D{nan, 34.78}, "nowhere"),
        std::make_shared<PointAnnotation>(LocationCoordinate2D{32.08, nan}, "nowhere either"),
        std::make_shared<PointAnnotation>(center, "here"),
        std::make_shared<PointAnnotation>(LocationCoordinate2D{center.latitude + 0.01, center.longitude}, "there")};
    auto& clusters = map->clusterManager();
    clusters.add(stores);
    map->showAnnotations(stores, {}, false);
    clusters.updateIfNeeded();

    const auto visible = map->visibleMapRect();
    ASSERT_TRUE(std::isfinite(visible.origin.x) && std::isfinite(visible.origin.y));
    for (const auto& store : {stores[2], stores[3]}) {
        EXPECT_TRUE(mapRectContainsPoint(visible, mapPointForCoordinate(store->coordinate())));
        EXPECT_TRUE(clusters.clusterContaining(*store)) << *store->title() << " is on the map";
    }
    std::size_t shown = 0;
    for (const auto& group : clusters.clusters()) shown += group->count();
    EXPECT_EQ(shown, 2u);
}

TEST_F(MapViewTest, StoresAtTheAntimeridianAreOnTheMapFromEitherSide) {
    auto& clusters = map->clusterManager();
    // A lone store at longitude 180: the map centres on it.
    auto dateLine = std::make_shared<PointAnnotation>(LocationCoordinate2D{-17.8, 180}, "date line");
    clusters.add({dateLine});
    map->showAnnotations({dateLine}, {}, false);
    clusters.updateIfNeeded();
    EXPECT_TRUE(clusters.clusterContaining(*dateLine)) << "shown at the middle";

    // A store just west of the line, seen from just east of it.
    clusters.removeAll();
    auto west = std::make_shared<PointAnnotation>(LocationCoordinate2D{-17.8, 179.9999}, "west");
    clusters.add({west});
    map->setCamera(MapCamera::lookingAt({-17.8, -179.9999}, {-17.8, -179.9999}, 2000), false);
    clusters.updateIfNeeded();
    EXPECT_TRUE(clusters.clusterContaining(*west)) << "a few metres from the middle";
}

// How many distinct colours an image has; a plain area has one.
std::size_t colourCount(const ui::Image& image) {
    std::set<std::uint32_t> colours;
    const auto& px = image.pixels();
    for (std::size_t i = 0; i + 3 < px.size(); i += 4) colours.insert(px[i] << 16 | px[i + 1] << 8 | px[i + 2]);
    return colours.size();
}

TEST_F(MapViewTest, MapViewDrawsTheMapUnderItsAnnotations) {
    map->setCamera({{52.37, 4.89}, 3000, 0, 0}, false);
    render::ImageContext canvas({400, 300}, true, 1);
    canvas.drawHierarchy(*map, {0, 0, 400, 300});
    const auto image = canvas.image();
    ASSERT_TRUE(image);
    EXPECT_GT(colourCount(*image), 20u);
}

// The share of an image's pixels within 6 of a colour, per channel.
double shareNear(const ui::Image& image, int r, int g, int b) {
    const auto& px = image.pixels();
    std::size_t near = 0;
    for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
        if (std::abs(px[i] - r) <= 6 && std::abs(px[i + 1] - g) <= 6 && std::abs(px[i + 2] - b) <= 6) ++near;
    }
    return static_cast<double>(near) / static_cast<double>(px.size() / 4);
}

std::shared_ptr<ui::Image> drawn(MapView& map) {
    const auto size = map.bounds().size;
    render::ImageContext canvas(size, true, 1);
    canvas.drawHierarchy(map, {0, 0, size.width, size.height});
    return canvas.image();
}

// The address form's map: a strip of a phone screen, on the whole country or on one street.
TEST_F(MapViewTest, TheCountryShowsTownsWoodsAndHighwaysAndTheStreetShowsBlocksAndThePin) {
    map->setDelegate(std::weak_ptr<MapViewDelegate>());  // the map's own pin
    map->setFrame({0, 0, 343, 150});
    map->setRegion({{31.45, 34.95}, {4.6, 2.4}}, false);
    auto country = drawn(*map);
    ASSERT_TRUE(country);
    EXPECT_GT(shareNear(*country, 232, 227, 219), 0.02) << "towns";
    EXPECT_GT(shareNear(*country, 194, 224, 184), 0.01) << "woods";
    EXPECT_GT(shareNear(*country, 255, 224, 140), 0.005) << "highways";
    EXPECT_LT(shareNear(*country, 245, 242, 235), 0.9) << "more than an empty land area";

    const LocationCoordinate2D home{32.0853, 34.7818};
    map->setCamera({home, 2000, 0, 0}, false);
    map->addAnnotation(std::make_shared<PointAnnotation>(home));
    auto street = drawn(*map);
    ASSERT_TRUE(street);
    EXPECT_GT(shareNear(*street, 227, 222, 212), 0.1) << "building blocks";
    EXPECT_GT(shareNear(*street, 255, 255, 255), 0.02) << "streets";
    // The pin's head stands over the place, red, and its point touches it.
    const auto at = map->convertCoordinate(home);
    const auto pixel = [&](double x, double y) {
        const auto i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(street->pixelWidth()) + static_cast<std::size_t>(x)) * 4;
        return std::array<int, 3>{street->pixels()[i], street->pixels()[i + 1], street->pixels()[i + 2]};
    };
    const auto head = pixel(at.x, at.y - PinAnnotationView::kSize.height + 4);
    EXPECT_GT(head[0], 200);
    EXPECT_LT(head[1], 80) << "the pin's red head";
    const auto below = pixel(at.x, at.y + 6);
    EXPECT_FALSE(below[0] > 200 && below[1] < 80) << "nothing of the pin under its point";
}

// Stores around three towns, and one where a repeated neighbourhood had laid its river.
std::vector<LocationCoordinate2D> storePlaces() {
    std::vector<LocationCoordinate2D> places{{51.7520, -1.2577}, {51.7431, -1.2402}, {51.7608, -1.2751},
                                             {32.0853, 34.7818}, {32.0712, 34.7905}, {31.7683, 35.2137}};
    const MapPoint town = mapPointForCoordinate({51.7520, -1.2577});
    const MapPoint tile{std::floor(town.x / 32768) * 32768, std::floor(town.y / 32768) * 32768};
    places.push_back(coordinateForMapPoint({tile.x + 450 * 32, tile.y + 737 * 32}));
    return places;
}

bool looksLikeWater(const std::array<int, 3>& rgb) {
    return std::abs(rgb[0] - 168) <= 8 && std::abs(rgb[1] - 207) <= 8 && std::abs(rgb[2] - 242) <= 8;
}

TEST_F(MapViewTest, EveryStoreStandsOnLand) {
    map->setFrame({0, 0, 375, 400});
    std::vector<MapPoint> points;
    for (const auto& place : storePlaces()) {
        map->addAnnotation(std::make_shared<PointAnnotation>(place));
        points.push_back(mapPointForCoordinate(place));
    }
    for (const auto& place : storePlaces()) {
        SCOPED_TRACE(testing::Message() << place.latitude << ", " << place.longitude);
        EXPECT_FALSE(isWaterAt(mapPointForCoordinate(place), points));
        for (const double altitude : {1500.0, 6000.0}) {
            map->setCamera({place, altitude, 0, 0}, false);
            map->layoutIfNeeded();
            const auto image = drawn(*map);
            ASSERT_TRUE(image);
            const auto at = map->convertCoordinate(place);
            const auto pixel = [&](double x, double y) {
                const auto i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image->pixelWidth()) + static_cast<std::size_t>(x)) * 4;
                return std::array<int, 3>{image->pixels()[i], image->pixels()[i + 1], image->pixels()[i + 2]};
            };
            // Under the pin's point and beside its head.
            for (const auto& [dx, dy] : {std::pair{0.0, 3.0}, std::pair{-14.0, -12.0}, std::pair{14.0, -12.0}}) {
                EXPECT_FALSE(looksLikeWater(pixel(at.x + dx, at.y + dy))) << "altitude " << altitude << " at " << dx << ", " << dy;
            }
        }
    }
}

// The map is no pattern: a district and its neighbours, one town and the next, differ.
TEST(MapDrawing, NoTwoPlacesLookAlike) {
    struct Case {
        const char* name;
        double width;  // of the view, in map units
        double step;   // between the places compared
    };
    const Case cases[] = {{"streets", 40000, 32768}, {"streets two apart", 40000, 65536}, {"country", 3000000, 32768 * 128}};
    const MapPoint origin = mapPointForCoordinate({51.7520, -1.2577});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto draw = [&](double dx) {
            render::ImageContext canvas({200, 200}, true, 1);
            drawMap(canvas.context(), {{origin.x + dx, origin.y}, {c.width, c.width}}, {200, 200});
            return canvas.image();
        };
        const auto here = draw(0), there = draw(c.step);
        ASSERT_TRUE(here && there);
        std::size_t differ = 0;
        const auto& a = here->pixels();
        const auto& b = there->pixels();
        for (std::size_t i = 0; i + 3 < a.size(); i += 4) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) ++differ;
        }
        EXPECT_GT(static_cast<double>(differ) / static_cast<double>(a.size() / 4), 0.2);
    }
}

class SnapshotPictureTest : public test::KartovaTest {};

TEST_F(SnapshotPictureTest, SnapshotShowsStreetsAndWaterOnLand) {
    std::shared_ptr<const MapSnapshot> snapshot;
    MapSnapshotter snapshotter({regionMakeWithDistance({52.37, 4.89}, 5000, 5000), std::nullopt, 2});
    snapshotter.start([&](auto result, auto) { snapshot = std::move(result); });
    ASSERT_TRUE(runUntil([&] { return snapshot != nullptr; }));
    const auto& image = *snapshot->image();
    ASSERT_EQ(image.pixelWidth(), 512);

    // Count pixels near each of the map's colours.
    struct Kind {
        const char* name;
        int r, g, b;
        int count = 0;
    };
    Kind kinds[] = {{"land", 245, 242, 235}, {"water", 168, 207, 242}, {"park", 204, 232, 194},
                    {"major street", 255, 224, 140}, {"minor street", 255, 255, 255}};
    const auto& px = image.pixels();
    for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
        for (auto& k : kinds) {
            if (std::abs(px[i] - k.r) <= 6 && std::abs(px[i + 1] - k.g) <= 6 && std::abs(px[i + 2] - k.b) <= 6) ++k.count;
        }
    }
    const double total = 512.0 * 512.0;
    for (const auto& k : kinds) EXPECT_GT(k.count / total, 0.005) << k.name;
    EXPECT_LT(kinds[0].count / total, 0.9) << "more than an empty land area";
}

TEST_F(SnapshotPictureTest, FarOutTheMapIsPlainLand) {
    std::shared_ptr<const MapSnapshot> snapshot;
    MapSnapshotter snapshotter({regionMakeWithDistance({52.37, 4.89}, 2000000, 2000000), ui::Size{64, 64}, 1});
    snapshotter.start([&](auto result, auto) { snapshot = std::move(result); });
    ASSERT_TRUE(runUntil([&] { return snapshot != nullptr; }));
    EXPECT_EQ(colourCount(*snapshot->image()), 1u);
}

}  // namespace
}  // namespace kartova::maps
