#include "support/SourceDir.hpp"
#include "foundation/UserDefaults.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/config/PlatformHooks.hpp"
#include "kartova/resources/LocalizeManager.hpp"
#include "kartova/resources/RemoteFileDownloader.hpp"
#include "kartova/resources/RemoteResourceManager.hpp"
#include "ui/images/Image.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ResourceManagerCustomizationLayer.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "kartova/resources/tests/ResourceTestSupport.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/FileContents.hpp"
#include "support/KartovaTest.hpp"
#include "support/LoopbackServer.hpp"
#include "support/WallTime.hpp"
#include "net/Session.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <memory>
#include <filesystem>
#include <future>
#include <regex>
#include <set>

namespace kartova {
namespace {

using test::PostCounter;
using test::Reply;

constexpr const char* kAcmeTheme = R"({"Shelf": {"Title": "$Names.Shop", "Color": "#ff0000"}})";
constexpr const char* kBaseTheme = R"({"Root": {"Names": {"Shop": "Acme Market"}}, "Shelf": {"Color": "#0000ff",
                                       "Footer": "base"}})";

std::string fileText(ResourceDirectories folder, const std::string& name) {
    std::string bytes;
    (void)readFileContents(RMUtilities::getResourcesFolder(folder) / name, bytes);
    return bytes;
}

class RemoteLoading : public test::ResourceTest {
protected:
    void SetUp() override {
        ResourceTest::SetUp();
        ExtractedLogic::setCurrentEnvironment(EnvironmentConfig{.resourcesBaseURL = server.url("/res")});
        Manager::defaultsSave(Json("Acme"), "platformName", DataStorageIdentificators::platform);
        Manager::defaultsSave(Json("he"), "languages", DataStorageIdentificators::platform);
        server.on("GET", "/res/Themes/Acme.json", Reply::json(kAcmeTheme));
        server.on("GET", "/res/Themes/Kartova.json", Reply::json(kBaseTheme));
        server.on("GET", "/res/Languages/Acme-he.json", Reply::json(R"({"Login": {"Title": "shalom"}})"));
        server.on("GET", "/res/Languages/Standard-he.json", Reply::json(R"({"Login": {"Help": "help"}})"));
    }
    void TearDown() override {
        ResourceManager::shared().setPreloader(nullptr);
        ResourceTest::TearDown();
    }

    // Runs the pair of loads every caller runs and waits for the announcement.
    bool loadAll(PostCounter& loaded, std::size_t expectedPosts) {
        layer.loadLanguagesFromRemoteResources(layer.getLangList());
        layer.loadThemesFromRemoteResources(layer.getThemeList());
        return runUntil([&] { return loaded.count() >= expectedPosts; }, 20);
    }

    test::LoopbackServer server;
    DefaultResourceManagerCustomizationLayer layer;
};

TEST_F(RemoteLoading, FullLoadActivatesThemeAndLanguageAndAnnouncesOnce) {
    PostCounter loaded{std::string(ResourceManager::RemoteResourcesLoaded)};
    PostCounter themes{std::string(ThemeManager::themesUpdateNotification)};
    PostCounter languages{std::string(LocalizeManager::languageUpdateNotification)};
    ASSERT_TRUE(loadAll(loaded, 1));

    auto& manager = ResourceManager::shared();
    EXPECT_EQ(ThemeManager::activeThemeName(), "Acme");
    EXPECT_EQ(manager.stringBy("Shelf.Title"), "Acme Market") << "link resolved against the base theme";
    EXPECT_EQ(manager.stringBy("Shelf.Footer"), "base");
    EXPECT_EQ(manager.UIColorBy("Shelf.Color"), ui::Color::rgb255(255, 0, 0));
    EXPECT_EQ(manager.LocalizedStringBy("Login.Title"), "shalom");
    EXPECT_EQ(manager.LocalizedStringBy("Login.Help"), "help");
    EXPECT_EQ(PlatformHooks::localizedString("Login.Title"), "shalom");
    EXPECT_EQ(themes.count(), 2u) << "after the link pass and after the preload";
    EXPECT_EQ(languages.count(), 1u);
    const auto lists = manager.getAllThemeLists();
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[0].name, "Acme");
    EXPECT_EQ(lists[1].name, "Kartova");
    EXPECT_EQ(fileText(ResourceDirectories::themes, "Acme.json"), kAcmeTheme);
    for (const auto& request : server.requests()) EXPECT_FALSE(request.rawQuery().empty()) << request.path;

    // A second load announces itself once, when both of its phases have ended.
    ASSERT_TRUE(loadAll(loaded, 2));
    ASSERT_TRUE(runUntil([&] { return themes.count() == 4; }));
    drain();
    EXPECT_EQ(loaded.count(), 2u);
    EXPECT_EQ(manager.getAllThemeLists().size(), 2u);
}

