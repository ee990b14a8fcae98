#include "dispatch/Sync.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/resources/LocalizeManager.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "kartova/resources/tests/ResourceTestSupport.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/FileContents.hpp"
#include "kartova/util/Utilities.hpp"
#include "support/KartovaTest.hpp"

#include <nlohmann/json.hpp>

#include <thread>

namespace kartova {
namespace {

using test::PostCounter;
using test::writeDocument;

using ThemeSwitching = test::ResourceTest;

TEST_F(ThemeSwitching, RegistryKeepsOneEntryPerNameAndMovesReRegistrationsToTheEnd) {
    writeDocument(ResourceDirectories::themes, "A", "{}");
    writeDocument(ResourceDirectories::themes, "B", "{}");
    ThemeManager::registerTheme("A", false);
    ThemeManager::registerTheme("B", false);
    ThemeManager::registerTheme("A", true);
    ThemeManager::registerTheme("Missing", false);
    const auto themes = RegisteredThemes::themes();
    ASSERT_EQ(themes.size(), 2u);
    EXPECT_EQ(themes[0].themeName, "B");
    EXPECT_EQ(themes[1].themeName, "A");
    EXPECT_EQ(themes[1].themeID, 2);
    EXPECT_TRUE(themes[1].isDefault);
}

TEST_F(ThemeSwitching, SwitchSetsTheActiveDocumentAndPostsOnlyWhenAsked) {
    writeDocument(ResourceDirectories::themes, "A", R"({"K": "a"})");
    writeDocument(ResourceDirectories::themes, "B", R"({"K": "b"})");
    ResourceManager::shared().registerAndAddTheme("A", 0, true);
    ResourceManager::shared().registerAndAddTheme("B", 1, true);
    PostCounter posts{std::string(ThemeManager::themesUpdateNotification)};

    ThemeManager::switchTheme(*RegisteredThemes::theme("B"), false);
    EXPECT_EQ(posts.count(), 0u);
    EXPECT_EQ(ThemeManager::activeThemeName(), "B");
    ASSERT_TRUE(ThemeManager::listDict());
    EXPECT_EQ((*ThemeManager::listDict())["K"], "b");
    EXPECT_EQ(RegisteredThemes::themes().back().themeName, "B");

    ThemeManager::switchTheme(*RegisteredThemes::theme("A"), true);
    EXPECT_EQ(posts.count(), 1u);
    EXPECT_EQ((*ThemeManager::listDict())["K"], "a");

    ThemeManager::switchTheme(RegisteredTheme{"Unloaded", "/nowhere", false, false, 0, 0}, true);
    EXPECT_EQ(ThemeManager::listDict(), nullptr) << "no list of that name";
    EXPECT_EQ(RegisteredThemes::themes().back().themeName, "Unloaded");
}

TEST_F(ThemeSwitching, SwitchFromAnotherThreadRunsOnTheMainQueue) {
    writeDocument(ResourceDirectories::themes, "A", R"({"K": "a"})");
    ResourceManager::shared().registerAndAddTheme("A", 0, true);
    PostCounter posts{std::string(ThemeManager::themesUpdateNotification)};
    const auto theme = *RegisteredThemes::theme("A");
    std::thread([&] { ThemeManager::switchTheme(theme, true); }).join();
    EXPECT_EQ(ThemeManager::activeThemeName(), "");
    EXPECT_EQ(posts.count(), 0u);
    drain();
    EXPECT_EQ(ThemeManager::activeThemeName(), "A");
    EXPECT_EQ(posts.count(), 1u);
}

TEST_F(ThemeSwitching, ConcurrentRegistrationsKeepOneEntryPerName) {
    const std::vector<std::string> names{"A", "B", "C", "D"};
    for (const auto& name : names) writeDocument(ResourceDirectories::themes, name, R"({"K": "v"})");
    for (const auto& name : names) writeDocument(ResourceDirectories::languages, name + "-he", R"({"K": "v"})");
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round) {
                const auto& name = names[static_cast<std::size_t>(round + t) % names.size()];
                ResourceManager::shared().registerAndAddTheme(name, round % 3, true);
                ResourceManager::shared().registerAndAddLanguage(name + "-he", round % 3);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(RegisteredThemes::themes().size(), names.size());
    EXPECT_EQ(RegisteredLanguages::languages().size(), names.size());
    EXPECT_EQ(ResourceManager::shared().orderedThemeNames().size(), names.size());
    EXPECT_EQ(ResourceManager::shared().orderedLanguageNames().size(), names.size());
}

TEST_F(ThemeSwitching, FontBytesRegisterUnderTheirPostScriptName) {
    std::string bytes;
    ASSERT_FALSE(readFileContents("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", bytes));
    std::optional<std::string> reported;
    const auto name = ThemeManager::registerFont(
        {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()},
        [&](bool success, std::optional<std::string> postScriptName) {
            EXPECT_TRUE(success);
            reported = std::move(postScriptName);
        });
    EXPECT_EQ(name, "DejaVuSans-Bold");
    EXPECT_EQ(reported, name);

    const std::string garbage(512, 'x');
    bool called = false;
    EXPECT_EQ(ThemeManager::registerFont({reinterpret_cast<const std::uint8_t*>(garbage.data()), garbage.size()},
                                         [&](bool success, std::optional<std::string> postScriptName) {
                                             called = true;
                                             EXPECT_FALSE(success);
                                             EXPECT_FALSE(postScriptName);
                                         }),
              std::nullopt);
    EXPECT_TRUE(called);
}

using LanguageSwitching = test::ResourceTest;

TEST_F(LanguageSwitching, CodeIsTheLastDashPieceOrEnglish) {
    const std::vector<std::pair<std::string, LanguageCodes>> cases{
        {"Acme-he", LanguageCodes::Hebrew}, {"Standard-nl", LanguageCodes::Holand}, {"Acme-de", LanguageCodes::Dutch},
        {"Acme-en", LanguageCodes::English}, {"Acme-HE", LanguageCodes::English},   {"Acme-xx", LanguageCodes::English},
        {"Plain", LanguageCodes::English},
    };
    for (const auto& [file, code] : cases) {
        writeDocument(ResourceDirectories::languages, file, "{}");
        LocalizeManager::registerLanguage(file, file, false);
        const auto language = RegisteredLanguages::getLanguage(file);
        ASSERT_TRUE(language) << file;
        EXPECT_EQ(language->languageCode, code) << file;
    }
}

TEST_F(LanguageSwitching, ReRegistrationReplacesInPlaceAndCodeLookUpTakesTheFirst) {
    for (const char* file : {"A-he", "B-he", "C-en"}) writeDocument(ResourceDirectories::languages, file, "{}");
    LocalizeManager::registerLanguage("A-he", "A-he", true);
    LocalizeManager::registerLanguage("B-he", "B-he", false);
    LocalizeManager::registerLanguage("C-en", "C-en", false);
    LocalizeManager::registerLanguage("renamed", "A-he", false);
    LocalizeManager::registerLanguage("Missing-he", "Missing-he", false);
    const auto languages = RegisteredLanguages::languages();
    ASSERT_EQ(languages.size(), 3u);
    EXPECT_EQ(languages[0].languageName, "renamed");
    EXPECT_EQ(languages[0].languageID, 3);
    EXPECT_EQ(RegisteredLanguages::getLanguages("he")->languageFileName, "A-he");
    EXPECT_EQ(RegisteredLanguages::getLanguages("fr"), std::nullopt);
}

TEST_F(LanguageSwitching, SwitchStoresTheCodeSetsTheDocumentAndPostsWithTheName) {
    writeDocument(ResourceDirectories::languages, "Acme-he", R"({"T": "he"})");
    writeDocument(ResourceDirectories::languages, "Acme-en", R"({"T": "en"})");
    auto& manager = ResourceManager::shared();
    manager.registerAndAddLanguage("Acme-he", 0);
    manager.registerAndAddLanguage("Acme-en", 1);
    PostCounter posts{std::string(LocalizeManager::languageUpdateNotification)};

    LocalizeManager::switchLanguage(*RegisteredLanguages::getLanguage("Acme-en"), false);
    EXPECT_EQ(posts.count(), 0u);
    EXPECT_EQ(manager.LocalizedStringBy("T"), "en");
    EXPECT_EQ(PlatformActiveUILanguageCode(), "en");

    manager.setFirstLanguageAsActive();
    EXPECT_EQ(posts.count(), 1u);
    EXPECT_NE(posts.objects.front(), nullptr);
    EXPECT_EQ(manager.LocalizedStringBy("T"), "he");
    EXPECT_EQ(Manager::defaultsGetString(Platform::Config::activeUILangCode, DataStorageIdentificators::data, false),
              "he");

    // A language without a loaded list keeps the document but still announces the switch.
    writeDocument(ResourceDirectories::languages, "Other-fr", R"({"T": "fr"})");
    LocalizeManager::registerLanguage("Other-fr", "Other-fr", false);
    LocalizeManager::switchLanguage(*RegisteredLanguages::getLanguage("Other-fr"), true);
    EXPECT_EQ(posts.count(), 2u);
    EXPECT_EQ(manager.LocalizedStringBy("T"), "he");
    EXPECT_EQ(PlatformActiveUILanguageCode(), "fr");
}

TEST_F(LanguageSwitching, ArrayDocumentIsNoLanguage) {
    writeDocument(ResourceDirectories::languages, "Acme-he", "[1, 2]");
    ResourceManager::shared().registerAndAddLanguage("Acme-he", 0);
    EXPECT_TRUE(RegisteredLanguages::getLanguage("Acme-he"));
    EXPECT_TRUE(ResourceManager::shared().getAllLanguageLists().empty());
}

TEST(LanguageCodesTable, RoundTripsInDeclarationOrder) {
    const char* texts[] = {"de", "en", "ru", "fr", "nl", "he"};
    for (std::size_t i = 0; i < allLanguageCodes.size(); ++i) {
        EXPECT_EQ(toString(allLanguageCodes[i]), texts[i]);
        EXPECT_EQ(languageCodesFromString(texts[i]), allLanguageCodes[i]);
    }
    EXPECT_EQ(languageCodesFromString("EN"), std::nullopt);
    EXPECT_EQ(languageCodesFromString(" en"), std::nullopt);
}

// The shelf's search field takes its keyboard appearance from the active theme only.
TEST_F(ThemeSwitching, KeyboardAppearanceComesFromTheActiveThemeOnly) {
    struct Case {
        const char* name;
        const char* shelfView;  // the "ShelfView" member of the theme's "Shelf" section
        ui::KeyboardAppearance expected;
    } cases[] = {
        {"Light", R"({"KeyboardColor": "light"})", ui::KeyboardAppearance::light},
        {"Dark", R"({"KeyboardColor": "dark"})", ui::KeyboardAppearance::dark},
        {"Capitalised", R"({"KeyboardColor": "Dark"})", ui::KeyboardAppearance::defaultAppearance},
        {"Empty", R"({"KeyboardColor": ""})", ui::KeyboardAppearance::defaultAppearance},
        {"Number", R"({"KeyboardColor": 1})", ui::KeyboardAppearance::defaultAppearance},
        {"Dictionary", R"({"KeyboardColor": {"a": "dark"}})", ui::KeyboardAppearance::defaultAppearance},
        {"Missing", R"({})", ui::KeyboardAppearance::defaultAppearance},
    };
    Utilities::PrintSink previous;
    std::vector<std::string> lines;
    previous = Utilities::setPrintSink([&](std::string_view line) { lines.emplace_back(line); });

    EXPECT_EQ(ThemeManager::ShelfView::getKeyboardColor(), ui::KeyboardAppearance::defaultAppearance);
    auto logged = [&](std::string_view text) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    // The line is the debug form of the text, so its apostrophe is escaped.
    EXPECT_TRUE(logged(R"(Couldn\'t access plist)")) << "no active theme yet";
    lines.clear();

    int rank = 0;
    for (const auto& c : cases) {
        writeDocument(ResourceDirectories::themes, c.name,
                      std::string(R"({"Shelf": {"ShelfView": )") + c.shelfView + "}}");
        ResourceManager::shared().registerAndAddTheme(c.name, rank++, true);
        ThemeManager::switchTheme(*RegisteredThemes::theme(c.name), false);
        EXPECT_EQ(ThemeManager::ShelfView::getKeyboardColor(), c.expected) << c.name;
    }
    // Another registered theme saying "dark" does not count: only the active one is read.
    EXPECT_EQ(ThemeManager::activeThemeName(), "Missing");
    EXPECT_TRUE(logged("Shelf.ShelfView.KeyboardColor")) << "the missing path is logged";
    // The key holder is still reachable through the extended holder.
    EXPECT_STREQ(ThemeManager::ShelfView::keyboardColor, "Shelf.ShelfView.KeyboardColor");
    Utilities::setPrintSink(std::move(previous));
}

}  // namespace
}  // namespace kartova
