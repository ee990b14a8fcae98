#include "foundation/FileLocations.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/resources/LocalizeManager.hpp"
#include "kartova/resources/RemoteResourceManager.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "kartova/resources/tests/ResourceTestSupport.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/FileContents.hpp"
#include "support/LoopbackServer.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/images/Image.hpp"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kartova {
namespace {

using test::Reply;
using test::writeDocument;

constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

std::string pngOf(const ui::Color& color, int pixels) {
    const auto bytes = ui::Image::filled({static_cast<double>(pixels), static_cast<double>(pixels)}, color, 1)->pngData();
    return {bytes.begin(), bytes.end()};
}

std::string fileBytes(const std::string& path) {
    std::string bytes;
    EXPECT_FALSE(readFileContents(path, bytes)) << path << " (fonts-dejavu-core)";
    return bytes;
}

ui::DeviceProfile screen(double width, double height, double scale = 2) {
    auto profile = ui::DeviceProfile::standard();
    profile.screenSize = {width, height};
    profile.scale = scale;
    return profile;
}

class ThemeValues : public test::ResourceTest {
protected:
    void SetUp() override {
        ResourceTest::SetUp();
        ExtractedLogic::setCurrentEnvironment(EnvironmentConfig{.resourcesBaseURL = server.url("/res")});
    }
    // Registers one theme and makes it active.
    // An empty active theme and a base theme of rank 1 holding `json`: the later deliveries of
    // downloads reach the caller only from the lists after the active one.
    void base(const std::string& json) {
        activate("Acme", "{}");
        writeDocument(ResourceDirectories::themes, "Kartova", json);
        ResourceManager::shared().registerAndAddTheme("Kartova", 1, true);
    }
    void activate(const char* name, const std::string& json) {
        writeDocument(ResourceDirectories::themes, name, json);
        ResourceManager::shared().registerAndAddTheme(name, 0, true);
        ThemeManager::switchTheme(*RegisteredThemes::theme(name), true);
    }
    test::LoopbackServer server;

    /// The font at `key` asked for: the fallback at once, then, once its file has arrived, the
    /// downloaded font (a failure first, then a success).
    void expectTheFontLater(const std::string& key) {
        // Kept by the completion: a late call must not outlive what it writes to.
        const auto calls = std::make_shared<std::vector<std::pair<bool, std::string>>>();
        const auto first = ResourceManager::shared().UIFontBy(key, [calls](bool success, std::optional<ui::Font> font) {
            calls->emplace_back(success, font ? font->family : "");
        });
        EXPECT_EQ(first, ui::Font::system(17)) << "the fallback while the font downloads";
        ASSERT_TRUE(runUntil([&] { return calls->size() == 2; }, 10));
        EXPECT_FALSE((*calls)[0].first);
        EXPECT_TRUE((*calls)[1].first);
        EXPECT_EQ((*calls)[1].second, "DejaVuSansMono");
    }
};

TEST_F(ThemeValues, FontSizeFollowsTheScreen) {
    activate("Acme", R"({"T": {"F": "DejaVu Sans|15"}})");
    struct Case {
        ui::DeviceProfile profile;
        double size;
    };
    // The notched phones carry their home indicator's inset: the class is read from it, not the width.
    const auto notched = [](double width, double height) {
        auto profile = screen(width, height, 3);
        profile.safeAreaInsets = {47, 0, 34, 0};
        return profile;
    };
    const Case cases[] = {{screen(320, 568), 13}, {screen(375, 667), 15}, {screen(414, 736), 17},
                          {notched(414, 896), 15}, {notched(390, 844), 15}, {screen(768, 1024), 17}};
    for (const auto& [profile, size] : cases) {
        ui::Screen::main().setProfile(profile);
        RemoteResourceManager::cacheManager().removeAllObjects();
        const auto font = ThemeManager::UIFontBy("T.F", ThemeManager::listDict().get());
        ASSERT_TRUE(font) << profile.screenSize.width;
        EXPECT_EQ(font->pointSize, size) << profile.screenSize.width << " x " << profile.screenSize.height;
        EXPECT_EQ(font->family, "DejaVu Sans");
    }
}

TEST_F(ThemeValues, FontMissesEndInTheFallbackWithFalse) {
    activate("Acme", R"({"T": {"NoBar": "DejaVu Sans", "BadSize": "DejaVu Sans|big", "Number": 3}})");
    for (const char* key : {"T.NoBar", "T.BadSize", "T.Number", "T.Missing"}) {
        std::vector<bool> calls;
        const auto font = ResourceManager::shared().UIFontBy(key, [&](bool success, std::optional<ui::Font> f) {
            calls.push_back(success);
            EXPECT_TRUE(f.has_value());
        });
        EXPECT_EQ(font, ui::Font::system(17)) << key;
        EXPECT_EQ(calls, std::vector<bool>{false}) << key;
    }
}

TEST_F(ThemeValues, RemoteFontArrivesLaterAndIsThenCached) {
    server.on("GET", "/res/Fonts/BrandMono-Bold.ttf", Reply{200, fileBytes(kFontFile), "font/ttf"});
    base(R"({"Remote": {"FontRemoteURL": "/Fonts/", "Fonts": {"brand": "BrandMono-Bold.ttf"}},
             "T": {"F": "BrandMono|15"}})");
    ASSERT_NO_FATAL_FAILURE(expectTheFontLater("T.F"));
    EXPECT_EQ(server.count("/res/Fonts/BrandMono-Bold.ttf"), 1u);