TEST_F(RemoteLoading, EmptyLanguageListStillEndsItsPhase) {
    Manager::defaultsSave(Json("  "), "platformName", DataStorageIdentificators::platform);
    ASSERT_TRUE(layer.getLangList().empty());
    EXPECT_EQ(layer.getThemeList(), (std::vector<std::string>{"Kartova", "Kartova"}));
    PostCounter loaded{std::string(ResourceManager::RemoteResourcesLoaded)};
    ASSERT_TRUE(loadAll(loaded, 1));
    EXPECT_EQ(ThemeManager::activeThemeName(), "Kartova");
    EXPECT_EQ(ResourceManager::shared().getAllThemeLists().size(), 1u);
}

TEST_F(RemoteLoading, FailedPreloadStillEndsTheThemePhase) {
    struct FailingPreloader : ResourcePreloading {
        PreloadDelegate* delegate = nullptr;
        void prepare(PreloadDelegate* d) override { delegate = d; }
        void downloadMandatoryResources() override { delegate->didFail(); }
    };
    ResourceManager::shared().setPreloader(std::make_shared<FailingPreloader>());
    PostCounter loaded{std::string(ResourceManager::RemoteResourcesLoaded)};
    ASSERT_TRUE(loadAll(loaded, 1));

    // The caller of the theme load hears of the failure.
    std::optional<bool> reported;
    ResourceManager::shared().loadThemeLists({"Acme"}, {}, false, [&](bool ok) { reported = ok; });
    ASSERT_TRUE(runUntil([&] { return reported.has_value(); }, 5));
    EXPECT_FALSE(*reported);
}

TEST_F(RemoteLoading, ThemePhaseWaitsForTheRemoteImagesOfItsThemes) {
    const auto png = ui::Image::filled({2, 2}, ui::Color::white(), 1)->pngData();
    server.on("GET", "/res/Themes/Acme.json",
              Reply::json(R"({"Remote": {"ImageRemoteURL": "/img/", "Images": {"logo": "logo.png"}}, "Logo": "logo"})"));
    server.on("GET", "/res/img/logo@2x.png", Reply{200, std::string(png.begin(), png.end()), "image/png"});
    PostCounter loaded{std::string(ResourceManager::RemoteResourcesLoaded)};
    ASSERT_TRUE(loadAll(loaded, 1));
    EXPECT_EQ(server.count("/res/img/logo@2x.png"), 1u);
    EXPECT_TRUE(RemoteResourceManager::getCachedData(server.url("/res/img/logo@2x.png")));
    ASSERT_TRUE(ResourceManager::shared().UIImageBy("Logo", false)) << "served from the disk cache";
    EXPECT_EQ(server.count("/res/img/logo@2x.png"), 1u);
}

