// The Brenmoor home page's store cell: today's opening state from a store's hours, the two
// faces and the locate button through the location permission, the nearest store with its map,
// address and hours, and the all-stores button opening the real store picker.
#include "retailers/brenmoor/home/BrenmoorStoresCell.hpp"

#include "kartova/elements/extensions/ImageExtensions.hpp"
#include "kartova/home/tests/HomeScreenTest.hpp"
#include "retailers/brenmoor/home/tests/BrenmoorHomeTest.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/catalog/Store.hpp"
#include "kartova/storepicker/StorePickerViewController.hpp"
#include "kartova/util/Utilities.hpp"
#include "kartova/util/WorkingDayDetails.hpp"
#include "location/Location.hpp"
#include "objectdb/Database.hpp"
#include "ui/app/Application.hpp"
#include "ui/controllers/AlertController.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/layers/ShapeLayers.hpp"
#include "ui/text/Label.hpp"
#include "support/SharedDatabase.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace kartova {
namespace {

using Kind = StoreOpeningToday::Kind;

// One "usualDays" entry: weekday and its first span.
Json day(int weekDay, const char* open, const char* close) {
    return Json{{"name", "day"}, {"weekDay", weekDay}, {"hours", Json::array({Json{{"open", open}, {"close", close}}})}};
}

std::string hours(std::vector<Json> days) { return Json{{"usualDays", days}}.dump(); }

constexpr int kWednesday = 4;

int at(int hour, int minute) { return hour * 60 + minute; }

TEST(BrenmoorStoreOpeningState, TodaysStateFromTheOpeningHours) {
    struct Case {
        const char* what;
        std::string openingHours;
        std::optional<int> today;
        int now;
        std::optional<StoreOpeningToday> expected;
    };
    const auto regular = hours({day(3, "09:00", "18:00"), day(kWednesday, "08:00", "21:30")});
    const auto lateNight = hours({day(3, "22:00", "02:00"), day(kWednesday, "22:00", "02:00")});
    const std::vector<Case> cases = {
        {"open", regular, kWednesday, at(10, 0), StoreOpeningToday{Kind::open, "08:00\u00A0-\u2060\u00A021:30"}},
        {"opening minute counts as open", regular, kWednesday, at(8, 0), StoreOpeningToday{Kind::open, "08:00\u00A0-\u2060\u00A021:30"}},
        {"closing soon is still open", regular, kWednesday, at(21, 29), StoreOpeningToday{Kind::open, "08:00\u00A0-\u2060\u00A021:30"}},
        {"closing minute counts as open", regular, kWednesday, at(21, 30), StoreOpeningToday{Kind::open, "08:00\u00A0-\u2060\u00A021:30"}},
        {"before opening", regular, kWednesday, at(7, 59), StoreOpeningToday{Kind::closedUntil, "08:00"}},
        {"after closing", regular, kWednesday, at(21, 31), StoreOpeningToday{Kind::closed, ""}},
        {"today's own entry, not the first", regular, 3, at(8, 30), StoreOpeningToday{Kind::closedUntil, "09:00"}},
        // Times with seconds read as hours and minutes.
        {"seconds, open", hours({day(kWednesday, "08:00:00", "21:30:00")}), kWednesday, at(12, 0),
         StoreOpeningToday{Kind::open, "08:00\u00A0-\u2060\u00A021:30"}},
        {"seconds, before opening", hours({day(kWednesday, "08:00:00", "21:30:00")}), kWednesday, at(7, 0),
         StoreOpeningToday{Kind::closedUntil, "08:00"}},
        {"seconds, after closing", hours({day(kWednesday, "08:00:30", "21:30:59")}), kWednesday, at(22, 0),
         StoreOpeningToday{Kind::closed, ""}},
        // A span past midnight.
        {"late evening of a night span", lateNight, kWednesday, at(23, 0), StoreOpeningToday{Kind::open, "22:00\u00A0-\u2060\u00A002:00"}},
        {"early hours from yesterday's night span", lateNight, kWednesday, at(1, 0),
         StoreOpeningToday{Kind::open, "22:00\u00A0-\u2060\u00A002:00"}},
        {"yesterday's span ends at its closing minute", lateNight, kWednesday, at(2, 0),
         StoreOpeningToday{Kind::open, "22:00\u00A0-\u2060\u00A002:00"}},
        {"between the night spans", lateNight, kWednesday, at(3, 0), StoreOpeningToday{Kind::closedUntil, "22:00"}},
        {"today's night span does not open the morning", hours({day(3, "08:00", "20:00"), day(kWednesday, "22:00", "02:00")}),
         kWednesday, at(1, 0), StoreOpeningToday{Kind::closedUntil, "22:00"}},
        {"Sunday's early hours from Saturday", hours({day(7, "20:00", "01:00"), day(1, "10:00", "18:00")}), 1, at(0, 30),
         StoreOpeningToday{Kind::open, "20:00\u00A0-\u2060\u00A001:00"}},
        // Nothing usable for today.
        {"no entry for today", hours({day(3, "08:00", "20:00")}), kWednesday, at(10, 0), std::nullopt},
        {"today without hours", hours({Json{{"weekDay", kWednesday}, {"hours", Json::array()}}}), kWednesday, at(10, 0),
         std::nullopt},
        {"today without a closing time",
         hours({Json{{"weekDay", kWednesday}, {"hours", Json::array({Json{{"open", "08:00"}}})}}}), kWednesday, at(10, 0),
         std::nullopt},
        {"an unreadable time", hours({day(kWednesday, "8h", "21:30")}), kWednesday, at(10, 0), std::nullopt},
        {"no today at all", regular, std::nullopt, at(10, 0), std::nullopt},
        {"no usualDays", R"({"specialDays": []})", kWednesday, at(10, 0), std::nullopt},
        {"not JSON", "open all day", kWednesday, at(10, 0), std::nullopt},
        {"empty text", "", kWednesday, at(10, 0), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BrenmoorStoresCell::openingStateToday(c.openingHours, c.today, c.now), c.expected) << c.what;
    }
    EXPECT_THROW(BrenmoorStoresCell::openingStateToday(R"({"usualDays": [{"weekDay": "Wednesday"}]})", kWednesday, 600),
                 DecodingError);
}

TEST(BrenmoorStoreOpeningState, TimeTextsReadAsMinutesOfTheDay) {
    EXPECT_EQ(BrenmoorStoresCell::minutesOfDay("8:00"), 480);
    EXPECT_EQ(BrenmoorStoresCell::minutesOfDay("08:05:59"), 485);
    EXPECT_EQ(BrenmoorStoresCell::minutesOfDay("::21:30"), 1290) << "empty parts are dropped";
    EXPECT_EQ(BrenmoorStoresCell::minutesOfDay("24:00"), 1440);
    for (const char* bad : {"", "8", "24:01", "25:00", "8:60", "8:00:61", "8:00:00:00", "-1:00", "8:x", "123:00"}) {
        EXPECT_EQ(BrenmoorStoresCell::minutesOfDay(bad), std::nullopt) << bad;
    }
}

// ---- The cell -----------------------------------------------------------------------------------

class RecordingCellDelegate : public KovaPromoCellDelegate {
public:
    void homeCell(ui::CollectionViewCell&, long item) override { items.push_back(item); }
    std::vector<long> items;
};

class BrenmoorStoresCellTest : public test::HomeScreenTest {
protected:
    // The shopper stands in Amsterdam; 0.009 degrees of latitude are 1 km.
    static constexpr double kLatitude = 52.37, kLongitude = 4.89;
    // Wednesday 2026-01-07 10:00 UTC.
    static constexpr double kWednesdayTen = 1767225600 + 6 * 86400 + 10 * 3600;

