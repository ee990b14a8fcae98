// The settings screen under the profile: which configured rows it shows, what each row does, and
// the sign-out question.
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"

#include "kartova/common/Constants.hpp"
#include "kartova/common/DebugPrint.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/customization/DefaultCustomizationLayer.hpp"
#include "kartova/slots/ProfileCustomizationLayerProtocol.hpp"
#include "kartova/orders/SimpleWebViewController.hpp"
#include "kartova/profile/ProfileScreens.hpp"
#include "kartova/resources/LocalizeManager.hpp"
#include "kartova/profile/ProfileSettingsViewController.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/Utilities.hpp"
#include "objectdb/Database.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/app/Window.hpp"
#include "ui/testkit/AlertDriver.hpp"
#include "ui/text/Bidi.hpp"
#include "ui/text/Label.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace kartova {
namespace {

// The window the SDK runs in, as its shell gives it to the screens.
class WindowShell : public KartovaDelegate {
public:
    explicit WindowShell(std::shared_ptr<ui::Window> window) : window_(std::move(window)) {}
    void changeRootViewController(std::shared_ptr<ui::ViewController>, bool, std::function<void(bool)>) override {}
    std::shared_ptr<ui::Window> window() const override { return window_; }

private:
    std::shared_ptr<ui::Window> window_;
};

class SigningOutProfileLayer : public DefaultProfileCustomizationLayer {
public:
    void logout() override { ++logouts; }
    int logouts = 0;
};

class SettingsLayer : public DefaultCustomizationLayer {
public:
    SettingsLayer() { profileCustomizationLayer_ = profile; }
    std::shared_ptr<SigningOutProfileLayer> profile = std::make_shared<SigningOutProfileLayer>();
};

class ProfileSettingsScreenTest : public test::BrenmoorScreenTest {
protected:
    void SetUp() override {
        BrenmoorScreenTest::SetUp();
        CustomizationLayer::set(layer);
        setAppDelegate(std::make_shared<WindowShell>(windowPtr()));
        registerProfileScreens(ui::ScreenRegistry::shared());
        ExtractedLogic::setShortVersionNumber("2.3.1");
        Json user{{"userID", 7}, {"anonymous", false}, {"active", Json::object()},
                  {"profile", {{"externalId", "e-7"}, {"firstName", "Noa"}, {"lastName", "Levi"}}}};
        localRealmWriterWithRealm(
            [&](db::Database& database) { database.create("KartovaUser", user, db::UpdatePolicy::all); });
    }

    void TearDown() override {
        setAppDelegate(nullptr);
        BrenmoorScreenTest::TearDown();
    }

    static void configure(const Json& rows) {
        if (rows.is_null()) {
            Manager::defaultsRemove("settingsData", DataStorageIdentificators::platform);
        } else {
            Manager::defaultsSave(rows, "settingsData", DataStorageIdentificators::platform);
        }
    }

    // What the window shows over everything else.
    ui::ViewController* presented() {
        ui::ViewController* top = navigation();
        while (top && top->presentedViewController()) top = top->presentedViewController();
        return top == navigation() ? nullptr : top;
    }

    std::shared_ptr<ProfileSettingsViewController> showSettings() {
        auto screen = show(std::make_shared<ProfileSettingsViewController>(), Container::navigation);
        settle();
        return screen;
    }

    std::vector<std::string> rowTitles(ProfileSettingsViewController& screen) {
        std::vector<std::string> titles;
        for (long section = 0; section < screen.tableView->numberOfSections(); ++section) {
            auto* cell = dynamic_cast<SettingCell*>(screen.tableView->cellForRow(ui::IndexPath::forRow(0, section)));
            titles.push_back(cell ? cell->label->text() : "(no cell)");
        }
        return titles;
    }

    void tapRow(ProfileSettingsViewController& screen, long section) {
        auto* cell = screen.tableView->cellForRow(ui::IndexPath::forRow(0, section));
        ASSERT_TRUE(cell) << "row " << section;
        touch().tap(*cell);
        settle();
    }