TEST_F(RemoteLoading, BrokenDownloadsKeepTheLastGoodCopy) {
    PostCounter loaded{std::string(ResourceManager::RemoteResourcesLoaded)};
    ASSERT_TRUE(loadAll(loaded, 1));

    struct Case {
        const char* name;
        Reply reply;
        std::size_t expectedRequests;
    };
    Reply cutShort = Reply::json(kAcmeTheme);
    cutShort.closeAfterBytes = 10;
    const Case cases[] = {
        {"truncated JSON", Reply::json(R"({"Shelf": {"Title": )"), 1},
        {"JSON array", Reply::json("[1, 2]"), 1},
        {"404", Reply::text("gone", 404), 1},
        {"connection dropped", cutShort, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.on("GET", "/res/Themes/Acme.json", c.reply);
        const auto before = server.count("/res/Themes/Acme.json");
        std::promise<bool> done;
        ResourceManager::shared().downloadTheme(layer.linkForRemoteTheme("Acme"), 0, true,
                                                [&](bool success) { done.set_value(success); });
        auto result = done.get_future();
        ASSERT_EQ(result.wait_for(std::chrono::seconds(20)), std::future_status::ready);
        EXPECT_FALSE(result.get());
        EXPECT_EQ(server.count("/res/Themes/Acme.json") - before, c.expectedRequests);
        EXPECT_EQ(fileText(ResourceDirectories::themes, "Acme.json"), kAcmeTheme);
        EXPECT_EQ(ResourceManager::shared().getAllThemeLists().front().dict->at("Shelf").at("Color"), "#ff0000");
    }
}

TEST_F(RemoteLoading, AddressesOutsideTheResourcesServerAreRefused) {
    server.on("GET", "/elsewhere/Themes/Evil.json", Reply::json(R"({"a": "b"})"));
    for (const auto& address : std::vector<std::string>{server.url("/elsewhere/Themes/Evil.json"), server.url("/resX/Themes/Evil.json"),
                                                         server.url("/res/../elsewhere/Themes/Evil.json"),
                                      std::string("file:///etc/passwd")}) {
        std::promise<bool> done;
        ResourceManager::shared().downloadTheme(address, 0, true, [&](bool success) { done.set_value(success); });
        EXPECT_FALSE(done.get_future().get()) << address;
    }
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(RegisteredThemes::themes().empty());
}

using Downloader = RemoteLoading;

TEST_F(Downloader, RecordsTheDownloadDateUnderTheAddressWithoutItsQuery) {
    std::promise<std::optional<std::string>> done;
    const auto address = layer.linkForRemoteLanguage("Acme-he");
    RemoteFileDownloader::shared().getFilePath(
        ResourceDirectories::languages, address, std::nullopt,
        [&](bool success, std::optional<std::string> path, std::optional<std::string> name, std::string) {
            EXPECT_TRUE(success);
            EXPECT_EQ(name, "Acme-he.json");
            done.set_value(path);
        });
    const auto path = done.get_future().get();
    EXPECT_EQ(path, (RMUtilities::getResourcesFolder(ResourceDirectories::languages) / "Acme-he.json").string());
    EXPECT_TRUE(RemoteFileDownloader::shared().getFileTimestamp(address));
    EXPECT_FALSE(RemoteFileDownloader::shared().getFileTimestamp(server.url("/never.json")));
    for (const auto& key : foundation::UserDefaults::standard().keys()) {
        EXPECT_EQ(key.find('?'), std::string::npos) << key;
    }
}

TEST_F(Downloader, TheCacheBreakingSecondsJoinAQueryTheAddressAlreadyHas) {
    server.on("GET", "/res/Languages/Versioned-he.json", Reply::json("{}"));
    struct Case {
        std::string address;
        std::string queryBeforeSeconds;  // what the server must see ahead of the seconds
    };
    const Case cases[] = {
        {server.url("/res/Languages/Acme-he.json"), ""},
        {server.url("/res/Languages/Versioned-he.json?v=3&lang=he"), "v=3&lang=he&"},
        {server.url("/res/Languages/Versioned-he.json?v=3#top"), "v=3&"},
    };
    for (const auto& c : cases) {
        const auto before = server.requests().size();
        std::promise<bool> done;
        RemoteFileDownloader::shared().getFilePath(
            ResourceDirectories::languages, c.address, std::nullopt,
            [&](bool success, std::optional<std::string>, std::optional<std::string>, std::string) {
                done.set_value(success);
            });
        EXPECT_TRUE(done.get_future().get()) << c.address;
        const auto requests = server.requests();
        ASSERT_EQ(requests.size(), before + 1) << c.address;
        const auto query = requests.back().rawQuery();
        ASSERT_TRUE(query.starts_with(c.queryBeforeSeconds)) << query;
        const auto seconds = query.substr(c.queryBeforeSeconds.size());
        EXPECT_FALSE(seconds.empty()) << query;
        EXPECT_EQ(seconds.find_first_not_of("0123456789"), std::string::npos) << query;
    }
}

TEST_F(Downloader, UnusableAddressesReportNothing) {
    for (const char* address : {"not a url", "ftp://host/a.json", "http://host", "http://host/dir/.."}) {
        bool called = false;
        RemoteFileDownloader::shared().getFilePath(
            ResourceDirectories::themes, address, std::nullopt,
            [&](bool success, std::optional<std::string> path, std::optional<std::string> name, std::string) {
                called = true;
                EXPECT_FALSE(success);
                EXPECT_FALSE(path);
                EXPECT_FALSE(name) << address;
            });
        EXPECT_TRUE(called) << address;
    }
}

TEST_F(Downloader, ACancelledDownloadEndsAtOnceWithoutAnotherAttempt) {
    // An answer that never comes while the test runs: only the cancel ends the transfer.
    Reply never = Reply::json("{}");
    never.delay = 600;
    server.on("GET", "/res/Languages/Slow-he.json", never);
    auto done = std::make_shared<std::promise<bool>>();  // shared: a stray later attempt must not outlive it
    RemoteFileDownloader::shared().getFilePath(
        ResourceDirectories::languages, server.url("/res/Languages/Slow-he.json"), std::nullopt,
        [done](bool success, std::optional<std::string>, std::optional<std::string>, std::string) {
            done->set_value(success);
        });
    ASSERT_TRUE(server.waitForCount("/res/Languages/Slow-he.json", 1, test::wallTime(10)));
    EXPECT_TRUE(net::Session::cancelEverySessionsTasks(test::wallTime(10)));
    auto result = done->get_future();
    ASSERT_EQ(result.wait_for(std::chrono::duration<double>(test::wallTime(10))), std::future_status::ready)
        << "the cancelled download was tried again";
    EXPECT_FALSE(result.get());
    EXPECT_EQ(server.count("/res/Languages/Slow-he.json"), 1u);
}

TEST_F(Downloader, ModifiedWhenTheServersDateIsLater) {
    const std::string lastModified = "Wed, 21 Oct 2015 07:28:00 GMT";
    const double stamp = 1445412480;
    Reply withDate = Reply::text("v");
    withDate.headers = {{"Last-Modified", lastModified}};
    server.on("GET", "/video.mp4", withDate);
    server.on("GET", "/nodate.mp4", Reply::text("v"));
    server.on("GET", "/gone.mp4", Reply::text("", 404));
    struct Case {
        const char* path;
        double local;
        bool expected;
    };
    const Case cases[] = {{"/video.mp4", stamp - 1, true},
                          {"/video.mp4", stamp, false},
                          {"/nodate.mp4", 0, false},
                          {"/gone.mp4", 0, false}};
    for (const auto& c : cases) {
        std::promise<bool> done;
        RemoteFileDownloader::shared().wasTheFileModified(c.local, server.url(c.path),
                                                          [&](bool modified) { done.set_value(modified); });
        EXPECT_EQ(done.get_future().get(), c.expected) << c.path << " " << c.local;
    }
}

TEST(LastModified, ParsesTheHttpDateForm) {
    const std::vector<std::pair<std::string, std::optional<double>>> cases{
        {"Wed, 21 Oct 2015 07:28:00 GMT", 1445412480},
        {"Thu, 01 Jan 1970 00:00:00 GMT", 0},
        {"Wed, 21 Okt 2015 07:28:00 GMT", std::nullopt},
        {"21 Oct 2015 07:28:00 GMT", std::nullopt},
        {"Wed, 21 Oct 2015 07:28:00", std::nullopt},
        {"Wed, 21 Oct 2015 07:28:00 GMT trailing", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(RemoteFileDownloader::getTimestampFromLastModified(text), expected) << text;
    }
}

TEST_F(RemoteLoading, ListNamesFollowThePlatformSettings) {
    Manager::defaultsSave(Json("he,en"), "languages", DataStorageIdentificators::platform);
    Manager::defaultsSave(Json("Extra-he,,More-en"), "additionalLanguages", DataStorageIdentificators::platform);
    EXPECT_EQ(layer.getThemeList(), (std::vector<std::string>{"Acme", "Kartova"}));
    EXPECT_EQ(layer.getLangList(),
              (std::vector<std::string>{"Acme-he", "Standard-he", "Extra-he", "More-en"}));
    Manager::defaultsSave(Json(""), "languages", DataStorageIdentificators::platform);
    EXPECT_EQ(layer.getLangList()[0], "Acme-");
    EXPECT_EQ(layer.linkForRemoteTheme("Kartova"), server.url("/res/Themes/Kartova.json"));
    EXPECT_EQ(layer.linkForRemoteImage("a.png"), "");
}

}  // namespace
}  // namespace kartova

