// The Brenmoor store picker's drawers: the list's search and rows, the description's sections,
// row heights, opening hours and taps.
#include "kartova/storepicker/tests/StoreListTestSupport.hpp"
#include "kartova/keys/TextKeysHome.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/ManagerStoreDistance.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/user/FavoriteStore.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/storepicker/tests/StorePickerTest.hpp"
#include "kartova/util/SdkBundleInfo.hpp"
#include "location/Location.hpp"
#include "retailers/brenmoor/customization/BrenmoorStorePickerCustomizationLayer.hpp"
#include "retailers/brenmoor/storepicker/BrenmoorStorePickerDescrView.hpp"
#include "retailers/brenmoor/storepicker/BrenmoorStorePickerListView.hpp"
#include "ui/app/Application.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controllers/AlertController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controllers/WindowRoot.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/TableView.hpp"

#include <gtest/gtest.h>

#include <utility>

namespace kartova {
namespace {

Json addressOf(Json members) { return Json{{"storeAddress", members.dump()}}; }

class Picked : public ShopsListViewDelegate {
public:
    void showSelectedShop(const Store& store) override { shown.push_back(store.storeId()); }
    void showShopsListView() override {}
    std::vector<std::string> shown;
};

class BrenmoorStoreListTest : public test::StorePickerTest {
protected:
    void SetUp() override {
        StorePickerTest::SetUp();
        // Read once for the process, when the first view asks.
        if (storeInstallation) sdkbundle::setStoreReceiptPath("/var/app/StoreKit/receipt");
        entries = {
            {"0.4", store("1", "Brenmoor Market Square", 51.75, -1.25,
                          addressOf({{"address", "1 Market Square, Northgate"}, {"street", "1 Market Square"},
                                     {"city", "Northgate"}, {"zipCode", "NG1 1AB"}}))},
            // No address line: its street and its city, joined by a blank, are searched.
            {"1.2", store("2", "Brenmoor Mill", 51.76, -1.26,
                          addressOf({{"address", ""}, {"street", "8 Mill Lane"}, {"city", "Northgate"}, {"zipCode", "NG2 4CD"}}))},
            // An address line wins over the street, which is then not searched.
            {"3.0", store("3", "Brenmoor Harbour", 51.45, -2.58,
                          addressOf({{"address", "Harbour Centre"}, {"street", "2 Harbour Way"}, {"city", "Caldwell"}}))},
            // Neither an address line nor a street: the name alone.
            {"5.5", store("4", "Brenmoor Ashby", 52.2, 0.12, addressOf({{"city", "Station Town"}, {"zipCode", "AB4 7QT"}}))},
            // An address that is no JSON: the name alone, and an empty address row.
            {"7.1", store("5", "Brenmoor Corner", 52.3, 0.2, Json{{"storeAddress", "Corner of Elm and Oak"}})},
        };
        list = std::dynamic_pointer_cast<BrenmoorStorePickerListView>(
            BrenmoorStorePickerCustomizationLayer().getCustomStorePickerListView()({0, 0, 375, 460}));
        ASSERT_TRUE(list);
        list->delegate = picked;
        list->setData(entries);
    }
    std::vector<std::string> shownIds() const { return test::shownStoreIds(*list); }
    void search(const std::string& text) { test::searchTheList(*list, text); }
    BrenmoorNewShopCell* row(long index) {
        list->layoutIfNeeded();
        return dynamic_cast<BrenmoorNewShopCell*>(list->tableView->cellForRow(ui::IndexPath::forRow(index, 0)));
    }