    const auto again = ResourceManager::shared().UIFontBy("T.F");
    EXPECT_EQ(again.family, "DejaVuSansMono");
    EXPECT_EQ(again.pointSize, 15);
    EXPECT_EQ(server.count("/res/Fonts/BrandMono-Bold.ttf"), 1u);
}

// A theme names its font under many keys: once one key has it, the others find it registered,
// without the font's file (here gone from the disk meanwhile) or another download.
TEST_F(ThemeValues, AFontUnderManyKeysIsTakenFromItsFileOnce) {
    server.on("GET", "/res/Fonts/BrandMono-Bold.ttf", Reply{200, fileBytes(kFontFile), "font/ttf"});
    base(R"({"Remote": {"FontRemoteURL": "/Fonts/", "Fonts": {"brand": "BrandMono-Bold.ttf"}},
             "T": {"F": "BrandMono|15", "G": "BrandMono|17"}})");
    ASSERT_NO_FATAL_FAILURE(expectTheFontLater("T.F"));
    const auto folder = RemoteResourceManager::resourcesFolder();
    ASSERT_TRUE(folder);
    std::filesystem::remove_all(*folder);

    const auto other = ResourceManager::shared().UIFontBy("T.G");
    EXPECT_EQ(other.family, "DejaVuSansMono");
    EXPECT_EQ(other.pointSize, 17);
    EXPECT_EQ(server.count("/res/Fonts/BrandMono-Bold.ttf"), 1u);
}

// The same for the active theme's own font: a label bound before the file has arrived gets it
// when it does, and a font found at once is handed over once.
TEST_F(ThemeValues, TheActiveThemesRemoteFontArrivesLaterToo) {
    server.on("GET", "/res/Fonts/BrandMono-Bold.ttf", Reply{200, fileBytes(kFontFile), "font/ttf"});
    activate("Acme", R"({"Remote": {"FontRemoteURL": "/Fonts/", "Fonts": {"brand": "BrandMono-Bold.ttf"}},
                         "T": {"F": "BrandMono|15", "Installed": "DejaVu Sans|15"}})");
    ASSERT_NO_FATAL_FAILURE(expectTheFontLater("T.F"));

    std::vector<bool> installed;
    ResourceManager::shared().UIFontBy("T.Installed", [&](bool success, auto) { installed.push_back(success); });
    drain();
    EXPECT_EQ(installed, std::vector<bool>{true});
}