    void SetUp() override {
        HomeScreenTest::SetUp();
        foundation::TimeZone::setCurrent(foundation::TimeZone::utc());
        clock().setWallTime(kWednesdayTen);
        previousSink = Utilities::setPrintSink([this](std::string_view line) {
            std::lock_guard lock(logMutex);
            log.emplace_back(line);
        });
        Manager::platformRealmConfigurator(root() / "catalog.kdb");
        catalogue = kartova::test::openDatabase();
        ASSERT_NE(catalogue, nullptr);
        location::LocationManager::setDeviceLocation(location::Location(kLatitude, kLongitude));
        host = show(std::make_shared<ui::ViewController>(), Container::navigation);
    }
    void TearDown() override {
        // Every map asked for arrives and its loading view fades out before the page goes.
        for (const auto& made : cells) {
            if (!made->mapAlreadyLoaded) continue;
            EXPECT_TRUE(runUntil([&] {
                drain();
                return !ImageViewExtensions::preloaderView(*made->mapImageView);
            }));
        }
        settle();
        cells.clear();
        Utilities::setPrintSink(previousSink);
        foundation::TimeZone::setCurrent(std::nullopt);
        catalogue.reset();
        HomeScreenTest::TearDown();
    }

    void store(const std::string& id, const std::string& name, double northKm, const std::string& openingHours = "") {
        catalogue->write([&] {
            catalogue->create("Store",
                              Json{{"storeId", id},
                                   {"storeName", name},
                                   {"storeIsActive", true},
                                   {"storeLatitude", kLatitude + northKm / 111.2},
                                   {"storeLongitude", kLongitude},
                                   {"storeAddress", R"({"street": "Damrak 1", "city": "Amsterdam", "zipCode": "1012 LG"})"},
                                   {"storeOpeningHours", openingHours}},
                              db::UpdatePolicy::all);
        });
    }

