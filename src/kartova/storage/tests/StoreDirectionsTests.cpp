#include "kartova/storage/tests/CatalogTest.hpp"

#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/storage/ManagerStoreDistance.hpp"
#include "kartova/storage/NavigationApp.hpp"
#include "kartova/storage/URLText.hpp"

#include "location/Location.hpp"
#include "ui/app/Application.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/AlertController.hpp"
#include "ui/controllers/WindowRoot.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace kartova {
namespace {

using ::testing::ElementsAre;

// Degrees of longitude along the equator that span `metres`.
double equatorDegrees(double metres) { return metres / (maps::kEarthRadiusMeters * std::numbers::pi / 180); }

class StoreDirectionsTest : public test::CatalogTest {
protected:
    void SetUp() override {
        CatalogTest::SetUp();
        ui::Application::shared().reset();
    }
    void TearDown() override {
        ui::Application::shared().reset();
        CatalogTest::TearDown();
    }
    Store store(const char* id, double latitude, double longitude, Json fields = Json::object()) {
        fields["storeId"] = id;
        fields["storeType"] = 1;
        fields["storeLatitude"] = latitude;
        fields["storeLongitude"] = longitude;
        return Store(create("Store", fields));
    }
    static std::vector<std::string> labels(const std::vector<StoreDistance>& list) {
        std::vector<std::string> out;
        for (const auto& entry : list) out.push_back(entry.shop.storeId() + "=" + entry.km);
        return out;
    }
    static void allow(std::initializer_list<const char*> schemes) {
        for (const auto* scheme : schemes) ui::Application::shared().allowScheme(scheme);
    }
};

TEST_F(StoreDirectionsTest, WithoutALocationEveryStoreIsZeroInQueryOrder) {
    store("b", 0, 1);
    store("a", 0, 0.001);
    EXPECT_THAT(labels(Manager::sortShopsByDistance({}, PlatformSupportedStoreTypes())), ElementsAre("b=0.0", "a=0.0"));
}

// The label stands beside "km": it is the distance in kilometres, not a figure in miles.
TEST_F(StoreDirectionsTest, StoresSortByKilometresAndAreLabelledInKilometresStably) {
    store("far", 0, equatorDegrees(16100));
    store("tie-1", 0, equatorDegrees(3220));
    store("near", 0, equatorDegrees(805));
    store("tie-2", 0, -equatorDegrees(3220));
    location::LocationManager::setDeviceLocation(location::Location(0, 0));
    EXPECT_THAT(labels(Manager::sortShopsByDistance({}, PlatformSupportedStoreTypes())),
                ElementsAre("near=0.8", "tie-1=3.2", "tie-2=3.2", "far=16.1"));
}

TEST_F(StoreDirectionsTest, CallingDialsOnlyTheLettersAndDigits) {
    const auto shop = store("s", 0, 0, {{"storePhone", "+972 (3) 555-12-34"}});
    shop.makeACall();  // "tel" cannot be opened yet: nothing is dialled
    drain();
    EXPECT_TRUE(ui::Application::shared().openedURLs().empty());

    allow({"tel"});
    shop.makeACall();
    drain();
    EXPECT_THAT(ui::Application::shared().openedURLs(), ElementsAre("tel://97235551234"));
}

TEST_F(StoreDirectionsTest, DirectionsUrlsTable) {
    const maps::LocationCoordinate2D at{32.0, 34.7818};
    struct Case {
        NavigationApp app;
        std::string name;
        std::string expected;
    };
    const Case cases[] = {
        {NavigationApp::AppleMaps, "Main", ""},
        {NavigationApp::GoogleMaps, "Main", "comgooglemaps://?saddr=&daddr=32.0,34.7818&directionsmode=driving"},
        // Longitude before latitude.
        {NavigationApp::Navigon, "Main", "navigon://coordinate/Main/34.7818/32.0"},
        // The name is encoded on its own, delimiters included, so it stays one field.
        {NavigationApp::TomTom, "Dizengoff Center #2",
         "tomtomhome://geo:action=navigateto&lat=32.0&long=34.7818&name=Dizengoff%20Center%20%232"},
        {NavigationApp::Navigon, "Café \"Kiosk\"", "navigon://coordinate/Caf%C3%A9%20%22Kiosk%22/34.7818/32.0"},
        {NavigationApp::TomTom, "A&name=B/C?d",
         "tomtomhome://geo:action=navigateto&lat=32.0&long=34.7818&name=A%26name%3DB%2FC%3Fd"},
        {NavigationApp::Navigon, "A&name=B/C", "navigon://coordinate/A%26name%3DB%2FC/34.7818/32.0"},
        {NavigationApp::TomTom, "50% + 1", "tomtomhome://geo:action=navigateto&lat=32.0&long=34.7818&name=50%25%20%2B%201"},
        {NavigationApp::Waze, "Main", "https://waze.com/ul?ll=32.0,34.7818&navigate=yes"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.app.directionsUrlString(at, c.name), c.expected) << c.app.title();
    }
    // Text that is not UTF-8 cannot be encoded and goes in unencoded.
    const std::string broken = "a\xff" "b";
    EXPECT_EQ(NavigationApp(NavigationApp::Navigon).directionsUrlString({1, 2}, broken),
              "navigon://coordinate/" + broken + "/2.0/1.0");
}

TEST_F(StoreDirectionsTest, CoordinatesAreShortestRoundTripTexts) {
    const std::pair<double, const char*> cases[] = {
        {32.0, "32.0"}, {-0.5, "-0.5"}, {34.78180000000001, "34.78180000000001"}, {0.1, "0.1"}, {180, "180.0"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(coordinateText(value), text);
}

TEST_F(StoreDirectionsTest, TheSheetOffersInstalledAppsAndDismissReportsFalse) {
    allow({"waze"});
    const auto services = NavigationApp::AvailableServices();
    ASSERT_EQ(services.size(), 1u);
    EXPECT_EQ(services[0], NavigationApp::Waze);

    std::vector<bool> reports;
    auto sheet = NavigationApp::directionsAlertController({1, 2}, "Shop", "Directions Using", std::nullopt,
                                                          [&](bool opened) { reports.push_back(opened); });
    EXPECT_EQ(sheet->preferredStyle(), ui::AlertController::Style::actionSheet);
    std::vector<std::string> titles;
    for (const auto& action : sheet->actions()) titles.push_back(action->title().value_or(""));
    EXPECT_THAT(titles, ElementsAre("Waze", "Dismiss"));
    EXPECT_EQ(sheet->actions()[1]->style(), ui::AlertAction::Style::cancel);

    sheet->actions()[1]->perform();
    EXPECT_THAT(reports, ElementsAre(false));
}

TEST_F(StoreDirectionsTest, OpeningDirectionsReportsWhetherTheAppOpened) {
    std::vector<bool> reports;
    auto record = [&](bool opened) { reports.push_back(opened); };

    NavigationApp(NavigationApp::GoogleMaps).openWithDirections({1, 2}, "Shop", record);  // not installed
    allow({"comgooglemaps"});
    NavigationApp(NavigationApp::GoogleMaps).openWithDirections({1, 2}, "Shop", record);
    drain();
    EXPECT_THAT(reports, ElementsAre(false, true));
    EXPECT_THAT(ui::Application::shared().openedURLs(),
                ElementsAre("comgooglemaps://?saddr=&daddr=1.0,2.0&directionsmode=driving"));

    NavigationApp(NavigationApp::AppleMaps).openWithDirections({3, 4}, "Shop", record);
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_TRUE(reports[2]);
    const auto items = location::MapItem::openedItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].name, "Shop");
    EXPECT_EQ(items[0].coordinate, (maps::LocationCoordinate2D{3, 4}));
    EXPECT_EQ(items[0].directionsMode, location::DirectionsMode::driving);
}

TEST_F(StoreDirectionsTest, DirectionsNeedCoordinatesAndAWindow) {
    const auto shop = store("s", 32, 34, {{"storeName", "Shop"}});
    shop.direction();  // no window: nothing shown, nothing fails

    auto window = std::make_shared<ui::Window>();
    auto root = std::make_shared<ui::ViewController>();
    ui::setRootViewController(*window, root);
    window->makeKeyAndVisible();
    Store nowhere;  // coordinates that are not numbers
    nowhere.set("storeLatitude", std::numeric_limits<double>::quiet_NaN());
    nowhere.direction();
    EXPECT_EQ(root->presentedViewController(), nullptr);

    shop.direction();
    auto* sheet = dynamic_cast<ui::AlertController*>(root->presentedViewController());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->title(), "Directions Using");
}

TEST_F(StoreDirectionsTest, HomePageResourceAddresses) {
    auto environment = ExtractedLogic::currentEnvironment();
    environment.resourcesBaseURL = "https://cdn.example.com/res/";
    ExtractedLogic::setCurrentEnvironment(environment);
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"images/banner.png", "https://cdn.example.com/res/images/banner.png"},
        {"https://other.example.com/a.png?x=1", "https://other.example.com/a.png?x=1"},
        {"images/banner.png?v=2", "images/banner.png?v=2"},
        {"two words.png", std::nullopt},
        {"bad%zzescape", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(urlForHomePageResourceURL(text), expected) << text;
}

}  // namespace
}  // namespace kartova