namespace kartova {
namespace {

// The demo backend's Brenmoor files served from the checkout, through the whole load.
class BrenmoorFixtures : public test::ResourceTest {
protected:
    void SetUp() override {
        ResourceTest::SetUp();
        ExtractedLogic::setCurrentEnvironment(EnvironmentConfig{.resourcesBaseURL = server.url("/res")});
        Manager::defaultsSave(Json("Brenmoor"), "platformName", DataStorageIdentificators::platform);
        Manager::defaultsSave(Json("he,en"), "languages", DataStorageIdentificators::platform);
        const std::filesystem::path root = kartova::test::sourceDir() / "tools/demo-backend/fixtures/files";
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            if (entry.is_directory()) continue;
            std::string bytes;
            ASSERT_FALSE(readFileContents(entry.path(), bytes)) << entry.path();
            server.on("GET", "/res/" + entry.path().lexically_relative(root).generic_string(),
                      Reply{200, bytes, "application/octet-stream"});
        }
    }
    test::LoopbackServer server;
    DefaultResourceManagerCustomizationLayer layer;
};

TEST_F(BrenmoorFixtures, LoadResolvesEveryLinkAndPreloadsTheRemoteFiles) {
    PostCounter loaded{std::string(ResourceManager::RemoteResourcesLoaded)};
    layer.loadLanguagesFromRemoteResources(layer.getLangList());
    layer.loadThemesFromRemoteResources(layer.getThemeList());
    ASSERT_TRUE(runUntil([&] { return loaded.count() >= 1; }, 30));
    ASSERT_TRUE(runUntil([&] { return server.count("/res/Fonts/BrenmoorSans-Bold.ttf") == 1; }, 10));

    EXPECT_EQ(ThemeManager::activeThemeName(), "Brenmoor");
    const auto theme = ResourceManager::shared().getAllThemeLists().front().dict->dump();
    EXPECT_EQ(theme.find("\"$"), std::string::npos) << "every link resolved";
    auto& resources = ResourceManager::shared();
    EXPECT_EQ(resources.UIColorBy("Shelf.NavigationBar.BorderLineColor"), ui::Color::rgb255(0xdd, 0xe3, 0xe0));
    EXPECT_EQ(resources.LocalizedStringBy("Shelf.OtherViews.OutOfStockLabel"), "אזל מהמלאי");
    EXPECT_EQ(resources.LocalizedStringBy("General.Alerts.DoneButtonTitle"), "סיום") << "from the standard file";
    EXPECT_EQ(resources.UIFontBy("Shelf.NavigationBar.CenterTitleLabelTextFont").family, "DejaVuSans-Bold")
        << "the remote font, preloaded";
    const auto logo = resources.UIImageBy(std::string(ThemeManager::retailerLogoImage), false);
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->size(), (ui::Size{40, 40})) << "the demo logo is drawn 40 points square";
    ASSERT_TRUE(resources.UIImageBy("StoreMapImage", false)) << "the PDF drawable";
    EXPECT_EQ(server.count("/res/Images/logo@2x.png"), 1u) << "served from the disk cache afterwards";
}