TEST_F(ThemeValues, FontNotFoundOnTheServerStaysAMiss) {
    server.on("GET", "/res/Fonts/Gone.ttf", Reply::text("no such font", 404));
    activate("Acme", R"({"Remote": {"FontRemoteURL": "/Fonts/", "Fonts": {"gone": "Gone.ttf"}}, "T": {"F": "Gone|15"}})");
    std::vector<bool> calls;
    ThemeManager::UIFontBy("T.F", ThemeManager::listDict().get(), [&](bool success, auto) { calls.push_back(success); });
    ASSERT_TRUE(runUntil([&] { return !calls.empty(); }, 10));
    EXPECT_EQ(calls, std::vector<bool>{false}) << "a 404 body is no font";
}

// Bundle images "flag", "flag_he" and "flag_en" in three colours.
class ImageVariants : public ThemeValues {
protected:
    void SetUp() override {
        ThemeValues::SetUp();
        const auto bundle = foundation::FileLocations::bundleResources();
        ASSERT_FALSE(foundation::writeFileAtomically(bundle / "flag.png", pngOf(kBase, 2)));
        ASSERT_FALSE(foundation::writeFileAtomically(bundle / "flag_he.png", pngOf(kHebrew, 2)));
        ASSERT_FALSE(foundation::writeFileAtomically(bundle / "flag_en.png", pngOf(kEnglish, 2)));
        activate("Acme", R"({"Img": {"Both": "flag|he|en", "HebrewOnly": "flag|he", "Plain": "flag", "Missing": "none|he"}})");
    }
    void useLanguage(const char* code) {
        Manager::defaultsSave(Json(code), Platform::Config::activeUILangCode, DataStorageIdentificators::data);
        RemoteResourceManager::cacheManager().removeAllObjects();
    }
    ui::Color colourOf(const char* key) {
        const auto image = ResourceManager::shared().UIImageBy(key, false);
        return image ? image->pixel(0, 0) : ui::Color::clear();
    }
    const ui::Color kBase = ui::Color::rgb255(10, 20, 30);
    const ui::Color kHebrew = ui::Color::rgb255(200, 0, 0);
    const ui::Color kEnglish = ui::Color::rgb255(0, 0, 200);
};

TEST_F(ImageVariants, LanguageVariantThenBaseImage) {
    struct Case {
        const char* language;
        const char* key;
        ui::Color expected;
    };
    const Case cases[] = {
        {"he", "Img.Both", kHebrew},   {"en", "Img.Both", kEnglish}, {"fr", "Img.Both", kBase},
        {"he", "Img.HebrewOnly", kHebrew}, {"en", "Img.HebrewOnly", kBase}, {"he", "Img.Plain", kBase},
    };
    for (const auto& c : cases) {
        useLanguage(c.language);
        EXPECT_EQ(colourOf(c.key), c.expected) << c.language << " " << c.key;
    }
    useLanguage("he");
    EXPECT_EQ(ResourceManager::shared().UIImageBy("Img.Missing", false), nullptr);
    const auto error = ResourceManager::shared().UIImageBy("Img.Missing", true);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->pixel(0, 0), ui::Color::rgb255(0, 255, 0));
}

TEST_F(ImageVariants, BundleImagesComeInTheScreensScale) {
    const auto bundle = foundation::FileLocations::bundleResources();
    const ui::Color kDouble = ui::Color::rgb255(0, 120, 0);
    const ui::Color kTriple = ui::Color::rgb255(0, 60, 0);
    ASSERT_FALSE(foundation::writeFileAtomically(bundle / "flag@2x.png", pngOf(kDouble, 4)));
    ASSERT_FALSE(foundation::writeFileAtomically(bundle / "flag@3x.png", pngOf(kTriple, 6)));
    useLanguage("fr");
    struct Case {
        ui::DeviceProfile device;
        ui::Color expected;
        double scale;
    };
    auto oneX = ui::DeviceProfile::standard();
    oneX.scale = 1;
    const Case cases[] = {{oneX, kBase, 1}, {ui::DeviceProfile::standard(), kDouble, 2}, {ui::DeviceProfile::tall(), kTriple, 3}};
    for (const auto& c : cases) {
        ui::Screen::main().setProfile(c.device);
        RemoteResourceManager::cacheManager().removeAllObjects();
        const auto image = ResourceManager::shared().UIImageBy("Img.Plain", false);
        ASSERT_TRUE(image) << c.scale;
        EXPECT_EQ(image->pixel(0, 0), c.expected) << c.scale;
        EXPECT_EQ(image->scale(), c.scale);
        EXPECT_DOUBLE_EQ(image->size().width, 2) << "two points wide at every scale";
    }
    // A 2x screen without its own file takes the larger one.
    std::filesystem::remove(bundle / "flag@2x.png");
    ui::Screen::main().setProfile(ui::DeviceProfile::standard());
    RemoteResourceManager::cacheManager().removeAllObjects();
    const auto larger = ResourceManager::shared().UIImageBy("Img.Plain", false);
    ASSERT_TRUE(larger);
    EXPECT_EQ(larger->pixel(0, 0), kTriple);
    ui::Screen::main().reset();
}