    /// A cell as the home page hands it out: in the page, set up once.
    std::shared_ptr<BrenmoorStoresCell> cell() {
        auto made = ui::View::make<BrenmoorStoresCell>();
        made->setFrame({0, 0, 375, 160});
        host->view().addSubview(made);
        made->delegate = &taps;
        made->setupCell(navigation(), std::nullopt, nullptr);
        settle();
        cells.push_back(made);
        return made;
    }

    std::size_t logged(std::string_view text) {
        std::lock_guard lock(logMutex);
        std::size_t n = 0;
        for (const auto& line : log) n += line.find(text) != std::string::npos;
        return n;
    }

    static std::string text(const char* key) { return ResourceManager::shared().LocalizedStringBy(key); }

    std::shared_ptr<ui::ViewController> host;
    std::vector<std::shared_ptr<BrenmoorStoresCell>> cells;
    std::shared_ptr<db::Database> catalogue;
    RecordingCellDelegate taps;
    std::mutex logMutex;
    std::vector<std::string> log;
    Utilities::PrintSink previousSink;
};

TEST_F(BrenmoorStoresCellTest, UndecidedAccessAsksForItAndTheAnswerBringsTheNearestStore) {
    store("near", "Brenmoor Damrak", 2, hours({day(kWednesday, "08:00", "21:30")}));
    auto card = cell();
    EXPECT_EQ(card->noPermissionContainer->alpha(), 1);
    EXPECT_EQ(card->permissionGrantedContainer->alpha(), 0);
    EXPECT_EQ(card->noPermissionTextLabel->text(), text("HomePage.Cells.Location.NoPermissionTextLabel"));
    EXPECT_FALSE(card->nearestShop) << "nothing is looked up without access";

    const int asked = location::LocationManager::authorizationRequestCount();
    touch().tap(*card->locateStoreButton);
    EXPECT_EQ(location::LocationManager::authorizationRequestCount(), asked + 1);
    EXPECT_EQ(taps.items, (std::vector<long>{0}));

    ASSERT_TRUE(location::LocationManager::answerAuthorizationRequest(location::AuthorizationStatus::authorizedWhenInUse));
    settle();
    ASSERT_TRUE(card->nearestShop);
    EXPECT_EQ(card->nearestShop->storeId(), "near");
    EXPECT_EQ(card->noPermissionContainer->alpha(), 0);
    EXPECT_EQ(card->permissionGrantedContainer->alpha(), 1);
    EXPECT_EQ(card->middleLabel->text(), "Damrak 1, Amsterdam, 1012 LG");
    EXPECT_EQ(card->bottomLabel->text(), text("HomePage.Cells.Location.BottomLabelTextOpen") + " 08:00\u00A0-\u2060\u00A021:30");

    // With access the asking face (and its button) is gone; its action would ask for one
    // position, not for access.
    card->findStore();
    EXPECT_EQ(location::LocationManager::authorizationRequestCount(), asked + 1);
    EXPECT_EQ(taps.items, (std::vector<long>{0, 0}));
}

TEST_F(BrenmoorStoresCellTest, RefusedAccessOffersTheSettingsAndRestrictedOnlyLogs) {
    location::LocationManager::setAuthorizationStatus(location::AuthorizationStatus::denied);
    auto card = cell();
    EXPECT_EQ(card->noPermissionContainer->alpha(), 1);
    touch().tap(*card->locateStoreButton);
    ASSERT_TRUE(runUntil([&] {
        advance(0.05);
        return alerts().isShowing();
    }));
    EXPECT_EQ(alerts().title(), text("AddressPopup.NoPermissionAlertTitle"));
    EXPECT_EQ(alerts().message(), text("AddressPopup.NoPermissionAlertMessage"));
    const auto& actions = alerts().alert()->actions();
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[0]->title(), text("AddressPopup.NoPermissionAlertDontChange"));
    EXPECT_EQ(actions[0]->style(), ui::AlertAction::Style::cancel);
    EXPECT_EQ(actions[1]->title(), text("AddressPopup.NoPermissionAlertChange"));
    ASSERT_TRUE(alerts().tap(text("AddressPopup.NoPermissionAlertChange")));
    drain();
    EXPECT_EQ(ui::Application::shared().openedURLs(), (std::vector<std::string>{ui::Application::openSettingsURLString}));
    EXPECT_EQ(taps.items.size(), 1u);