// The key paths written in the key catalogues whose file names start with `prefix`.
std::vector<std::string> catalogueKeyPaths(const std::string& prefix) {
    const std::filesystem::path folder = kartova::test::sourceDir() / "src/kartova/keys";
    const std::regex keyPath(R"re("([A-Za-z0-9_]+(?:\.[A-Za-z0-9_]+)+)")re");
    std::set<std::string> paths;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const auto name = entry.path().filename().string();
        if (!name.starts_with(prefix) || entry.path().extension() != ".hpp") continue;
        std::string text;
        EXPECT_FALSE(readFileContents(entry.path(), text)) << name;
        for (std::sregex_iterator it(text.begin(), text.end(), keyPath), end; it != end; ++it) paths.insert((*it)[1]);
    }
    return {paths.begin(), paths.end()};
}

const Json* at(const Json& tree, const std::string& path) {
    const Json* node = &tree;
    std::size_t start = 0;
    while (start <= path.size()) {
        const auto dot = std::min(path.find('.', start), path.size());
        if (!node->is_object()) return nullptr;
        const auto found = node->find(path.substr(start, dot - start));
        if (found == node->end()) return nullptr;
        node = &*found;
        start = dot + 1;
    }
    return node;
}

// A key added to a catalogue without regenerating the fixtures (make-resource-fixtures.py)
// would show as an empty text or a missing style in the demo.
TEST_F(BrenmoorFixtures, EveryCatalogueKeyResolvesInTheThemeAndBothLanguages) {
    const auto themeKeys = catalogueKeyPaths("Theme");
    const auto textKeys = catalogueKeyPaths("Text");
    ASSERT_GT(themeKeys.size(), 100u);
    ASSERT_GT(textKeys.size(), 100u);

    // English is not the active language: its files are read as served.
    const std::filesystem::path files = kartova::test::sourceDir() / "tools/demo-backend/fixtures/files";
    auto document = [&](const std::string& relative) {
        std::string bytes;
        EXPECT_FALSE(readFileContents(files / relative, bytes)) << relative;
        return Json::parse(bytes, nullptr, false);
    };
    const Json english = document("Languages/Brenmoor-en.json");
    const Json standardEnglish = document("Languages/Standard-en.json");
    for (const auto& key : textKeys) {
        const Json* text = at(english, key);
        if (!text) text = at(standardEnglish, key);
        EXPECT_TRUE(text && text->is_string() && !text->get<std::string>().empty()) << "en: " << key;
    }

    // Hebrew and the theme through the load, links resolved.
    PostCounter loaded{std::string(ResourceManager::RemoteResourcesLoaded)};
    layer.loadLanguagesFromRemoteResources(layer.getLangList());
    layer.loadThemesFromRemoteResources(layer.getThemeList());
    ASSERT_TRUE(runUntil([&] { return loaded.count() >= 1; }, 30));
    auto& resources = ResourceManager::shared();
    for (const auto& key : textKeys) EXPECT_NE(resources.LocalizedStringBy(key), "") << "he: " << key;
    ASSERT_EQ(ThemeManager::activeThemeName(), "Brenmoor");
    const Json* brenmoor = nullptr;
    for (const auto& list : resources.getAllThemeLists()) {
        if (list.name == "Brenmoor" && list.dict) brenmoor = list.dict.get();
    }
    ASSERT_NE(brenmoor, nullptr);
    for (const auto& key : themeKeys) EXPECT_NE(at(*brenmoor, key), nullptr) << "theme: " << key;
}