TEST_F(ImageVariants, LanguageSwitchDropsImagesLookedUpBefore) {
    writeDocument(ResourceDirectories::languages, "Acme-he", R"({"a": "b"})");
    writeDocument(ResourceDirectories::languages, "Acme-en", R"({"a": "c"})");
    ResourceManager::shared().registerAndAddLanguage("Acme-he", 0);
    ResourceManager::shared().registerAndAddLanguage("Acme-en", 1);
    LocalizeManager::switchLanguage(*RegisteredLanguages::getLanguage("Acme-he"), true);
    EXPECT_EQ(colourOf("Img.Both"), kHebrew);
    LocalizeManager::switchLanguage(*RegisteredLanguages::getLanguage("Acme-en"), true);
    EXPECT_EQ(colourOf("Img.Both"), kEnglish);
}

TEST_F(ThemeValues, RemoteImageUsesTheScreenVariantAndLanguageEntry) {
    server.on("GET", "/res/Images/logo@2x.png", Reply{200, pngOf(ui::Color::rgb255(1, 2, 3), 8), "image/png"});
    server.on("GET", "/res/Images/logo_he@2x.png", Reply{200, pngOf(ui::Color::rgb255(9, 9, 9), 8), "image/png"});
    // The prefix comes from the active theme, the entries from the list that has the value.
    activate("Acme", R"({"Remote": {"ImageRemoteURL": "/Images/"}})");
    writeDocument(ResourceDirectories::themes, "Kartova", R"({"Remote": {"ImageRemoteURL": "/Images/",
        "Images": {"logo": "logo.png", "logo_he": "logo_he.png"}}, "Logo": "logo", "LocalLogo": "logo|he"})");
    ResourceManager::shared().registerAndAddTheme("Kartova", 1, true);
    std::vector<std::shared_ptr<const ui::Image>> delivered;
    auto collect = [&](bool success, std::shared_ptr<const ui::Image> image) {
        if (success) delivered.push_back(std::move(image));
    };
    EXPECT_EQ(ResourceManager::shared().UIImageBy("Logo", false, collect), nullptr) << "downloads first";
    ASSERT_TRUE(runUntil([&] { return !delivered.empty(); }, 10));
    EXPECT_EQ(delivered[0]->size(), (ui::Size{4, 4})) << "8 pixels at the screen's scale 2";
    EXPECT_EQ(delivered[0]->pixel(0, 0), ui::Color::rgb255(1, 2, 3));
    EXPECT_EQ(ResourceManager::shared().UIImageBy("Logo", false), delivered[0]) << "cached by key path";

    Manager::defaultsSave(Json("he"), Platform::Config::activeUILangCode, DataStorageIdentificators::data);
    delivered.clear();
    ResourceManager::shared().UIImageBy("LocalLogo", false, collect);
    ASSERT_TRUE(runUntil([&] { return !delivered.empty(); }, 10));
    EXPECT_EQ(delivered.back()->pixel(0, 0), ui::Color::rgb255(9, 9, 9)) << "the language's own remote entry";
}