    bool storeInstallation = false;
    std::vector<StoreDistanceEntry> entries;
    std::shared_ptr<BrenmoorStorePickerListView> list;
    std::shared_ptr<Picked> picked = std::make_shared<Picked>();
};

class BrenmoorStoreListInAStoreInstallationTest : public BrenmoorStoreListTest {
protected:
    BrenmoorStoreListInAStoreInstallationTest() { storeInstallation = true; }
};

TEST_F(BrenmoorStoreListTest, TheSearchFindsNamesAndAddressLinesAndANameThatMatchesNothingShowsNoRows) {
    const struct {
        const char* text;
        std::vector<std::string> ids;
    } cases[] = {
        {"MOOR M", {"1", "2"}},               // capitals find small letters inside a longer word
        {"market square, north", {"1"}},      // the address line
        {"lane north", {"2"}},                // across the end of the street and the city's start
        {"harbour c", {"3"}},                 // the address line of a store that has one ...
        {"2 harbour way", {}},                // ... and not its street
        {"station town", {}},                 // a store with no line and no street: not its city
        {"ashby", {"4"}},                     // ... but its name
        {"elm", {}},                          // an address that is no JSON is not searched
        {"corner", {"5"}},
        {"nowhere at all", {}},               // nothing matches: no rows, not every store
        {"", {"1", "2", "3", "4", "5"}},      // no search: every store, nearest first
    };
    for (const auto& c : cases) {
        search(c.text);
        EXPECT_EQ(shownIds(), c.ids) << '"' << c.text << '"';
        EXPECT_EQ(list->tableView->numberOfRows(0), static_cast<long>(c.ids.size())) << '"' << c.text << '"';
    }
}

TEST_F(BrenmoorStoreListTest, NewStoresKeepTheSearchThatFoundNothing) {
    search("nowhere");
    list->setData(entries);
    EXPECT_TRUE(shownIds().empty());
    EXPECT_EQ(list->tableView->numberOfRows(0), 0);
    search("mill");
    EXPECT_EQ(shownIds(), std::vector<std::string>{"2"});
}

TEST_F(BrenmoorStoreListTest, ARowShowsNameAddressAndKilometresAndATapHandsOnTheStoreOnScreen) {
    EXPECT_EQ(list->heightForRowAt(*list->tableView, ui::IndexPath::forRow(0, 0)), 70);
    auto* first = row(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->nameLabel->text(), "Brenmoor Market Square");
    EXPECT_EQ(first->descrLabel->text(), "1 Market Square, Northgate, NG1 1AB");
    EXPECT_EQ(first->distanceLabel->text(), "0.4 km");
    EXPECT_TRUE(first->arrowImageView->image()) << "the arrow picture is in the SDK's images";
    auto* corner = row(4);
    ASSERT_TRUE(corner);
    EXPECT_EQ(corner->descrLabel->text(), "");

    search("harbour");
    list->tableView->delegate()->didSelectRowAt(*list->tableView, ui::IndexPath::forRow(0, 0));
    EXPECT_EQ(picked->shown, std::vector<std::string>{"3"});
}

// The addresses are drawn at one size from row to row, each on one line: the size at which the
// longest of them still fits its line whole, so a short address is not drawn larger than a long
// one, nor on a different number of lines, on a narrow phone as on a wide one.
TEST_F(BrenmoorStoreListTest, EveryRowDrawsItsAddressAtTheSameSizeAndWhole) {
    const auto at = [](const char* street, const char* city, const char* zip) {
        return addressOf({{"address", std::string(street) + ", " + city}, {"street", street}, {"city", city}, {"zipCode", zip}});
    };
    const std::vector<StoreDistanceEntry> stores = {
        {"1.3", store("1", "Brenmoor Weizmann", 32.08, 34.79, at("110 Weizmann Street", "Tel Aviv", "6959971"))},
        {"1.5", store("2", "Brenmoor Dizengoff", 32.08, 34.77, at("28 Dizengoff Street", "Tel Aviv", "6353727"))},
        {"52.4", store("3", "Brenmoor Jaffa Road", 31.78, 35.21, at("13 Jaffa Road", "Jerusalem", "9643622"))},
        {"53.1", store("4", "Brenmoor King George", 31.78, 35.22, at("106 King George Street", "Jerusalem", "9518996"))},
        {"90.0", store("5", "Brenmoor Herzl", 32.81, 35.0, at("7 Herzl Street", "Haifa", "3303201"))}};
    for (const auto& device : {ui::DeviceProfile::compact(), ui::DeviceProfile::standard()}) {
        SCOPED_TRACE(device.name);
        useDevice(device);
        list = std::dynamic_pointer_cast<BrenmoorStorePickerListView>(
            BrenmoorStorePickerCustomizationLayer().getCustomStorePickerListView()({0, 0, device.screenSize.width, 600}));
        ASSERT_TRUE(list);
        list->setData(stores);
        std::vector<ui::Float> sizes;
        for (long index = 0; index < static_cast<long>(stores.size()); ++index) {
            auto* shown = row(index);
            ASSERT_TRUE(shown) << index;
            const auto layout = shown->descrLabel->currentLayout();
            EXPECT_FALSE(layout.isTruncated()) << shown->descrLabel->text();
            EXPECT_EQ(layout.lines().size(), 1u) << shown->descrLabel->text();
            EXPECT_LE(layout.usedRect().width(), shown->descrLabel->bounds().width() + 0.01) << shown->descrLabel->text();
            sizes.push_back(shown->descrLabel->effectiveFontSize());
        }
        for (std::size_t index = 1; index < sizes.size(); ++index) {
            EXPECT_NEAR(sizes[index], sizes[0], 0.01) << row(static_cast<long>(index))->descrLabel->text();
        }
        // The long one needs a smaller size than the theme's, which the short ones then share.
        EXPECT_LT(sizes[0], BrenmoorNewShopCell().descrLabel->font().pointSize);
    }
}

// The distances too: a store across the country needs a smaller size in the narrow column, and
// the near ones share it.
TEST_F(BrenmoorStoreListTest, EveryRowDrawsItsDistanceAtTheSameSizeAndWhole) {
    list->setData({{"0.4", entries[0].shop}, {"12.5", entries[1].shop}, {"312.8", entries[2].shop}});
    std::vector<ui::Float> sizes;
    for (long index = 0; index < 3; ++index) {
        auto* shown = row(index);
        ASSERT_TRUE(shown) << index;
        EXPECT_FALSE(shown->distanceLabel->currentLayout().isTruncated()) << shown->distanceLabel->text();
        sizes.push_back(shown->distanceLabel->effectiveFontSize());
    }
    EXPECT_NEAR(sizes[0], sizes[2], 0.01) << "0.4 km beside 312.8 km";
    EXPECT_NEAR(sizes[1], sizes[2], 0.01) << "12.5 km beside 312.8 km";
    EXPECT_LT(sizes[2], BrenmoorNewShopCell().distanceLabel->font().pointSize);
}

// The distance's unit is the shopper's language's: the Hebrew abbreviation on a Hebrew screen only.
TEST_F(BrenmoorStoreListTest, TheDistanceUnitIsWrittenInTheShoppersLanguage) {
    for (const auto& [language, shown] : {std::pair<const char*, const char*>{"en", "1.2 km"}, {"he", "1.2 \u05E7\u05F4\u05DE"}}) {
        SCOPED_TRACE(language);
        speak(language);
        list = std::dynamic_pointer_cast<BrenmoorStorePickerListView>(
            BrenmoorStorePickerCustomizationLayer().getCustomStorePickerListView()({0, 0, 375, 460}));
        ASSERT_TRUE(list);
        list->setData(entries);
        auto* second = row(1);
        ASSERT_TRUE(second);
        EXPECT_EQ(second->distanceLabel->text(), shown);
    }
}

// The row reads from the shopper's side: in Hebrew the name and the address on the right, the
// distance and an arrow pointing left at the left end; in English the same row mirrored, the
// arrow turned to point right at the right end. A list that reads right to left (as every table
// does in Hebrew) turns nothing more.
TEST_F(BrenmoorStoreListTest, TheRowReadsFromTheShoppersSideItsArrowPointingOutOfItsOuterEnd) {
    const ui::Float width = ui::Screen::main().bounds().size.width;
    const struct {
        const char* language;
        ui::TextAlignment text, distance;
        ui::Float nameX, distanceX, arrowX;
        bool arrowMirrored;
    } cases[] = {
        {"he", ui::TextAlignment::right, ui::TextAlignment::left, 0.3 * width, 34, 16, false},
        {"en", ui::TextAlignment::left, ui::TextAlignment::right, 11.2, 0.7 * width + 10, width - 28, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        speak(c.language);
        for (const auto direction : {ui::SemanticContentAttribute::forceLeftToRight, ui::SemanticContentAttribute::forceRightToLeft}) {
            list = std::dynamic_pointer_cast<BrenmoorStorePickerListView>(
                BrenmoorStorePickerCustomizationLayer().getCustomStorePickerListView()({0, 0, width, 460}));
            ASSERT_TRUE(list);
            list->setData(entries);
            list->tableView->setSemanticContentAttribute(direction);
            auto* first = row(0);
            ASSERT_TRUE(first);
            EXPECT_EQ(first->nameLabel->textAlignment(), c.text);
            EXPECT_EQ(first->descrLabel->textAlignment(), c.text);
            EXPECT_EQ(first->distanceLabel->textAlignment(), c.distance);
            EXPECT_NEAR(first->nameLabel->frame().minX(), c.nameX, 0.01);
            EXPECT_NEAR(first->descrLabel->frame().minX(), c.nameX, 0.01);
            EXPECT_NEAR(first->distanceLabel->frame().minX(), c.distanceX, 0.01);
            EXPECT_NEAR(first->arrowImageView->frame().minX(), c.arrowX, 0.01);
            ASSERT_TRUE(first->arrowImageView->image());
            EXPECT_TRUE(first->arrowImageView->image()->flipsForRightToLeftLayoutDirection()) << "a directional picture";
            EXPECT_EQ(first->arrowImageView->showsImageMirrored(), c.arrowMirrored);
            // The name and the distance share no point of the row.
            const bool apart = first->nameLabel->frame().maxX() <= first->distanceLabel->frame().minX() ||
                               first->distanceLabel->frame().maxX() <= first->nameLabel->frame().minX();
            EXPECT_TRUE(apart);
        }
    }
}

TEST_F(BrenmoorStoreListTest, WithoutTheDevicesLocationEveryRowReadsNoDistanceInCatalogueOrder) {
    location::LocationManager::setDeviceLocation(std::nullopt);
    list->setData(Manager::sortShopsByDistance({}, PlatformSupportedStoreTypes()));
    ASSERT_EQ(list->shownStores().size(), entries.size());
    for (long i = 0; i < static_cast<long>(entries.size()); ++i) {
        auto* shown = row(i);
        ASSERT_TRUE(shown) << i;
        EXPECT_EQ(shown->distanceLabel->text(), "0.0 km") << i;
        EXPECT_EQ(shown->nameLabel->text(), entries[static_cast<std::size_t>(i)].shop.storeName()) << i;
    }
}

TEST_F(BrenmoorStoreListTest, ATestBuildNamesEachRowByItsNumberAndEveryBuildReadsOutTheName) {
    BrenmoorNewShopCell cell;
    list->setAccessibilityBy(12, cell);
    EXPECT_EQ(cell.accessibilityIdentifier(), "ShopCell_12");
    EXPECT_TRUE(cell.isAccessibilityElement());
    EXPECT_EQ(cell.accessibilityValue(), "");
    cell.setData(entries[1]);
    list->setAccessibilityBy(3, cell);
    EXPECT_EQ(cell.accessibilityIdentifier(), "ShopCell_3");
    EXPECT_EQ(cell.accessibilityValue(), "Brenmoor Mill");
    EXPECT_EQ(cell.nameLabel->accessibilityIdentifier(), "BrenmoorNewShopCell_nameLabel");
}

TEST_F(BrenmoorStoreListInAStoreInstallationTest, NamesNoRowButStillReadsOutTheName) {
    BrenmoorNewShopCell cell;
    cell.setData(entries[0]);
    list->setAccessibilityBy(12, cell);
    EXPECT_EQ(cell.accessibilityIdentifier(), "");
    EXPECT_TRUE(cell.isAccessibilityElement());
    EXPECT_EQ(cell.accessibilityValue(), "Brenmoor Market Square");
    EXPECT_EQ(cell.nameLabel->accessibilityIdentifier(), "");
}

// ---- The description ----------------------------------------------------------------------------

class BrenmoorStoreDescriptionTest : public test::StorePickerTest {
protected:
    void SetUp() override {
        StorePickerTest::SetUp();
        BrenmoorStorePickerDescrView::registerNibs(ui::ScreenRegistry::shared());
        view = std::dynamic_pointer_cast<BrenmoorStorePickerDescrView>(
            BrenmoorStorePickerCustomizationLayer().getCustomStorePickerDescrView()({0, 0, 375, 600}));
        ASSERT_TRUE(view);
    }
    static std::string text(const char* key) { return ResourceManager::shared().LocalizedStringBy(key); }
    ui::Float rowHeight(long row, long section) {
        return view->heightForRowAt(*view->tableView, ui::IndexPath::forRow(row, section)).value_or(-1);
    }
    std::shared_ptr<ui::TableViewCell> cell(long row, long section) {
        return view->cellForRowAt(*view->tableView, ui::IndexPath::forRow(row, section));
    }
    std::string headerText(long section) {
        auto title = std::dynamic_pointer_cast<BrenmoorStorePickerTitleView>(view->viewForHeaderInSection(*view->tableView, section));
        return title && title->titleLabel ? title->titleLabel->text() : "<none>";
    }

    std::shared_ptr<BrenmoorStorePickerDescrView> view;
};

TEST_F(BrenmoorStoreDescriptionTest, RowsWithoutTextFoldToNothingAndTheNotesRowNeedsNotes) {
    const auto full = Json{{"storeFax", "+44 1632 960999"}, {"storeData", Json{{"serviceNotes", "Parking at the back"}}.dump()}};
    const struct {
        const char* name;
        Json fields;
        std::vector<ui::Float> contacts;  // address, phone, fax
        ui::Float notes;
    } cases[] = {
        {"everything", full, {40, 40, 40}, 50},
        {"an address without a street", Json{{"storeFax", "555"}, {"storeAddress", Json{{"city", "Northgate"}}.dump()}}, {0, 40, 40}, 0},
        {"an address that is no JSON", Json{{"storeAddress", "somewhere"}}, {0, 40, 0}, 0},
        {"blank phone and fax", Json{{"storePhone", " \n"}, {"storeFax", "\t"}}, {40, 0, 0}, 0},
        {"empty notes", Json{{"storeData", Json{{"serviceNotes", ""}}.dump()}}, {40, 40, 0}, 50},
        {"notes that are no text", Json{{"storeData", Json{{"serviceNotes", 3}}.dump()}}, {40, 40, 0}, 0},
        {"data without notes", Json{{"storeData", "{}"}}, {40, 40, 0}, 0},
    };
    int id = 1;
    for (const auto& c : cases) {
        view->setSelectedShop(store(std::to_string(id++), "Brenmoor Mill Lane", 51, -1, c.fields));
        EXPECT_EQ(view->tableView->numberOfRows(0), 3) << c.name;
        EXPECT_EQ(view->tableView->numberOfRows(2), 1) << c.name;
        for (long row = 0; row < 3; ++row) EXPECT_EQ(rowHeight(row, 0), c.contacts[static_cast<std::size_t>(row)]) << c.name << " row " << row;
        EXPECT_EQ(rowHeight(0, 2), c.notes) << c.name;
        EXPECT_EQ(rowHeight(0, 1), 40) << c.name;
        EXPECT_EQ(rowHeight(3, 0), 0) << c.name;
    }
    // Titles over the contacts and the hours, none over the notes; footers below the first two.
    const struct {
        long section;
        ui::Float header, footer;
    } sections[] = {{0, 40, 20}, {1, 40, 15}, {2, 0, 0}, {3, 0, 0}};
    for (const auto& s : sections) {
        EXPECT_EQ(view->heightForHeaderInSection(*view->tableView, s.section), s.header) << s.section;
        EXPECT_EQ(view->heightForFooterInSection(*view->tableView, s.section), s.footer) << s.section;
    }
    EXPECT_EQ(rowHeight(0, 3), 0);
}

TEST_F(BrenmoorStoreDescriptionTest, WithoutAStoreEveryContactRowIsFoldedAndTheContactsHaveNoTitle) {
    for (long row = 0; row < 3; ++row) EXPECT_EQ(rowHeight(row, 0), 0) << row;
    EXPECT_EQ(rowHeight(0, 2), 0);
    EXPECT_EQ(headerText(0), "<none>");
    EXPECT_EQ(headerText(1), text(keys::text::HomePage::NewShopDescrView::openingHoursTitle));
    EXPECT_EQ(headerText(2), "<none>");
}

TEST_F(BrenmoorStoreDescriptionTest, TheContactsShowUnderTheBranchTitleTheClickableOnesUnderlined) {
    view->setSelectedShop(store("9", "Brenmoor Harbour", 51.45, -2.58,
                                Json{{"storeFax", "+44 1632 960777"}, {"storeData", Json{{"serviceNotes", "Closed on bank holidays"}}.dump()}}));
    const auto branch = text(keys::text::HomePage::NewShopDescrView::branchText);
    ASSERT_FALSE(branch.empty()) << "the language file names the branch";
    EXPECT_EQ(headerText(0), branch + " Brenmoor Harbour");
    const auto clickable = ResourceManager::shared().UIColorBy("AppleMapsWithShops.DescriptionView.ContactsCell.ContactLabelTextClickableColor");
    const std::string expected[] = {"1 Market Square", "+44 1632 9609", "+44 1632 960777"};
    for (long row = 0; row < 3; ++row) {
        auto contact = std::dynamic_pointer_cast<BrenmoorStorePickerContactsCell>(cell(row, 0));
        ASSERT_TRUE(contact && contact->contactLabel) << row;
        EXPECT_EQ(contact->contactLabel->text(), expected[row]) << row;
        EXPECT_TRUE(contact->contactImage->image()) << "the theme's icon of row " << row;
        const auto& look = contact->contactLabel->attributedText().attributesAt(0);
        if (row < 2) {
            EXPECT_EQ(look.underlineStyle, ui::UnderlineStyle::single) << row;
            EXPECT_EQ(look.underlineColor, clickable) << row;
            EXPECT_EQ(contact->contactLabel->textColor(), clickable) << row;
        } else {
            EXPECT_FALSE(look.underlineStyle) << "the fax is plain";
        }
    }
    auto notes = std::dynamic_pointer_cast<BrenmoorStorePickerServiceNotesCell>(cell(0, 2));
    ASSERT_TRUE(notes && notes->titleLabel);
    EXPECT_EQ(notes->titleLabel->text(), "Closed on bank holidays");

    // A row reused for another store shows that store's own phone, the fax plain again.
    view->setSelectedShop(store("10", "Brenmoor Quay", 51.45, -2.58, Json{{"storePhone", "+44 1632 960555"}}));
    auto phone = std::dynamic_pointer_cast<BrenmoorStorePickerContactsCell>(cell(1, 0));
    EXPECT_EQ(phone->contactLabel->text(), "+44 1632 960555");
    EXPECT_EQ(std::dynamic_pointer_cast<BrenmoorStorePickerServiceNotesCell>(cell(0, 2)), nullptr) << "no notes: a plain row";
}

TEST_F(BrenmoorStoreDescriptionTest, AnOpeningHourRowShowsTheDayInTheInterfaceLanguageAndClearsWhatItCannotShow) {
    using Day = WorkingDayDetails;
    const auto span = [](std::optional<std::string> open, std::optional<std::string> close) { return WorkingHours{open, close}; };
    const auto friday = text(keys::text::HomePage::NewShopDescrView::friday);
    ASSERT_FALSE(friday.empty());
    const auto good = Day{"Friday", 6, std::vector{span("08:00", "14:00")}, "Erev Shabbat"};
    const struct {
        const char* what;
        Day day;
        std::string dayText, timeText;
    } cases[] = {
        {"a day with a note", good, friday + " (Erev Shabbat)", "08:00\u00A0-\u2060\u00A014:00"},
        {"only the first of two spans", Day{"Friday", 6, std::vector{span("08:00", "12:00"), span("16:00", "19:00")}, std::nullopt},
         friday, "08:00\u00A0-\u2060\u00A012:00"},
        {"a note of blanks", Day{"Friday", 6, std::vector{span("08:00", "14:00")}, " \n"}, friday, "08:00\u00A0-\u2060\u00A014:00"},
        {"a span without its close", Day{"Friday", 6, std::vector{span("08:00", std::nullopt)}, std::nullopt}, friday, "08:00\u00A0-\u2060\u00A0"},
        {"a lower-case day", Day{"friday", 6, std::vector{span("08:00", "14:00")}, std::nullopt}, "", ""},
        {"an unknown day", Day{"Funday", 6, std::vector{span("08:00", "14:00")}, std::nullopt}, "", ""},
        {"no day name", Day{std::nullopt, 6, std::vector{span("08:00", "14:00")}, std::nullopt}, "", ""},
        {"no hours", Day{"Friday", 6, std::nullopt, std::nullopt}, "", ""},
        {"an empty hours list", Day{"Friday", 6, std::vector<WorkingHours>{}, std::nullopt}, "", ""},
    };
    auto row = ui::ScreenRegistry::shared().loadNib<BrenmoorStorePickerOpeningHourCell>(BrenmoorStorePickerOpeningHourCell::kNibName);
    ASSERT_TRUE(row && row->dayLabel && row->timeLabel);
    for (const auto& c : cases) {
        // The row showed another store's day just before: nothing of it may stay.
        row->setupData(good);
        row->setupData(c.day);
        EXPECT_EQ(row->dayLabel->text(), c.dayText) << c.what;
        EXPECT_EQ(row->timeLabel->text(), c.timeText) << c.what;
    }
}

// The contact and opening-hour rows read from the shopper's side: in Hebrew the icon right of its
// text and the day on the right half; in English both rows mirrored.
TEST_F(BrenmoorStoreDescriptionTest, TheContactAndHourRowsReadFromTheShoppersSide) {
    const ui::Float width = 375;
    const struct {
        const char* language;
        ui::Float iconX;
        ui::TextAlignment contact;
        ui::Float dayX, timeX;
        ui::TextAlignment day, time;
    } cases[] = {
        {"he", width - 31 - 22, ui::TextAlignment::right, width / 2, 31, ui::TextAlignment::right, ui::TextAlignment::left},
        {"en", 31, ui::TextAlignment::left, 31, width / 2, ui::TextAlignment::left, ui::TextAlignment::right},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        speak(c.language);
        auto& registry = ui::ScreenRegistry::shared();
        auto contact = registry.loadNib<BrenmoorStorePickerContactsCell>(BrenmoorStorePickerContactsCell::kNibName);
        ASSERT_TRUE(contact && contact->contactImage && contact->contactLabel);
        contact->setFrame({0, 0, width, BrenmoorStorePickerDescrView::kContactRowHeight});
        contact->markContactLabelAsClickable("+44 1632 960777");
        contact->layoutIfNeeded();
        EXPECT_EQ(contact->contactImage->frame().minX(), c.iconX);
        EXPECT_EQ(contact->contactLabel->textAlignment(), c.contact);
        const auto icon = contact->contactImage->frame();
        const auto label = contact->contactLabel->frame();
        EXPECT_TRUE(label.maxX() <= icon.minX() || icon.maxX() <= label.minX()) << "the text stays clear of its icon";

        auto hours = registry.loadNib<BrenmoorStorePickerOpeningHourCell>(BrenmoorStorePickerOpeningHourCell::kNibName);
        ASSERT_TRUE(hours && hours->dayLabel && hours->timeLabel);
        hours->setFrame({0, 0, width, BrenmoorStorePickerDescrView::kHourRowHeight});
        hours->layoutIfNeeded();
        EXPECT_EQ(hours->dayLabel->frame().minX(), c.dayX);
        EXPECT_EQ(hours->timeLabel->frame().minX(), c.timeX);
        EXPECT_EQ(hours->dayLabel->textAlignment(), c.day);
        EXPECT_EQ(hours->timeLabel->textAlignment(), c.time);
    }
}

TEST_F(BrenmoorStoreDescriptionTest, TheHoursSectionHasARowPerDayOfTheStoresData) {
    const auto hours = Json::array({{{"open", "08:00"}, {"close", "20:00"}}});
    const Json days = Json::array({{{"name", "Sunday"}, {"weekDay", 1}, {"hours", hours}},
                                   {{"name", "Monday"}, {"weekDay", 2}, {"hours", hours}},
                                   {{"name", "Saturday"}, {"weekDay", 7}, {"hours", Json::array()}}});
    view->setSelectedShop(store("3", "Brenmoor Week", 51, -1, Json{{"storeOpeningHours", Json{{"usualDays", days}}.dump()}}));
    ASSERT_EQ(view->tableView->numberOfRows(1), 3);
    auto monday = std::dynamic_pointer_cast<BrenmoorStorePickerOpeningHourCell>(cell(1, 1));
    ASSERT_TRUE(monday);
    EXPECT_EQ(monday->dayLabel->text(), text(keys::text::HomePage::NewShopDescrView::monday));
    EXPECT_EQ(monday->timeLabel->text(), "08:00\u00A0-\u2060\u00A020:00");
}

TEST_F(BrenmoorStoreDescriptionTest, TheAddressAsksForDirectionsThePhoneCallsAndTheOtherRowsDoNothing) {
    auto root = std::make_shared<ui::ViewController>();
    show(root);
    ui::Application::shared().allowScheme("tel");
    const auto select = [&](long row, long section) {
        view->didSelectRowAt(*view->tableView, ui::IndexPath::forRow(row, section));
    };
    select(0, 0);  // no store yet
    select(1, 0);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_TRUE(ui::Application::shared().openedURLs().empty());

    view->setSelectedShop(store("4", "Brenmoor Harbour", 51.45, -2.58, Json{{"storeFax", "+44 1632 960777"}}));
    select(2, 0);  // the fax
    select(0, 1);  // a day
    select(0, 2);  // the notes
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_TRUE(ui::Application::shared().openedURLs().empty());
    select(1, 0);
    EXPECT_EQ(ui::Application::shared().openedURLs(), std::vector<std::string>{"tel://4416329604"});
    select(0, 0);
    auto* sheet = dynamic_cast<ui::AlertController*>(root->presentedViewController());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title(), "Directions Using");
}

/// The picker as the description sees it: whether it may change the favourite, and the choices.
class ChoosingPicker : public ShopsDescrViewDelegate {
public:
    void change(storeTypes type, const std::string& storeId) override { changes.emplace_back(type, storeId); }
    bool editable() override { return isEditable; }
    void close() override {}
    bool isEditable = true;
    std::vector<std::pair<storeTypes, std::string>> changes;
};

TEST_F(BrenmoorStoreDescriptionTest, TheContactsEndWithTheChooseButtonOnlyInAnEditablePickerWithTheModuleOn) {
    const auto shown = store("5", "Brenmoor Mill Lane", 51, -1, Json{{"storeFax", "+44 1632 960555"}});
    auto picker = std::make_shared<ChoosingPicker>();
    view->setDelegate(picker);
    const struct {
        bool module, editable, offered;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
    for (const auto& c : cases) {
        Manager::defaultsSave(Json(c.module), "modules.aditional_addresses_support", DataStorageIdentificators::platform);
        picker->isEditable = c.editable;
        view->setSelectedShop(shown);
        view->tableView->reloadData();
        const auto what = ::testing::Message() << "module " << c.module << ", editable " << c.editable;
        ASSERT_EQ(view->tableView->numberOfRows(0), c.offered ? 4 : 3) << what;
        // The contacts above it look as they do without it.
        for (long row = 0; row < 3; ++row) EXPECT_EQ(rowHeight(row, 0), 40) << what << " row " << row;
        EXPECT_EQ(view->tableView->numberOfRows(1), 1) << what;
        if (!c.offered) continue;
        EXPECT_EQ(rowHeight(BrenmoorStorePickerDescrView::kChooseRow, 0), StorePickerDescrView::kRowHeight);
        const auto made = cell(BrenmoorStorePickerDescrView::kChooseRow, 0);
        auto* row = dynamic_cast<NewCellWithButton*>(made.get());
        ASSERT_TRUE(row && row->button) << what;
        EXPECT_EQ(row->button->titleForState(ui::controlStateNormal),
                  text(keys::text::HomePage::NewShopDescrView::makeFavoriteButtonText));
        EXPECT_EQ(row->button->accessibilityIdentifier(), "StorePicker_chooseButton");
        row->button->sendActionsForControlEvents(ui::touchUpInside);
        ASSERT_EQ(picker->changes.size(), 1u);
        EXPECT_EQ(picker->changes[0], std::make_pair(storeTypes::active, std::string("5")));
        // A tap on the row beside the button does not choose.
        view->didSelectRowAt(*view->tableView, ui::IndexPath::forRow(BrenmoorStorePickerDescrView::kChooseRow, 0));
        EXPECT_EQ(picker->changes.size(), 1u);
    }

    // The store that is her active one already offers no button.
    Manager::defaultsSave(Json(true), "modules.aditional_addresses_support", DataStorageIdentificators::platform);
    picker->isEditable = true;
    const auto user = Manager::DBGetCurrentUser(true);
    ASSERT_TRUE(user);
    const auto favourite = FavoriteStore::createFavorite(shown);
    ASSERT_TRUE(favourite);
    user->setActive(*favourite);
    view->setSelectedShop(shown);
    view->tableView->reloadData();
    EXPECT_EQ(view->tableView->numberOfRows(0), 3);
    EXPECT_EQ(rowHeight(BrenmoorStorePickerDescrView::kChooseRow, 0), 0);
}

}  // namespace
}  // namespace kartova