// Every password field shows the same eye, open while the typed password is hidden and struck
// while it shows: the registration's account page as the sign-in and change-password pages.
TEST(BrenmoorThemeFile, EveryPasswordFieldShowsTheSameEye) {
    std::string bytes;
    ASSERT_FALSE(readFileContents(kartova::test::sourceDir() / "tools/demo-backend/fixtures/files/Themes/Brenmoor.json",
                                  bytes));
    const Json theme = Json::parse(bytes, nullptr, false);
    ASSERT_TRUE(theme.is_object());
    const auto picture = [&](const std::string& key) {
        const Json* value = at(theme, key);
        if (value && value->is_object()) value = at(*value, "imageName");
        return value && value->is_string() ? value->get<std::string>() : "(none at " + key + ")";
    };
    struct Field {
        const char* hidden;
        const char* shown;
    };
    for (const auto& [hidden, shown] : {
             Field{"Login.WalkThroughScreen.LoginAccountPlain.PasswordSecureInput",
                   "Login.WalkThroughScreen.LoginAccountPlain.PasswordInsecureInput"},
             Field{"Login.WalkThroughScreen.RegistrationAccount.PasswordSecureInputOnIcon",
                   "Login.WalkThroughScreen.RegistrationAccount.PasswordSecureInputOffIcon"},
             Field{"Profile.ChangePassword.NewPasswordSecureInput", "Profile.ChangePassword.NewPasswordInSecureInput"},
         }) {
        EXPECT_EQ(picture(hidden), "eye") << hidden;
        EXPECT_EQ(picture(shown), "eyeStruck") << shown;
    }
}