    location::LocationManager::setAuthorizationStatus(location::AuthorizationStatus::restricted);
    settle();
    touch().tap(*card->locateStoreButton);
    settle();
    EXPECT_EQ(logged("Error in determing location permission"), 1u);
    EXPECT_FALSE(alerts().isShowing());
    EXPECT_EQ(taps.items.size(), 2u) << "the tap is reported either way";
}

TEST_F(BrenmoorStoresCellTest, TheNearestStoreWithinTenKilometresElseTheNearestShopAnywhere) {
    location::LocationManager::setAuthorizationStatus(location::AuthorizationStatus::authorizedWhenInUse);
    store("far", "Brenmoor Haarlem", 40, hours({day(kWednesday, "11:00", "20:00")}));
    store("online", "ONLINE", 15);
    store("near", "Brenmoor Damrak", 6, hours({day(kWednesday, "08:00:00", "21:30:00")}));
    store("nearer", "Brenmoor Dam", 3, hours({day(3, "08:00", "21:30")}));
    auto card = cell();
    ASSERT_TRUE(card->nearestShop);
    EXPECT_EQ(card->nearestShop->storeId(), "nearer");
    EXPECT_EQ(card->permissionGrantedContainer->alpha(), 1);
    EXPECT_EQ(card->topLabel->text(), text("HomePage.Cells.Location.TopLabelText"));
    EXPECT_EQ(card->bottomLabel->text(), "") << "no hours for today";
    ASSERT_TRUE(runUntil([&] {
        drain();
        return card->mapImageView->image() != nullptr;
    }));
    const auto map = card->mapImageView->image();
    EXPECT_EQ(map->size(), card->mapImageView->frame().size) << "drawn at the map view's size";

    // Another cell for the same store shows the drawn map at once.
    auto again = cell();
    EXPECT_EQ(again->mapImageView->image(), map);

    // The store is kept for the cell's life, even when the shopper moves; a second setup is
    // ignored.
    location::LocationManager::setDeviceLocation(location::Location(kLatitude + 40 / 111.2, kLongitude));
    card->loadMap();
    card->setupCell(nullptr, std::nullopt, nullptr);
    settle();
    EXPECT_EQ(card->nearestShop->storeId(), "nearer");
    EXPECT_EQ(card->navigationController, navigation());
    location::LocationManager::setDeviceLocation(location::Location(kLatitude, kLongitude));
    catalogue->write([&] { catalogue->remove(*catalogue->object<Store>(db::Value("nearer"))); });

    // Times with seconds are compared as minutes: open at ten.
    auto second = cell();
    EXPECT_EQ(second->nearestShop->storeId(), "near");
    EXPECT_EQ(second->bottomLabel->text(), text("HomePage.Cells.Location.BottomLabelTextOpen") + " 08:00\u00A0-\u2060\u00A021:30");

    // Nothing within 10 km: the nearest store that is not the online one, at any distance.
    catalogue->write([&] { catalogue->remove(*catalogue->object<Store>(db::Value("near"))); });
    auto third = cell();
    EXPECT_EQ(third->nearestShop->storeId(), "far");
    EXPECT_EQ(third->bottomLabel->text(), text("HomePage.Cells.Location.BottomLabelTextClosedUntil") + " 11:00");
    ASSERT_TRUE(runUntil([&] {
        drain();
        return third->mapImageView->image() != nullptr;
    }));
    EXPECT_NE(third->mapImageView->image(), map);
}