    std::shared_ptr<SettingsLayer> layer = std::make_shared<SettingsLayer>();
};

// Only rows of a known kind whose title the language files hold are listed, in their order; the
// version row carries the build's version.
TEST_F(ProfileSettingsScreenTest, ListsTheKnownTitledRowsInTheirOrder) {
    struct Case {
        const char* what;
        Json rows;
        std::vector<std::string> titles;
    };
    const std::vector<Case> cases = {
        {"an unknown kind between sign-out and version",
         Json::array({{{"type", "logout"}, {"identifier", "Logout"}},
                      {{"type", "share"}, {"identifier", "Terms"}},
                      {{"type", "version"}, {"identifier", "Version"}}}),
         {"Sign out", "Version 2.3.1"}},
        {"a row without a title text, one without a name",
         Json::array({{{"type", "url"}, {"identifier", "NoSuchRow"}, {"data", "https://www.brenmoor.example/x"}},
                      {{"type", "url"}, {"data", "https://www.brenmoor.example/terms"}},
                      {{"type", "url"}, {"identifier", "Terms"}, {"data", "https://www.brenmoor.example/terms"}}}),
         {"Terms of use"}},
        {"no section", Json(), {}},
        {"a section that is not a list of objects", Json::array({"logout", 3}), {}},
    };
    for (const auto& c : cases) {
        configure(c.rows);
        auto screen = showSettings();
        EXPECT_EQ(rowTitles(*screen), c.titles) << c.what;
    }
}

// The rows stand apart: each is a row of its own on the table's ground, which shows in the gap
// under every row and below the last one, so the page reads as a list, not as loose lines.
TEST_F(ProfileSettingsScreenTest, TheRowsStandApartOnTheTablesGround) {
    configure(Json::array({{{"type", "change_password"}, {"identifier", "ChangePassword"}},
                           {{"type", "version"}, {"identifier", "Version"}},
                           {{"type", "logout"}, {"identifier", "Logout"}}}));
    auto screen = showSettings();
    const auto picture = snapshot();
    ASSERT_TRUE(picture);
    const auto at = [&](ui::Float x, ui::Float y) {
        return picture->pixel(int(x * picture->scale()), int(y * picture->scale()));
    };
    for (long section = 0; section < 3; ++section) {
        SCOPED_TRACE(section);
        auto* cell = screen->tableView->cellForRow(ui::IndexPath::forRow(0, section));
        ASSERT_TRUE(cell);
        const auto frame = cell->convertRectTo(cell->bounds(), nullptr);
        // Away from the title, at the row's trailing end.
        const auto row = at(frame.maxX() - 6, frame.midY());
        const auto gap = at(frame.maxX() - 6, frame.maxY() + ProfileSettingsViewController::heightForFooterInSectionValue / 2);
        EXPECT_NE(row.toHex(), gap.toHex()) << "the row's ground and the gap under it";
        if (section == 2) {
            EXPECT_EQ(at(frame.midX(), frame.maxY() + 60).toHex(), gap.toHex()) << "the table's ground below the rows";
        }
    }
}

// In Hebrew the version number and, under debug printing, the backend's address each keep their
// own order in the right-to-left title: the address's closing slash stays at its end.
TEST_F(ProfileSettingsScreenTest, TheHebrewVersionRowKeepsTheNumberAndTheAddressInTheirOwnOrder) {
    struct Case {
        const char* language;
        bool debugPrinting;
        std::string after;
    };
    const std::string address = "https://demo.brenmoor.example/api/";
    const Case cases[] = {
        {"en", false, " 2.3.1"},
        {"en", true, " 2.3.1 " + address},
        {"he", false, " " + ui::leftToRightIsolate("2.3.1")},
        {"he", true, " " + ui::leftToRightIsolate("2.3.1") + " " + ui::leftToRightIsolate(address)},
    };
    const auto apiBefore = Constants::URL_API();
    const bool printingBefore = debugPrintEnabled();
    Constants::setURL_API(address);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + (c.debugPrinting ? " debug printing" : ""));
        speak(c.language);
        ASSERT_EQ(Utilities::isRTL(), std::string_view(c.language) == "he");
        setDebugPrintEnabled(c.debugPrinting);
        configure(Json::array({{{"type", "version"}, {"identifier", "Version"}}}));
        auto screen = showSettings();
        const auto title = LocalizeManager::LocalizedStringBy("Profile.SettingsScreen.Version", nullptr);
        ASSERT_TRUE(title);
        EXPECT_EQ(rowTitles(*screen), std::vector<std::string>{*title + c.after});
    }
    setDebugPrintEnabled(printingBefore);
    Constants::setURL_API(apiBefore);
}

TEST_F(ProfileSettingsScreenTest, TheRowsAreNamedForTestsAndTheTitleAndBackButtonStandInTheBar) {
    configure(Json::array({{{"type", "version"}, {"identifier", "Version"}}}));
    auto screen = showSettings();
    auto* cell = screen->tableView->cellForRow(ui::IndexPath::forRow(0, 0));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->accessibilityIdentifier(), "Version");
    EXPECT_EQ(screen->settingsTitle->text(), "Settings");
    ASSERT_TRUE(screen->backButton);
    EXPECT_TRUE(screen->backButton->isDescendantOf(screen->fakeNavigationBar.get()));
}