// A Hebrew text that fell back to its English name ("Apartment" in the checkout's Hebrew address
// line) shows the shopper a word of the other script.
TEST(BrenmoorLanguageFiles, EveryHebrewTextIsWrittenInHebrew) {
    const std::filesystem::path files = kartova::test::sourceDir() / "tools/demo-backend/fixtures/files/Languages";
    for (const char* name : {"Brenmoor-he.json", "Standard-he.json"}) {
        std::string bytes;
        ASSERT_FALSE(readFileContents(files / name, bytes)) << name;
        const Json document = Json::parse(bytes, nullptr, false);
        ASSERT_TRUE(document.is_object()) << name;
        std::vector<std::pair<std::string, const Json*>> pending{{"", &document}};
        std::size_t texts = 0;
        while (!pending.empty()) {
            const auto [path, node] = pending.back();
            pending.pop_back();
            if (node->is_object()) {
                for (const auto& [key, value] : node->items()) pending.emplace_back(path.empty() ? key : path + "." + key, &value);
                continue;
            }
            if (!node->is_string()) continue;
            ++texts;
            const auto& text = node->get_ref<const std::string&>();
            const bool latin = std::any_of(text.begin(), text.end(), [](char c) {
                return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            });
            // Hebrew letters are U+0590..U+05FF: two bytes led by 0xD6 or 0xD7.
            const bool hebrew = std::any_of(text.begin(), text.end(), [](char c) {
                return static_cast<unsigned char>(c) == 0xD6 || static_cast<unsigned char>(c) == 0xD7;
            });
            EXPECT_TRUE(!latin || hebrew) << name << ": " << path << " = \"" << text << "\"";
        }
        EXPECT_GT(texts, 0u) << name;
    }
}

}  // namespace
}  // namespace kartova