TEST_F(BrenmoorStoresCellTest, WithoutAStoreTheCellTriesAgainLater) {
    location::LocationManager::setAuthorizationStatus(location::AuthorizationStatus::authorizedWhenInUse);
    location::LocationManager::setDeviceLocation(std::nullopt);
    store("near", "Brenmoor Damrak", 2, hours({day(kWednesday, "08:00", "09:30")}));
    auto card = cell();
    EXPECT_FALSE(card->nearestShop);
    EXPECT_GE(logged("Store is nil"), 1u);
    EXPECT_FALSE(card->mapAlreadyLoaded);

    // The first position fix brings it.
    location::LocationManager::setDeviceLocation(location::Location(kLatitude, kLongitude));
    card->loadMap();
    settle();
    ASSERT_TRUE(card->nearestShop);
    EXPECT_EQ(card->bottomLabel->text(), text("HomePage.Cells.Location.BottomLabelTextClose"));
}

// The weekday number starts on Sunday whatever the calendar's first weekday: Saturday is 7, and
// its own hours show (not Sunday's, not none).
TEST_F(BrenmoorStoresCellTest, OnSaturdayTheLabelShowsSaturdaysHours) {
    location::LocationManager::setAuthorizationStatus(location::AuthorizationStatus::authorizedWhenInUse);
    clock().setWallTime(kWednesdayTen + 3 * 86400);
    store("near", "Brenmoor Damrak", 2, hours({day(1, "10:00", "16:00"), day(6, "07:00", "14:00"), day(7, "09:00", "13:00")}));
    auto card = cell();
    EXPECT_EQ(card->bottomLabel->text(), text("HomePage.Cells.Location.BottomLabelTextOpen") + " 09:00\u00A0-\u2060\u00A013:00");
}

TEST_F(BrenmoorStoresCellTest, AllStoresOpensTheStorePickerForChoosing) {
    location::LocationManager::setAuthorizationStatus(location::AuthorizationStatus::authorizedWhenInUse);
    store("near", "Brenmoor Damrak", 2);
    auto card = cell();
    EXPECT_EQ(card->allStoresButton->titleForState(ui::controlStateNormal), text("HomePage.Cells.Location.AllStoresButtonText"));
    touch().tap(*card->allStoresButton);
    settle();
    auto* picker = dynamic_cast<StorePickerViewController*>(navigation()->topViewController());
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->isEditable());
    EXPECT_EQ(taps.items, (std::vector<long>{0}));
}

TEST_F(BrenmoorStoresCellTest, TheGradientRunsFromTheTopColourAtTheLeftToTheBottomColourAtTheRight) {
    location::LocationManager::setAuthorizationStatus(location::AuthorizationStatus::authorizedWhenInUse);
    auto card = cell();
    ASSERT_TRUE(card->gradientLayer);
    const auto& resources = ResourceManager::shared();
    EXPECT_EQ(card->gradientLayer->colors(),
              (std::vector<ui::Color>{resources.UIColorBy("HomePage.Cells.Location.BackgroundGradientTopColor"),
                                      resources.UIColorBy("HomePage.Cells.Location.BackgroundGradientBottomColor")}));
    EXPECT_EQ(card->gradientLayer->startPoint(), (ui::Point{0, 0.5}));
    EXPECT_EQ(card->gradientLayer->endPoint(), (ui::Point{1, 0.5}));
    EXPECT_EQ(card->gradientContainerView->layer().sublayers().front(), card->gradientLayer) << "below the texts";
    EXPECT_EQ(card->gradientLayer->frame(), card->gradientContainerView->bounds());
}


// ---- On the Brenmoor home page ------------------------------------------------------------------

class BrenmoorHomeStoreSectionTest : public test::BrenmoorHomeTest {
protected:
    void SetUp() override {
        BrenmoorHomeTest::SetUp();
        foundation::TimeZone::setCurrent(foundation::TimeZone::utc());
        clock().setWallTime(1767225600 + 6 * 86400 + 10 * 3600);  // Wednesday 10:00
        Manager::platformRealmConfigurator(root() / "catalog.kdb");
        catalogue = kartova::test::openDatabase();
        ASSERT_NE(catalogue, nullptr);
        catalogue->write([&] {
            catalogue->create("Store",
                              Json{{"storeId", "dam"},
                                   {"storeName", "Brenmoor Dam"},
                                   {"storeIsActive", true},
                                   {"storeLatitude", 52.373},
                                   {"storeLongitude", 4.893},
                                   {"storeAddress", R"({"street": "Dam 5", "city": "Amsterdam"})"},
                                   {"storeOpeningHours", hours({day(kWednesday, "08:00", "21:00")})}},
                              db::UpdatePolicy::all);
        });
        location::LocationManager::setDeviceLocation(location::Location(52.36, 4.89));
        storeShopper(false);
    }
    void TearDown() override {
        settle(2);
        foundation::TimeZone::setCurrent(std::nullopt);
        catalogue.reset();
        BrenmoorHomeTest::TearDown();
    }
    std::shared_ptr<db::Database> catalogue;
};