TEST_F(ProfileSettingsScreenTest, SigningOutAsksFirstAndOnlyTheSignOutActionSignsOut) {
    configure(Json::array({{{"type", "logout"}, {"identifier", "Logout"}}}));
    auto screen = showSettings();
    tapRow(*screen, 0);
    ASSERT_TRUE(alerts().isShowing());
    EXPECT_EQ(alerts().title(), "Sign out");
    EXPECT_EQ(alerts().message(), "Sign out as Noa Levi");
    // The sign-out action comes first where the navigation bar is not reversed.
    EXPECT_EQ(alerts().buttonTitles(), (std::vector<std::string>{"Sign out", "Cancel"}));
    ASSERT_TRUE(alerts().tap("Cancel"));
    settle();
    EXPECT_EQ(layer->profile->logouts, 0);

    tapRow(*screen, 0);
    ASSERT_TRUE(alerts().tap("Sign out"));
    settle();
    EXPECT_EQ(layer->profile->logouts, 1);
}

// A web row opens its page over the screen without the cache; a row whose address is no web
// page (another scheme, or none) opens nothing.
TEST_F(ProfileSettingsScreenTest, AWebRowOpensOnlyAWebPage) {
    struct Case {
        Json data;
        bool opens;
    };
    for (const auto& c : {Case{"https://www.brenmoor.example/terms", true}, Case{"tel:+972501234567", false},
                          Case{"javascript:alert(1)", false}, Case{Json(), false}}) {
        Json row{{"type", "url"}, {"identifier", "Terms"}};
        if (!c.data.is_null()) row["data"] = c.data;
        configure(Json::array({row}));
        auto screen = showSettings();
        tapRow(*screen, 0);
        auto* page = dynamic_cast<SimpleWebViewController*>(presented());
        EXPECT_EQ(page != nullptr, c.opens) << c.data.dump();
        if (!page) continue;
        ASSERT_TRUE(page->request());
        EXPECT_EQ(page->request()->url, c.data.get<std::string>());
        EXPECT_EQ(page->request()->cachePolicy, web::URLRequestCachePolicy::reloadIgnoringLocalAndRemoteCacheData);
        EXPECT_EQ(page->request()->timeoutInterval, 10);
    }
}

TEST_F(ProfileSettingsScreenTest, TheBackButtonReturnsToTheScreenUnder) {
    configure(Json::array());
    auto under = show(std::make_shared<ui::ViewController>(), Container::navigation);
    auto settings = std::make_shared<ProfileSettingsViewController>();
    navigation()->pushViewController(settings, false);
    settle();
    // Its own bar carries the one way back: the navigation bar offers no second, untranslated one.
    EXPECT_TRUE(navigation()->navigationBar().backButton().isHidden());
    ASSERT_TRUE(settings->rightButtonWindow);
    touch().tap(*settings->rightButtonWindow);
    settle();
    EXPECT_EQ(navigation()->topViewController(), under.get());
}

// The settings close from the bar's trailing end, as the profile under them does: the right end
// in English, the left end in Hebrew, 15 points in from the edge either way.
TEST_F(ProfileSettingsScreenTest, TheBackButtonClosesTheSettingsFromTheBarsTrailingEnd) {
    configure(Json::array());
    for (const std::string language : {"en", "he"}) {
        SCOPED_TRACE(language);
        speak(language);
        const bool rtl = language == "he";
        auto under = show(std::make_shared<ui::ViewController>(), Container::navigation);
        auto settings = std::make_shared<ProfileSettingsViewController>();
        navigation()->pushViewController(settings, false);
        settle();
        ASSERT_TRUE(settings->backButton && settings->fakeNavigationBar);
        const auto button = settings->backButton->convertRectTo(settings->backButton->bounds(), settings->fakeNavigationBar.get());
        const ui::Float width = settings->fakeNavigationBar->bounds().width();
        if (rtl) {
            EXPECT_DOUBLE_EQ(button.minX(), 15) << "at the left end";
        } else {
            EXPECT_DOUBLE_EQ(button.maxX(), width - 15) << "at the right end";
        }
        const auto& window = rtl ? settings->leftButtonWindow : settings->rightButtonWindow;
        ASSERT_TRUE(window);
        touch().tap(*window);
        settle();
        EXPECT_EQ(navigation()->topViewController(), under.get());
    }
}

}  // namespace
}  // namespace kartova
