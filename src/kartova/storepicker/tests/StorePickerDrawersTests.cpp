// The list drawer's search and rows, and the description drawer's rows and opening hours.
#include "kartova/storepicker/tests/StoreListTestSupport.hpp"
#include "kartova/storepicker/KovaStorePickerDescrView.hpp"
#include "kartova/storepicker/KovaStorePickerListView.hpp"
#include "kartova/storepicker/StorePickerCustomizationLayer.hpp"
#include "kartova/storepicker/tests/StorePickerTest.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/text/Label.hpp"
#include "ui/text/TextLayout.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

class Picked : public ShopsListViewDelegate, public ShopsDescrViewDelegate {
public:
    void showSelectedShop(const Store& store) override { shown.push_back(store.storeId()); }
    void showShopsListView() override { ++openings; }
    void change(storeTypes type, const std::string& storeId) override { changes.emplace_back(type, storeId); }
    bool editable() override { return true; }
    void close() override {}
    std::vector<std::string> shown;
    int openings = 0;
    std::vector<std::pair<storeTypes, std::string>> changes;
};

class StoreListTest : public test::StorePickerTest {
protected:
    void SetUp() override {
        StorePickerTest::SetUp();
        const auto address = [](const char* line, const char* street, const char* city, const char* zip) {
            return Json{{"storeAddress", Json{{"address", line}, {"street", street}, {"city", city}, {"zipCode", zip}}.dump()}};
        };
        entries = {
            {"0.4", store("1", "Brenmoor Market Square", 51.75, -1.25, address("1 Market Square", "1 Market Square", "Northgate", "NG1 1AB"))},
            {"1.2", store("2", "Brenmoor Mill Lane", 51.76, -1.26, address("8 Mill Lane", "8 Mill Lane", "Northgate", "NG2 4CD"))},
            {"3.0", store("3", "Brenmoor Harbour", 51.45, -2.58, address("2 Harbour Way", "2 Harbour Way", "Caldwell", "CW9 9ZZ"))},
            // No "address" line: found by its name and by the street, city and zip it shows.
            {"5.5", store("4", "Brenmoor Station", 52.2, 0.12,
                          Json{{"storeAddress", Json{{"street", "5 Station Road"}, {"city", "Ashby"}, {"zipCode", "AB4 7QT"}}.dump()}})},
        };
        list = activeStorePickerCustomizationLayer()->getCustomStorePickerListView()({0, 0, 375, 460});
        list->delegate = picked;
        list->setData(entries);
    }
    std::vector<std::string> shownIds() const { return test::shownStoreIds(*list); }
    void search(const std::string& text) { test::searchTheList(*list, text); }

    std::vector<StoreDistanceEntry> entries;
    std::shared_ptr<KovaStorePickerListView> list;
    std::shared_ptr<Picked> picked = std::make_shared<Picked>();
};

TEST_F(StoreListTest, TheSearchMatchesNamesAndTheShownAddressInAnyCaseAndNothingShowsAnEmptyList) {
    const struct {
        const char* text;
        std::vector<std::string> ids;
    } cases[] = {
        {"mill", {"2"}},                    // name, any letter case
        {"HARBOUR WAY", {"3"}},             // the address line
        {"northgate", {"1", "2"}},          // the city
        {"cw9", {"3"}},                     // the zip code
        {"station", {"4"}},                 // a store without an address line, by its name
        {"ashby", {"4"}},                   // ... and by its city
        {"5 station road", {"4"}},          // ... and its street
        {"brenmoor", {"1", "2", "3", "4"}},
        {"nowhere", {}},                    // no match: an empty list, not the whole one
        {"", {"1", "2", "3", "4"}},         // no search: everything
    };
    for (const auto& c : cases) {
        search(c.text);
        EXPECT_EQ(shownIds(), c.ids) << '"' << c.text << '"';
        EXPECT_EQ(list->tableView->numberOfRows(0), static_cast<long>(c.ids.size())) << c.text;
    }
}

