// The preferences popup and its file: seeded once from the bundle, switches kept in memory until
// saved, one row's change written alone, headers capitalized, rows kept in their category.
#include "foundation/FileLocations.hpp"
#include "kartova/profile/tests/PopupOnPage.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/profile/PreferencesPopupView.hpp"
#include "kartova/profile/ProfileAccountScreens.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/testkit/Finders.hpp"
#include "ui/controls/Switch.hpp"
#include "ui/text/Label.hpp"
#include "ui/app/Window.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace kartova {
namespace {

namespace fs = std::filesystem;

const char* const kList = R"([
  {"categoryName": "diet", "preferences": [
    {"preference_key": "vegan", "preference_name": "Vegan", "is_active": false, "since": 2024},
    {"preference_key": "kosher", "preference_name": "Kosher", "is_active": true}]},
  {"categoryName": "offers AND news", "preferences": [
    {"preference_key": "mail", "preference_name": "Weekly offers", "is_active": true}]},
  {"preferences": "none"}
])";

class PreferencesPopupTest : public test::BrenmoorScreenTest {
protected:
    fs::path file() const { return foundation::FileLocations::documents() / "preferences.json"; }

    void write(const fs::path& path, const std::string& text) const {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    Json stored() const {
        std::ifstream in(file(), std::ios::binary);
        return Json::parse(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    }

    std::shared_ptr<PreferencesPopupView> open() {
        auto popup = PreferencesPopupView::initView();
        EXPECT_TRUE(popup);
        if (!popup) return nullptr;
        host = show(std::make_shared<ui::ViewController>());
        test::placeOnPage(*host, popup);
        popup->tableView->layoutIfNeeded();
        return popup;
    }

    PreferancesPopupViewCell& row(long section, long item) {
        return find<PreferancesPopupViewCell>("PreferencesPopupView_row_" + std::to_string(section) + "_" + std::to_string(item));
    }

    std::shared_ptr<ui::ViewController> host;
};

TEST_F(PreferencesPopupTest, FirstUseWritesTheBundlesListThenTheDocumentsFileIsUsedEvenEmpty) {
    ASSERT_FALSE(fs::exists(file()));
    auto first = open();
    ASSERT_TRUE(first);
    ASSERT_TRUE(fs::exists(file()));
    EXPECT_EQ(stored(), first->allPrefs());
    EXPECT_GT(first->numberOfSections(), 0);

    write(file(), "[]");
    auto second = open();
    EXPECT_EQ(second->numberOfSections(), 0);
    EXPECT_EQ(second->allPrefs(), Json::array());
}

TEST_F(PreferencesPopupTest, TheTableShowsCategoriesAsCapitalizedHeadersAndEachRowsNameAndSwitch) {
    write(file(), kList);
    auto popup = open();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->numberOfSections(), 3);
    EXPECT_EQ(popup->numberOfRowsInSection(0), 2);
    EXPECT_EQ(popup->numberOfRowsInSection(2), 0);  // "preferences" that is no list: no rows
    EXPECT_EQ(popup->titleForHeaderInSection(2), "");
    EXPECT_EQ(popup->getPrefKey(ui::IndexPath::forRow(1, 0)), "kosher");
    EXPECT_EQ(find<ui::Label>("PreferencesPopupView_header_0").text(), "Diet");
    EXPECT_EQ(find<ui::Label>("PreferencesPopupView_header_1").text(), "Offers And News");
    EXPECT_EQ(row(0, 0).prefLabel->text(), "Vegan");
    EXPECT_FALSE(row(0, 0).prefSwitch->isOn());
    EXPECT_TRUE(row(0, 1).prefSwitch->isOn());
    EXPECT_EQ(row(1, 0).prefLabel->text(), "Weekly offers");
}

TEST_F(PreferencesPopupTest, ASwitchChangesOnlyTheListUntilSavedThenOnlyThatRowInTheFile) {
    write(file(), kList);
    const auto before = stored();
    {
        auto dropped = open();
        touch().tap(*row(0, 0).prefSwitch);
        EXPECT_TRUE(dropped->wasChanged);
        EXPECT_TRUE(dropped->getPrefToggleIsOn(ui::IndexPath::forRow(0, 0)));
    }
    EXPECT_EQ(stored(), before) << "a dropped popup writes nothing";

    auto popup = open();
    EXPECT_FALSE(popup->wasChanged);
    EXPECT_FALSE(popup->getPrefToggleIsOn(ui::IndexPath::forRow(0, 0)));
    touch().tap(*row(1, 0).prefSwitch);
    popup->savePreferences();
    auto expected = before;
    expected[1]["preferences"][0]["is_active"] = false;
    EXPECT_EQ(stored(), expected);  // members the popup does not know ("since") are kept
}

TEST_F(PreferencesPopupTest, ARowDraggedTowardAnotherCategoryStopsAtTheEdgeOfItsOwn) {
    write(file(), kList);
    auto popup = open();
    const struct {
        ui::IndexPath source, proposed, target;
    } cases[] = {
        {ui::IndexPath::forRow(0, 0), ui::IndexPath::forRow(1, 0), ui::IndexPath::forRow(1, 0)},
        {ui::IndexPath::forRow(0, 0), ui::IndexPath::forRow(0, 1), ui::IndexPath::forRow(1, 0)},  // below: last row
        {ui::IndexPath::forRow(0, 1), ui::IndexPath::forRow(3, 0), ui::IndexPath::forRow(0, 1)},  // above: row 0
    };
    for (const auto& c : cases) EXPECT_EQ(popup->targetIndexPathForMove(c.source, c.proposed), c.target);

    // A moved row keeps its preference: its switch changes what it shows.
    popup->moveRow(ui::IndexPath::forRow(0, 0), ui::IndexPath::forRow(1, 0));
    EXPECT_EQ(popup->getPrefName(ui::IndexPath::forRow(0, 0)), "Kosher");
    popup->tableView->reloadData();
    popup->tableView->layoutIfNeeded();
    touch().tap(*row(0, 1).prefSwitch);
    EXPECT_EQ(popup->getPrefName(ui::IndexPath::forRow(1, 0)), "Vegan");
    EXPECT_TRUE(popup->getPrefToggleIsOn(ui::IndexPath::forRow(1, 0)));
}

TEST_F(PreferencesPopupTest, WithoutAnyListTheTableIsEmptyAndSavingWritesAnEmptyList) {
    write(file(), R"({"not": "a list"})");
    auto popup = open();
    EXPECT_EQ(popup->numberOfSections(), 0);
    popup->savePreferences();
    EXPECT_EQ(stored(), Json::array());
}

// The sample a shopper sees differs only in its language: each preference is on or off alike.
TEST_F(PreferencesPopupTest, TheSampleScreenSwitchesTheSamePreferencesOnInBothLanguages) {
    registerProfileAccountScreens(ui::ScreenRegistry::shared());
    std::map<std::string, std::map<std::string, bool>> shown;
    std::map<std::string, std::string> vegetarianName;
    for (const std::string language : {"en", "he"}) {
        SCOPED_TRACE(language);
        speak(language);
        fs::remove(file());
        ASSERT_TRUE(showRegistered("Profile/PreferencesPopupView"));
        const auto popups = ui::finders::allOfType<PreferencesPopupView>(window());
        ASSERT_EQ(popups.size(), 1U);
        const PreferencesPopupView& popup = *popups.front();
        for (long section = 0; section < popup.numberOfSections(); ++section) {
            for (long item = 0; item < popup.numberOfRowsInSection(section); ++item) {
                const auto at = ui::IndexPath::forRow(item, section);
                const std::string key = popup.getPrefKey(at).value_or("");
                shown[language][key] = popup.getPrefToggleIsOn(at);
                if (key == "vegetarian") vegetarianName[language] = popup.getPrefName(at).value_or("");
            }
        }
    }
    EXPECT_FALSE(shown["en"].empty());
    EXPECT_EQ(shown["he"], shown["en"]);
    EXPECT_NE(vegetarianName["he"], vegetarianName["en"]) << "the Hebrew sample names its preferences in Hebrew";
}

}  // namespace
}  // namespace kartova
