#include "kartova/resources/LocalizeManager.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "kartova/resources/tests/ResourceTestSupport.hpp"
#include "support/KartovaTest.hpp"
#include "ui/images/Image.hpp"

#include <nlohmann/json.hpp>

namespace kartova {
namespace {

using test::writeDocument;

// The platform theme (rank 0), the base theme (rank 1) and a late one (rank 2).
class ThemeLookups : public test::ResourceTest {
protected:
    void SetUp() override {
        ResourceTest::SetUp();
        writeDocument(ResourceDirectories::themes, "Acme", R"({
          "Shelf": {"NavigationBar": {"StatusbarColor": "#ff0000", "Title": "Acme shelf", "Count": 4,
                                      "Style": {"font": "Sans|12"}, "Mixed": {"a": "x", "n": 1}}}})");
        writeDocument(ResourceDirectories::themes, "Kartova", R"({
          "Shelf": {"NavigationBar": {"StatusbarColor": "#0000ff", "Tint": "#00f8", "Subtitle": "base"}},
          "Shared": {"Border": "#abc"}})");
        writeDocument(ResourceDirectories::themes, "Late", R"({"Only": {"Late": "#123456", "Text": "late"}})");
        auto& manager = ResourceManager::shared();
        manager.registerAndAddTheme("Late", 2, true);
        manager.registerAndAddTheme("Kartova", 1, true);
        manager.registerAndAddTheme("Acme", 0, true);
    }
};

TEST_F(ThemeLookups, ColourComesFromTheFirstListThatHasIt) {
    struct Case {
        const char* keyPath;
        ui::Color expected;
    };
    const Case cases[] = {
        {"Shelf.NavigationBar.StatusbarColor", ui::Color::rgb255(255, 0, 0)},
        {"Shelf.NavigationBar.Tint", ui::Color::rgba(0, 0, 1, 8.0 / 15.0)},
        {"Shared.Border", ui::Color::rgba(10.0 / 15, 11.0 / 15, 12.0 / 15)},
        {"Only.Late", ui::Color::rgb255(0x12, 0x34, 0x56)},
        {"Shelf.NavigationBar.Title", ui::Color::clear()},  // a text that is no colour
        {"Nobody.Has.This", ui::Color::rgb255(0, 255, 0)},  // the miss colour
    };
    for (const auto& c : cases) EXPECT_TRUE(ui::nearlyEqual(ResourceManager::shared().UIColorBy(c.keyPath), c.expected)) << c.keyPath;
}

TEST_F(ThemeLookups, ActiveThemeIsAskedBeforeTheRanks) {
    ThemeManager::switchTheme(*RegisteredThemes::theme("Kartova"), false);
    EXPECT_EQ(ResourceManager::shared().UIColorBy("Shelf.NavigationBar.StatusbarColor"), ui::Color::rgb255(0, 0, 255));
    EXPECT_EQ(ResourceManager::shared().stringBy("Shelf.NavigationBar.Title"), "Acme shelf");
}

TEST_F(ThemeLookups, ColourCacheLastsUntilTheNextSwitch) {
    auto& manager = ResourceManager::shared();
    EXPECT_EQ(manager.UIColorBy("Shelf.NavigationBar.StatusbarColor"), ui::Color::rgb255(255, 0, 0));
    ThemeManager::switchTheme(*RegisteredThemes::theme("Kartova"), false);
    EXPECT_EQ(manager.UIColorBy("Shelf.NavigationBar.StatusbarColor"), ui::Color::rgb255(0, 0, 255))
        << "a switch empties the cache";
}

TEST_F(ThemeLookups, TextsAndDictionariesAcceptOnlyTheirKind) {
    auto& manager = ResourceManager::shared();
    EXPECT_EQ(manager.stringBy("Shelf.NavigationBar.Subtitle"), "base");
    EXPECT_EQ(manager.stringBy("Only.Text"), "late");
    EXPECT_EQ(manager.stringBy("Shelf.NavigationBar.Count"), "");
    EXPECT_EQ(manager.stringBy("Shelf.Missing"), "");
    EXPECT_EQ(manager.dictionaryBy("Shelf.NavigationBar.Style"),
              (std::map<std::string, std::string>{{"font", "Sans|12"}}));
    EXPECT_EQ(manager.dictionaryBy("Shelf.NavigationBar.Mixed"), std::nullopt);
    EXPECT_EQ(manager.dictionaryBy("Shelf.NavigationBar.Title"), std::nullopt);
}

TEST_F(ThemeLookups, EqualOrderKeepsRegistrationOrderAndReRegistrationMovesTheList) {
    writeDocument(ResourceDirectories::themes, "Twin", R"({"Shelf": {"NavigationBar": {"StatusbarColor": "#010101"}}})");
    auto& manager = ResourceManager::shared();
    manager.registerAndAddTheme("Twin", 0, true);  // same order as Acme, registered later
    EXPECT_EQ(manager.UIColorBy("Shelf.NavigationBar.StatusbarColor"), ui::Color::rgb255(255, 0, 0));

    // Registered again with order 0: it moves to the end, behind the lists of equal order.
    manager.registerAndAddTheme("Late", 0, true);
    const auto lists = manager.getAllThemeLists();
    ASSERT_EQ(lists.size(), 4u);
    EXPECT_EQ(lists[0].name, "Acme");
    EXPECT_EQ(lists[1].name, "Twin");
    EXPECT_EQ(lists[2].name, "Late");
    EXPECT_EQ(lists[3].name, "Kartova");
    EXPECT_EQ(manager.orderedThemeNames().back().name, "Late");
}

TEST_F(ThemeLookups, UnreadableDocumentKeepsTheOlderList) {
    writeDocument(ResourceDirectories::themes, "Acme", R"(["not", "an", "object"])");
    ResourceManager::shared().registerAndAddTheme("Acme", 0, true);
    EXPECT_EQ(ResourceManager::shared().stringBy("Shelf.NavigationBar.Title"), "Acme shelf");
}

TEST(ErrorImage, IsAGreenSquareOfOneHundredPixels) {
    const auto image = ResourceManager::shared().errorImage();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 100);
    EXPECT_EQ(image->pixelHeight(), 100);
    EXPECT_EQ(image->scale(), 1);
    EXPECT_EQ(image->pixel(50, 50), ui::Color::rgb255(0, 255, 0));
}

TEST(ThemeTexts, ColourSyntaxTable) {
    const auto clear = ui::Color::clear();
    struct Case {
        const char* text;
        ui::Color expected;
    };
    const Case cases[] = {
        {"#fff", ui::Color::rgba(1, 1, 1)},
        {"#0f08", ui::Color::rgba(0, 1, 0, 8.0 / 15)},
        {"#336699", ui::Color::rgb255(0x33, 0x66, 0x99)},
        {"#33669980", ui::Color::rgb255(0x33, 0x66, 0x99, 128.0 / 255)},
        {"336699", clear},
        {"#33669", clear},
        {"#zzz", clear},
        {"", clear},
    };
    for (const auto& c : cases) EXPECT_TRUE(ui::nearlyEqual(colorFromThemeText(c.text, clear), c.expected)) << c.text;
    EXPECT_EQ(colorFromHexString("  #00ff00\n"), ui::Color::rgb255(0, 255, 0));
    EXPECT_EQ(colorFromHexString("nothing"), ui::Color::black());
}

class LanguageLookups : public test::ResourceTest {
protected:
    void SetUp() override {
        ResourceTest::SetUp();
        writeDocument(ResourceDirectories::languages, "Acme-he", R"({"Login": {"Title": "shalom", "Empty": "",
                                                                      "Greeting": "%@ and %@"}})");
        writeDocument(ResourceDirectories::languages, "Standard-he", R"({"Login": {"Title": "standard",
                                                                      "Empty": "filled", "Help": "help"}})");
        ResourceManager::shared().registerAndAddLanguage("Standard-he", 1);
        ResourceManager::shared().registerAndAddLanguage("Acme-he", 0);
    }
};

TEST_F(LanguageLookups, FirstListServesBeforeAnySwitchAndEmptyTextIsAnAnswer) {
    auto& manager = ResourceManager::shared();
    EXPECT_EQ(manager.LocalizedStringBy("Login.Title"), "shalom");
    EXPECT_EQ(manager.LocalizedStringBy("Login.Empty"), "");
    EXPECT_EQ(manager.LocalizedStringBy("Login.Help"), "help");
    EXPECT_EQ(manager.LocalizedStringBy("Login.Missing"), "");
}

TEST_F(LanguageLookups, PlaceholdersAreFilledFromTheStart) {
    struct Case {
        std::vector<std::string> arguments;
        const char* expected;
    };
    const Case cases[] = {
        {{"a"}, "a and %@"},
        {{"a", "b", "c"}, "a and b"},
        {{"%@", "b"}, "b and %@"},  // an argument holding "%@" is filled by the next one
        {{}, "%@ and %@"},
    };
    for (const auto& c : cases) EXPECT_EQ(LocalizeManager::localized("Login.Greeting", c.arguments), c.expected);
    EXPECT_EQ(LocalizeManager::localized("Login.Nothing", {"a"}), "");
}

}  // namespace
}  // namespace kartova