TEST_F(StoreListTest, NewDataKeepsTheSearchAndARowTapHandsTheStoreOnScreen) {
    search("northgate");
    list->setData(std::vector<StoreDistanceEntry>(entries.rbegin(), entries.rend()));
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"2", "1"}));
    list->tableView->delegate()->didSelectRowAt(*list->tableView, ui::IndexPath::forRow(1, 0));
    EXPECT_EQ(picked->shown, std::vector<std::string>{"1"});
}

TEST_F(StoreListTest, ARowShowsNameStreetCityZipAndDistance) {
    list->setFrame({0, 0, 375, 460});
    list->layoutIfNeeded();
    auto* row = dynamic_cast<NewShopCell*>(list->tableView->cellForRow(ui::IndexPath::forRow(3, 0)));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->nameLabel->text(), "Brenmoor Station");
    EXPECT_EQ(row->descrLabel->text(), "5 Station Road, Ashby, AB4 7QT");
    EXPECT_EQ(row->distanceLabel->text(), "5.5 km");
}

// The rows read as the drawer does: in Hebrew the name and the address stand flush right from the
// right edge and the distance at the left, the row's left-to-right frames mirrored, and the
// distance's unit is written in the shopper's language.
TEST_F(StoreListTest, RowsTurnWithTheLanguage) {
    struct Case {
        const char* language;
        ui::Rect name, address, distance;
        ui::TextAlignment text;
        const char* distanceText;
    };
    const ui::Float w = ui::Screen::main().bounds().size.width;
    const Case cases[] = {
        {"en", {10, 0, w * 0.7, 44}, {10, 44, w * 0.7, 44}, {10 + w * 0.7, 22, w * 0.3, 44}, ui::TextAlignment::left,
         "0.4 km"},
        {"he", {w * 0.3 - 10, 0, w * 0.7, 44}, {w * 0.3 - 10, 44, w * 0.7, 44}, {-10, 22, w * 0.3, 44}, ui::TextAlignment::right,
         "0.4 \u05E7\u05F4\u05DE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        speak(c.language);
        list = activeStorePickerCustomizationLayer()->getCustomStorePickerListView()({0, 0, w, 460});
        list->setData(entries);
        list->layoutIfNeeded();
        auto* row = dynamic_cast<NewShopCell*>(list->tableView->cellForRow(ui::IndexPath::forRow(0, 0)));
        ASSERT_TRUE(row);
        EXPECT_EQ(row->nameLabel->frame(), c.name);
        EXPECT_EQ(row->descrLabel->frame(), c.address);
        EXPECT_EQ(row->distanceLabel->frame(), c.distance);
        EXPECT_EQ(row->nameLabel->textAlignment(), c.text);
        EXPECT_EQ(row->descrLabel->textAlignment(), c.text);
        EXPECT_EQ(row->distanceLabel->text(), c.distanceText);
    }
}

TEST_F(StoreListTest, StartingToTypeAsksForTheOpenDrawer) {
    EXPECT_TRUE(list->searchBarShouldBeginEditing(*list->searchBar));
    EXPECT_EQ(picked->openings, 1);
}

class StoreDescriptionTest : public test::StorePickerTest {
protected:
    std::shared_ptr<StorePickerDescrView> description() {
        auto view = std::dynamic_pointer_cast<StorePickerDescrView>(
            activeStorePickerCustomizationLayer()->getCustomStorePickerDescrView()({0, 0, 375, 400}));
        view->setDelegate(picked);
        return view;
    }
    std::shared_ptr<Picked> picked = std::make_shared<Picked>();
};

TEST_F(StoreDescriptionTest, ADayWithoutHoursShowsNoneEvenOnARowThatShowedAnotherStore) {
    const auto week = [](Json days) { return Json{{"storeOpeningHours", Json{{"usualDays", days}}.dump()}}; };
    const auto open = store("1", "Open", 51, -1, week(Json::array({{{"name", "Monday"}, {"hours", Json::array({{{"open", "08:00"}, {"close", "20:00"}}, {{"open", "21:00"}, {"close", "22:00"}}})}}})));
    const auto shut = store("2", "Shut", 51, -1, week(Json::array({{{"name", "Sunday"}, {"hours", Json::array()}}})));
    auto view = description();
    view->setSelectedShop(open);
    view->layoutIfNeeded();
    auto* row = dynamic_cast<NewCellWithTime*>(view->tableView->cellForRow(ui::IndexPath::forRow(0, 3)));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->dayNameLabel->text(), "Monday");
    EXPECT_EQ(row->timeLabel->text(), "08:00\u00A0-\u2060\u00A020:00");  // the first period only
    view->clearData();
    view->setSelectedShop(shut);
    view->layoutIfNeeded();
    row = dynamic_cast<NewCellWithTime*>(view->tableView->cellForRow(ui::IndexPath::forRow(0, 3)));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->dayNameLabel->text(), "Sunday");
    EXPECT_EQ(row->timeLabel->text(), "");
    // A name the week does not know is shown as the hours carry it.
    view->clearData();
    view->setSelectedShop(store("3", "Odd", 51, -1, week(Json::array({{{"name", "Holiday"}, {"hours", Json::array()}}}))));
    view->layoutIfNeeded();
    row = dynamic_cast<NewCellWithTime*>(view->tableView->cellForRow(ui::IndexPath::forRow(0, 3)));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->dayNameLabel->text(), "Holiday");
}