// The page hands its store section the variant's cell; the page's own permission callback brings
// the store in, and both buttons are reported as the store strip's clicks.
TEST_F(BrenmoorHomeStoreSectionTest, TheStoreSectionAsksThenShowsTheNearestStoreAndOpensThePicker) {
    auto home = showHome(R"({"id": "s", "sectionType": "store", "sectionData": {}})");
    auto& card = cellOf<BrenmoorStoresCell>(*home, 0);
    EXPECT_EQ(card.noPermissionContainer->alpha(), 1);
    EXPECT_FALSE(card.nearestShop);
    EXPECT_EQ(card.navigationController, navigation());

    touch().tap(*card.locateStoreButton);
    settle();
    ASSERT_EQ(sent("strip_item_click").size(), 1u);
    EXPECT_EQ(sent("strip_item_click")[0].at("strip_type"), "store_locator");
    ASSERT_TRUE(location::LocationManager::answerAuthorizationRequest(location::AuthorizationStatus::authorizedWhenInUse));
    settle();
    EXPECT_EQ(&cellOf<BrenmoorStoresCell>(*home, 0), &card);
    ASSERT_TRUE(card.nearestShop);
    EXPECT_EQ(card.nearestShop->storeId(), "dam");
    EXPECT_EQ(card.permissionGrantedContainer->alpha(), 1);
    EXPECT_EQ(card.middleLabel->text(), "Dam 5, Amsterdam");
    EXPECT_EQ(card.bottomLabel->text(),
              ResourceManager::shared().LocalizedStringBy("HomePage.Cells.Location.BottomLabelTextOpen") + " 08:00\u00A0-\u2060\u00A021:00");
    ASSERT_TRUE(runUntil([&] {
        drain();
        return card.mapImageView->image() != nullptr;
    }));

    touch().tap(*card.allStoresButton);
    settle();
    auto* picker = dynamic_cast<StorePickerViewController*>(navigation()->topViewController());
    ASSERT_NE(picker, nullptr) << "the real store picker, pushed on the home page's stack";
    EXPECT_TRUE(picker->isEditable());
    EXPECT_EQ(sent("strip_item_click").size(), 2u);
}

// The page reads from its reading end: in Hebrew the bar's star takes the left end and the store
// block puts its map at the right, its texts at the left; in English the other way round.
TEST_F(BrenmoorHomeStoreSectionTest, InHebrewTheBarsStarAndTheStoreBlockAreMirrored) {
    location::LocationManager::setAuthorizationStatus(location::AuthorizationStatus::authorizedWhenInUse);
    for (const std::string language : {"en", "he"}) {
        SCOPED_TRACE(language);
        speak(language);
        const bool hebrew = language == "he";
        auto home = showHome(R"({"id": "s", "sectionType": "store", "sectionData": {}})");
        settle();
        ASSERT_TRUE(home->fakeRightContainer && home->fakeNavigationBar && home->rightNavigationItemView);
        const auto bar = home->fakeNavigationBar->bounds().width();
        const auto star = home->rightNavigationItemView->frame().offsetBy(home->fakeRightContainer->frame().origin.x, 0);
        if (hebrew) {
            EXPECT_LT(star.maxX(), bar / 4) << "at the left end";
        } else {
            EXPECT_GT(star.minX(), bar * 3 / 4) << "at the right end";
        }
        ASSERT_TRUE(home->rightButtonWindow);
        EXPECT_TRUE(home->rightButtonWindow->frame().contains(star.center())) << "the tap lands where the star is";

        auto& card = cellOf<BrenmoorStoresCell>(*home, 0);
        const auto map = card.mapImageView->frame();
        const auto texts = card.gradientContainerView->frame();
        const auto width = card.contentView()->bounds().width();
        ASSERT_GT(width, 100);
        EXPECT_EQ(hebrew ? map.maxX() : map.minX(), hebrew ? width : 0);
        EXPECT_EQ(hebrew ? texts.minX() : texts.maxX(), hebrew ? 0 : width);
        EXPECT_EQ(map.width() + texts.width(), width);
    }
}

}  // namespace
}  // namespace kartova