// A theme's chevrons, arrows and back pictures come marked to turn right to left, from the
// bundle and from the server alike (its language variant too); its other pictures do not.
TEST_F(ThemeValues, DirectionalPicturesComeMarkedToTurn) {
    const auto bundle = foundation::FileLocations::bundleResources();
    for (const char* name : {"back.png", "back_he.png", "close.png"}) {
        ASSERT_FALSE(foundation::writeFileAtomically(bundle / name, pngOf(ui::Color::rgb255(5, 5, 5), 2)));
    }
    server.on("GET", "/res/Images/arrow@2x.png", Reply{200, pngOf(ui::Color::rgb255(1, 2, 3), 8), "image/png"});
    server.on("GET", "/res/Images/logo@2x.png", Reply{200, pngOf(ui::Color::rgb255(1, 2, 3), 8), "image/png"});
    activate("Acme", R"({"Remote": {"ImageRemoteURL": "/Images/"}, "Back": "back", "LocalBack": "back|he", "Close": "close"})");
    Manager::defaultsSave(Json("he"), Platform::Config::activeUILangCode, DataStorageIdentificators::data);
    for (const auto& [key, turns] : {std::pair{"Back", true}, {"LocalBack", true}, {"Close", false}}) {
        const auto image = ResourceManager::shared().UIImageBy(key, false);
        ASSERT_TRUE(image) << key;
        EXPECT_EQ(image->flipsForRightToLeftLayoutDirection(), turns) << key;
    }
    // Downloads arrive through the themes listed after the active one.
    writeDocument(ResourceDirectories::themes, "Kartova", R"({"Remote": {"ImageRemoteURL": "/Images/",
        "Images": {"arrow": "arrow.png", "logo": "logo.png"}}, "Arrow": "arrow", "Logo": "logo"})");
    ResourceManager::shared().registerAndAddTheme("Kartova", 1, true);
    for (const auto& [key, turns] : {std::pair{"Arrow", true}, {"Logo", false}}) {
        std::shared_ptr<const ui::Image> delivered;
        ResourceManager::shared().UIImageBy(key, false, [&](bool success, std::shared_ptr<const ui::Image> image) {
            if (success) delivered = std::move(image);
        });
        ASSERT_TRUE(runUntil([&] { return delivered != nullptr; }, 10)) << key;
        EXPECT_EQ(delivered->flipsForRightToLeftLayoutDirection(), turns) << key;
        const auto cached = ResourceManager::shared().UIImageBy(key, false);
        ASSERT_TRUE(cached) << key;
        EXPECT_EQ(cached->flipsForRightToLeftLayoutDirection(), turns) << key << ", as the cache keeps it";
    }
}

TEST_F(ThemeValues, ImagesOutsideTheResourcesServerAreNotFetched) {
    activate("Acme", R"({"Remote": {"ImageRemoteURL": "/Images/", "Images": {"x": "http://images.invalid/x.png"}},
                        "X": "x"})");
    std::vector<bool> calls;
    ThemeManager::UIImageBy("X", ThemeManager::listDict().get(), [&](bool success, auto) { calls.push_back(success); });
    EXPECT_EQ(calls, std::vector<bool>{false}) << "refused at once, nothing requested";
}

TEST_F(ThemeValues, StatusBarAndShadowReadTheActiveTheme) {
    EXPECT_EQ(ThemeManager::getStatusBarStyle("Bar"), ui::StatusBarStyle::defaultStyle) << "no active theme";
    EXPECT_EQ(ThemeManager::getShadowStyle("Shadow"), ShadowType::none);
    activate("Acme", R"({"Bar": {"Light": "light", "Caps": "Light", "Num": 1},
                        "Shadow": {"Card": "platformCard", "Caps": "PlatformCard"}})");
    EXPECT_EQ(ThemeManager::getStatusBarStyle("Bar.Light"), ui::StatusBarStyle::lightContent);
    EXPECT_EQ(ThemeManager::getStatusBarStyle("Bar.Caps"), ui::StatusBarStyle::darkContent);
    EXPECT_EQ(ThemeManager::getStatusBarStyle("Bar.Num"), ui::StatusBarStyle::defaultStyle);
    EXPECT_EQ(ThemeManager::getShadowStyle("Shadow.Card"), ShadowType::platformCard);
    EXPECT_EQ(ThemeManager::getShadowStyle("Shadow.Caps"), ShadowType::none);
}