TEST_F(StoreDescriptionTest, TheSwitchDecidesTheNameAndChooseRowsAndTheChoiceGoesToTheScreen) {
    const auto shown = store("7", "Brenmoor Mill Lane", 51, -1, Json{{"storeOpeningHours", "not json"}});
    auto view = description();
    view->setSelectedShop(shown);
    EXPECT_TRUE(view->workingHours.empty());
    EXPECT_EQ(view->tableView->numberOfRows(0), 1);
    EXPECT_EQ(view->tableView->numberOfRows(1), 1);
    EXPECT_EQ(view->tableView->numberOfRows(2), 2);
    view->layoutIfNeeded();
    auto* name = ui::finders::byIdentifier(*view, "StorePicker_descriptionTitle");
    ASSERT_TRUE(name) << ui::finders::describe(*view);
    EXPECT_EQ(dynamic_cast<ui::Label*>(name)->text(), "Brenmoor Mill Lane");
    EXPECT_GT(name->frame().size.width, 300) << ui::finders::describe(*view);
    auto* button = dynamic_cast<NewCellWithButton*>(view->tableView->cellForRow(ui::IndexPath::forRow(0, 1)));
    ASSERT_TRUE(button);
    button->button->sendActionsForControlEvents(ui::touchUpInside);
    ASSERT_EQ(picked->changes.size(), 1u);
    EXPECT_EQ(picked->changes[0], std::make_pair(storeTypes::active, std::string("7")));

    Manager::defaultsSave(Json(false), "modules.aditional_addresses_support", DataStorageIdentificators::platform);
    view->tableView->reloadData();
    EXPECT_EQ(view->tableView->numberOfRows(0), 0);
    EXPECT_EQ(view->tableView->numberOfRows(1), 0);
}

// A store name longer than the row is shown whole, on the title's second line, not cut short.
TEST_F(StoreDescriptionTest, ALongStoreNameShowsWholeOnTwoLines) {
    const std::string name = "Brenmoor Northgate Market Square Shopping Centre";
    auto view = description();
    view->setSelectedShop(store("8", name, 51, -1, Json{{"storeOpeningHours", "not json"}}));
    view->layoutIfNeeded();
    auto* title = dynamic_cast<ui::Label*>(ui::finders::byIdentifier(*view, "StorePicker_descriptionTitle"));
    ASSERT_TRUE(title) << ui::finders::describe(*view);
    EXPECT_EQ(title->text(), name);
    const auto layout = title->currentLayout();
    EXPECT_EQ(layout.lines().size(), 2u);
    EXPECT_FALSE(layout.isTruncated());
    for (const auto& line : layout.lines()) EXPECT_FALSE(line.elided) << line.text;
}