TEST_F(ThemeValues, RemoteAddressTable) {
    const Json theme = Json::parse(R"({"Remote": {"ImageRemoteURL": "/img/", "FontRemoteURL": "/fonts/",
        "DrawableRemoteURL": "/pdf/",
        "Fonts": {"a": "https://cdn.acme.io/f/Brand-Regular.ttf", "b": "brand-bold.otf", "c": "Other.ttf"}}})");
    const auto base = server.url("/res");
    EXPECT_TRUE(ThemeManager::isFullAddress("https://cdn.acme.io/f/Brand-Regular.ttf"));
    EXPECT_FALSE(ThemeManager::isFullAddress("https://cdn.acme.io/f/Brand.ttf?v=2"));
    EXPECT_FALSE(ThemeManager::isFullAddress("https://cdn.acme.io:8080/f.ttf"));
    for (const char* text : {"http://a.b", "https://cdn.acme.io/f_1/Brand-Regular", "https://a//b", "https://a.",
                             "https://.a", "https://a", "ftp://a.b", "https:/a.b", "HTTPS://a.b", ""}) {
        const std::string_view address(text);
        const bool full = address == "http://a.b" || address == "https://cdn.acme.io/f_1/Brand-Regular";
        EXPECT_EQ(ThemeManager::isFullAddress(address), full) << address;
    }
    // A font or image value of 100,000 characters (11,000 overflowed the matcher's stack).
    EXPECT_TRUE(ThemeManager::isFullAddress("https://cdn.acme.io/" + std::string(100000, 'a')));
    EXPECT_FALSE(ThemeManager::isFullAddress("https://cdn.acme.io/" + std::string(100000, 'a') + "?"));
    EXPECT_EQ(ThemeManager::addPrefixThemeFont("https://x/" + std::string(100000, 'f'), &theme),
              "https://x/" + std::string(100000, 'f'));
    EXPECT_EQ(ThemeManager::addPrefixThemeFont("https://cdn.acme.io/f/Brand-Regular.ttf", &theme),
              "https://cdn.acme.io/f/Brand-Regular.ttf");
    EXPECT_EQ(ThemeManager::addPrefixThemeFont("https://cdn.acme.io/f.ttf?v=2", &theme),
              base + "/fonts/https:%2F%2Fcdn.acme.io%2Ff.ttf?v=2");
    EXPECT_EQ(ThemeManager::addPrefixThemeDrawable("my map.pdf", &theme), base + "/pdf/my%20map.pdf");
    EXPECT_EQ(ThemeManager::addPrefixThemeDrawable("a/b.pdf", nullptr), "a/b.pdf") << "no prefix without a theme";

    ui::Screen::main().setProfile(screen(375, 667, 3));
    EXPECT_EQ(ThemeManager::addPrefixThemeImage("top bar.png", &theme), base + "/img/top%20bar@3x.png");
    EXPECT_EQ(ThemeManager::changeScaleToImageURL("https://x.io/a.pdf"), "https://x.io/a.pdf");
    EXPECT_EQ(ThemeManager::changeScaleToImageURL("https://x.io/noext"), "https://x.io/noext");
    ui::Screen::main().setProfile(screen(375, 667, 1));
    EXPECT_EQ(ThemeManager::changeScaleToImageURL("https://x.io/a.png"), "https://x.io/a.png");

    EXPECT_EQ(ThemeManager::checkFilenameInRemoteFonts("BRAND", &theme), "Brand-Regular.ttf") << "first match, any case";
    EXPECT_EQ(ThemeManager::checkFilenameInRemoteFonts("nothing", &theme), std::nullopt);
    EXPECT_EQ(ThemeManager::generateURLForThemeFont("Other", &theme), base + "/fonts/Other.ttf");
    EXPECT_EQ(ThemeManager::generateURLForThemeFont("Plain.ttf", &theme), base + "/fonts/Plain.ttf");
    EXPECT_EQ(ThemeManager::generateURLForThemeFont("Unknown", &theme), std::nullopt);
    EXPECT_EQ(ThemeManager::getRemoteImageNames(&theme), std::vector<std::string>{});
}

}  // namespace
}  // namespace kartova