TEST_F(StoreDescriptionTest, TheContactIconsAskForDirectionsAndACall) {
    const auto shown = store("8", "Brenmoor Harbour", 51.45, -2.58);
    auto view = description();
    view->setSelectedShop(shown);
    view->layoutIfNeeded();
    auto* address = dynamic_cast<NewCellWithContacts*>(view->tableView->cellForRow(ui::IndexPath::forRow(0, 2)));
    auto* phone = dynamic_cast<NewCellWithContacts*>(view->tableView->cellForRow(ui::IndexPath::forRow(1, 2)));
    ASSERT_TRUE(address && phone);
    EXPECT_EQ(address->dataLabel->text(), "1 Market Square, Northgate, NG1 1AB");
    EXPECT_EQ(phone->dataLabel->text(), "+44 1632 9608");
}

// The contact and opening-hours rows turn with the language too: in Hebrew the icon and the title
// stand at the right, the address or number flush right beside them (not against the screen's
// left edge), the day at the right, named in Hebrew (the hours name their days in English).
TEST_F(StoreDescriptionTest, ContactAndHoursRowsTurnWithTheLanguage) {
    const ui::Float w = ui::Screen::main().bounds().size.width;
    const auto week = Json{{"storeOpeningHours", Json{{"usualDays", Json::array({{{"name", "Monday"}, {"hours", Json::array({{{"open", "08:00"}, {"close", "20:00"}}})}}})}}.dump()}};
    struct Case {
        const char* language;
        ui::Rect icon, title, data, day, hours;
        ui::TextAlignment lead, trail;
        const char* dayName;
    };
    const ui::Rect icon{16, 16.5, w * 0.1, 33};
    const ui::Rect title{icon.maxX() + 12, 0, w * 0.4, 66};
    const ui::Rect data{title.maxX(), 0, w - title.maxX() - 5, 66};
    const ui::Rect day{15, 0, w * 0.3, 66};
    const ui::Rect hours{day.maxX(), 0, w - day.maxX() - 5, 66};
    const auto mirrored = [w](ui::Rect r) {
        r.origin.x = w - r.maxX();
        return r;
    };
    const Case cases[] = {
        {"en", icon, title, data, day, hours, ui::TextAlignment::left, ui::TextAlignment::right, "Monday"},
        {"he", mirrored(icon), mirrored(title), mirrored(data), mirrored(day), mirrored(hours), ui::TextAlignment::right,
         ui::TextAlignment::right, "\u05D9\u05D5\u05DD \u05E9\u05E0\u05D9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        speak(c.language);
        auto view = description();
        view->setSelectedShop(store("9", "Brenmoor Harbour", 51.45, -2.58, week));
        view->layoutIfNeeded();
        auto* contact = dynamic_cast<NewCellWithContacts*>(view->tableView->cellForRow(ui::IndexPath::forRow(0, 2)));
        auto* time = dynamic_cast<NewCellWithTime*>(view->tableView->cellForRow(ui::IndexPath::forRow(0, 3)));
        ASSERT_TRUE(contact && time);
        EXPECT_EQ(contact->iconImageView->frame(), c.icon);
        EXPECT_EQ(contact->titleLabel->frame(), c.title);
        EXPECT_EQ(contact->dataLabel->frame(), c.data);
        EXPECT_EQ(contact->titleLabel->textAlignment(), c.lead);
        EXPECT_EQ(contact->dataLabel->textAlignment(), c.trail);
        EXPECT_EQ(time->dayNameLabel->frame(), c.day);
        EXPECT_EQ(time->timeLabel->frame(), c.hours);
        EXPECT_EQ(time->dayNameLabel->textAlignment(), c.lead);
        EXPECT_EQ(time->timeLabel->textAlignment(), c.trail);
        // Where the texts are drawn: the value and the hours end at their boxes' right edge.
        for (const ui::Label* value : {contact->dataLabel.get(), time->timeLabel.get()}) {
            const auto layout = value->currentLayout();
            ASSERT_FALSE(layout.lines().empty());
            EXPECT_NEAR(layout.lines().front().rect.maxX(), value->bounds().width(), 0.5) << value->text();
        }
        EXPECT_EQ(time->dayNameLabel->text(), c.dayName);
    }
}

}  // namespace
}  // namespace kartova
