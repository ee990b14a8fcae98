#include "dispatch/MainQueue.hpp"
#include "foundation/FileLocations.hpp"
#include "foundation/SharedInstances.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/resources/RemoteResourceManager.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ResourcePreoloader.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "kartova/resources/tests/ResourceTestSupport.hpp"
#include "kartova/util/FileContents.hpp"
#include "support/LoopbackServer.hpp"
#include "support/WallTime.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/images/Image.hpp"

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace kartova {
namespace {

namespace fs = std::filesystem;
using test::Reply;
using test::writeDocument;
using test::pngOf;

// A one-page PDF of 20 x 10 points.
std::string tinyPdf() {
    std::string objects[] = {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                             "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 20 10] >>"};
    std::string pdf = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (int i = 0; i < 3; ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const auto xref = pdf.size();
    pdf += "xref\n0 4\n0000000000 65535 f \n";
    for (auto offset : offsets) {
        char line[32];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    pdf += "trailer\n<< /Size 4 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

class RemoteCache : public test::ResourceTest {
protected:
    void SetUp() override {
        ResourceTest::SetUp();
        ExtractedLogic::setCurrentEnvironment(EnvironmentConfig{.resourcesBaseURL = server.url("/res")});
    }
    // Runs cacheDataFrom to its answer.
    bool cache(const std::string& url) {
        std::optional<bool> answer;
        RemoteResourceManager::cacheDataFrom(url, [&](bool ok) { answer = ok; });
        EXPECT_TRUE(runUntil([&] { return answer.has_value(); }, 10)) << url;
        return answer.value_or(false);
    }
    fs::path fileOf(const std::string& url) {
        return *RemoteResourceManager::resourcesFolder() / RemoteResourceManager::cacheFileName(url);
    }
    test::LoopbackServer server;
};

TEST_F(RemoteCache, FileNamesAreStableDecimalHashes) {
    const auto name = RemoteResourceManager::cacheFileName("https://x.io/a.png");
    EXPECT_EQ(name, RemoteResourceManager::cacheFileName("https://x.io/a.png"));
    EXPECT_NE(name, RemoteResourceManager::cacheFileName("https://x.io/b.png"));
    EXPECT_TRUE(RemoteResourceManager::isCacheFileName(name));
    EXPECT_EQ(RemoteResourceManager::cacheFileName(""), "-3750763034362895579") << "FNV-1a of nothing";
    for (const char* other : {"PanoramicVideos", "12a", "", "-", "../1"}) {
        EXPECT_FALSE(RemoteResourceManager::isCacheFileName(other)) << other;
    }
}

TEST_F(RemoteCache, ImageIsFetchedOnceThenServedFromDisk) {
    server.on("GET", "/res/img/a.png", Reply{200, pngOf(ui::Color::rgb255(1, 2, 3)), "image/png"});
    const auto url = server.url("/res/img/a.png");
    EXPECT_TRUE(cache(url));
    EXPECT_TRUE(fs::exists(fileOf(url)));
    EXPECT_TRUE(cache(url));
    EXPECT_EQ(server.count("/res/img/a.png"), 1u);
    EXPECT_EQ(RemoteResourceManager::getCachedData(url), pngOf(ui::Color::rgb255(1, 2, 3)));
}

TEST_F(RemoteCache, DamagedCopyIsDeletedAndFetchedAgain) {
    const std::string good = pngOf(ui::Color::rgb255(1, 2, 3));
    server.on("GET", "/res/img/a.png", Reply{200, good, "image/png"});
    const auto url = server.url("/res/img/a.png");
    // A byte of the picture's compressed pixels turned, the file cut before its end chunk, no picture.
    std::string turned = good;
    turned[good.size() - 20] = static_cast<char>(turned[good.size() - 20] ^ 0x5a);
    const std::vector<std::string> damaged{turned, good.substr(0, good.size() - 20), "not a png"};
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        RemoteResourceManager::setCacheFor(url, damaged[i]);
        EXPECT_TRUE(cache(url)) << i;
        EXPECT_EQ(server.count("/res/img/a.png"), i + 1) << i;
        EXPECT_EQ(RemoteResourceManager::getCachedData(url), good) << i;
    }
}

// A fetched picture is decoded off the main queue once: its first look-up takes that picture,
// later ones read the file again; a removed file takes its picture with it, and a copy found on
// disk is not decoded.
TEST_F(RemoteCache, AFetchedPictureIsKeptDecodedForItsFirstLookUpOnly) {
    const auto red = ui::Color::rgb255(200, 10, 20), blue = ui::Color::rgb255(10, 20, 200);
    server.on("GET", "/res/img/a.png", Reply{200, pngOf(red), "image/png"});
    server.on("GET", "/res/img/b.png", Reply{200, pngOf(blue), "image/png"});
    const auto a = server.url("/res/img/a.png"), b = server.url("/res/img/b.png");
    ASSERT_TRUE(cache(a));
    ASSERT_TRUE(cache(b));
    EXPECT_EQ(RemoteResourceManager::getCachedData(a), pngOf(red)) << "written as fetched";

    const auto picture = RemoteResourceManager::takeDecodedDownload(a);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixelWidth(), 2);
    EXPECT_EQ(picture->pixel(1, 1), red);
    EXPECT_FALSE(RemoteResourceManager::takeDecodedDownload(a)) << "taken once";

    RemoteResourceManager::removeCacheFor(RemoteResourceManager::cacheFileName(b));
    EXPECT_FALSE(RemoteResourceManager::takeDecodedDownload(b)) << "gone with its file";

    ASSERT_TRUE(cache(a));
    EXPECT_EQ(server.count("/res/img/a.png"), 1u);
    EXPECT_FALSE(RemoteResourceManager::takeDecodedDownload(a)) << "the copy on disk is not decoded";

    server.on("GET", "/res/img/c.png", Reply{200, pngOf(blue), "image/png"});
    const auto c = server.url("/res/img/c.png");
    ASSERT_TRUE(cache(c));
    RemoteResourceManager::removeAllCachedFiles();
    EXPECT_FALSE(RemoteResourceManager::takeDecodedDownload(c));
}

TEST_F(RemoteCache, FailuresWriteNothing) {
    server.on("GET", "/res/img/missing.png", Reply::text("gone", 404));
    server.on("GET", "/res/img/moved.png", Reply::text("", 304));
    server.on("GET", "/res/img/garbage.png", Reply::garbage(64));
    server.on("GET", "/res/img/cut.png", [](const test::RecordedRequest&) {
        Reply reply{200, pngOf(ui::Color::rgb255(1, 1, 1)), "image/png"};
        reply.closeAfterBytes = 10;
        return reply;
    });
    for (const char* path : {"/res/img/missing.png", "/res/img/moved.png", "/res/img/garbage.png", "/res/img/cut.png"}) {
        EXPECT_FALSE(cache(server.url(path))) << path;
        EXPECT_FALSE(fs::exists(fileOf(server.url(path)))) << path;
    }
    for (const auto& url : {server.url("/res/img/a.svg"), server.url("/res/img/A.PNG"), std::string("nonsense"),
                            std::string("http://images.invalid/a.png"), server.url("/elsewhere/a.png"),
                            server.url("/res/../a.png")}) {
        EXPECT_FALSE(cache(url)) << url;
    }
    EXPECT_EQ(server.requests().size(), 4u) << "no request for an unknown kind or an address off the server";
}

TEST_F(RemoteCache, PdfDrawableIsStoredAsPng) {
    server.on("GET", "/res/pdf/map.pdf", Reply{200, tinyPdf(), "application/pdf"});
    const auto url = server.url("/res/pdf/map.pdf");
    EXPECT_TRUE(cache(url));
    const auto data = RemoteResourceManager::getCachedData(url);
    ASSERT_TRUE(data);
    const auto image = ui::Image::decode({reinterpret_cast<const std::uint8_t*>(data->data()), data->size()});
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 40) << "20 points at the screen's scale 2";
}

TEST_F(RemoteCache, FontIsRegisteredFromCacheOrDownload) {
    std::string font;
    ASSERT_FALSE(readFileContents("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", font));
    server.on("GET", "/res/fonts/Brand.ttf", Reply{200, font, "font/ttf"});
    server.on("GET", "/res/fonts/Fake.ttf", Reply{200, "no font", "font/ttf"});
    EXPECT_TRUE(cache(server.url("/res/fonts/Brand.ttf")));
    EXPECT_TRUE(cache(server.url("/res/fonts/Brand.ttf")));
    EXPECT_EQ(server.count("/res/fonts/Brand.ttf"), 1u);
    EXPECT_FALSE(cache(server.url("/res/fonts/Fake.ttf")));
    EXPECT_FALSE(fs::exists(fileOf(server.url("/res/fonts/Fake.ttf"))));
}

// Fonts found on disk are registered after the turn that asks for them, one a turn: a launch
// asks for every listed font at once, and registering them all in that turn took over a frame.
TEST_F(RemoteCache, CachedFontsAreRegisteredOneATurnAfterTheAsk) {
    std::string mono, serif;
    ASSERT_FALSE(readFileContents("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", mono));
    ASSERT_FALSE(readFileContents("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf", serif));
    const auto first = server.url("/res/fonts/Mono.ttf"), second = server.url("/res/fonts/Serif.ttf");
    RemoteResourceManager::setCacheFor(first, mono);
    RemoteResourceManager::setCacheFor(second, serif);
    int turn = 0;
    const auto observer = dispatch::MainQueue::shared().addTurnObserver([&] { ++turn; });
    std::vector<std::pair<bool, int>> answers;  // success, the turn it came in
    for (const auto& url : {first, second}) {
        RemoteResourceManager::cacheDataFrom(url, [&](bool ok) { answers.emplace_back(ok, turn); });
    }
    EXPECT_TRUE(answers.empty()) << "registered in the asking turn";
    EXPECT_TRUE(runUntil([&] { return answers.size() == 2; }, 10));
    dispatch::MainQueue::shared().removeTurnObserver(observer);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_TRUE(answers[0].first && answers[1].first);
    EXPECT_NE(answers[0].second, answers[1].second) << "both fonts in one turn";
    EXPECT_TRUE(server.requests().empty()) << "a font on disk is not fetched";
}

TEST_F(RemoteCache, DownloadsOfImagesAndFontsNeedA2xxAnswer) {
    server.on("GET", "/res/img/e.png", Reply{404, pngOf(ui::Color::rgb255(1, 1, 1)), "image/png"});
    server.on("GET", "/res/img/p.pdf", Reply{200, tinyPdf(), "application/pdf"});
    std::vector<std::pair<bool, bool>> answers;  // success, image present
    for (const char* path : {"/res/img/e.png", "/res/img/p.pdf"}) {
        RemoteResourceManager::downloadImage(server.url(path), [&](bool ok, std::shared_ptr<const ui::Image> image) {
            answers.emplace_back(ok, image != nullptr);
        });
    }
    ASSERT_TRUE(runUntil([&] { return answers.size() == 2; }, 10));
    EXPECT_EQ(answers.size(), 2u);
    EXPECT_EQ(std::count(answers.begin(), answers.end(), std::pair{true, true}), 1);
    EXPECT_EQ(std::count(answers.begin(), answers.end(), std::pair{false, false}), 1);
}

TEST_F(RemoteCache, RemovalTouchesOnlyCacheFiles) {
    const auto folder = *RemoteResourceManager::resourcesFolder();
    const auto video = folder / "PanoramicVideos" / "p1" / "360.mp4";
    ASSERT_FALSE(foundation::writeFileAtomically(video, "video"));
    ASSERT_FALSE(foundation::writeFileAtomically(folder / "notes.txt", "mine"));
    RemoteResourceManager::setCacheFor("https://x.io/a.png", "a");
    RemoteResourceManager::setCacheFor("https://x.io/b.png", "b");

    RemoteResourceManager::removeCacheFor("notes.txt");
    RemoteResourceManager::removeCacheFor("../Themes");
    EXPECT_TRUE(fs::exists(folder / "notes.txt"));
    RemoteResourceManager::removeCacheFor(RemoteResourceManager::cacheFileName("https://x.io/a.png"));
    EXPECT_FALSE(RemoteResourceManager::getCachedData("https://x.io/a.png"));

    RemoteResourceManager::removeAllCachedFiles();
    EXPECT_FALSE(RemoteResourceManager::getCachedData("https://x.io/b.png"));
    EXPECT_TRUE(fs::exists(video));
    EXPECT_TRUE(fs::exists(folder / "notes.txt"));
    EXPECT_TRUE(fs::exists(folder));
}

// The preloader over registered theme lists, reporting to a recording delegate.
class Preloading : public RemoteCache, public PreloadDelegate {
protected:
    void SetUp() override {
        RemoteCache::SetUp();
        preloader.prepare(this);
    }
    void didFinishDownloadingMandatoryResources() override { events.push_back("finished"); }
    void didFinishDownloadingNoMandatoryResources() override { events.push_back("finished other"); }
    void didProgress(float percentage) override { events.push_back(std::to_string(static_cast<int>(percentage * 100))); }
    void didFail() override { events.push_back("failed"); }

    void theme(const char* name, std::int64_t order, bool mandatory, const std::string& images) {
        writeDocument(ResourceDirectories::themes, name,
                      R"({"Remote": {"ImageRemoteURL": "/img/", "Images": )" + images + "}}");
        ResourceManager::shared().registerAndAddTheme(name, order, mandatory);
    }
    void serve(const char* file) { server.on("GET", std::string("/res/img/") + file, Reply{200, pngOf(ui::Color::white()), "image/png"}); }

    ResourcePreoloader preloader;
    std::vector<std::string> events;
};

TEST_F(Preloading, CachedFilesAnswerAtOnceAndTheBatchFinishes) {
    ui::Screen::main().setProfile([] {
        auto profile = ui::DeviceProfile::standard();
        profile.scale = 1;
        return profile;
    }());
    theme("Acme", 0, true, R"({"a": "a.png", "b": "b.png", "c": "c.png"})");
    for (const char* file : {"a.png", "b.png", "c.png"}) {
        RemoteResourceManager::setCacheFor(server.url("/res/img/") + file, pngOf(ui::Color::white()));
    }
    preloader.downloadMandatoryResources();
    EXPECT_EQ(events, (std::vector<std::string>{"33", "66", "100", "finished"}));
    EXPECT_TRUE(preloader.mandatoryLoaded);
    EXPECT_TRUE(server.requests().empty());

    events.clear();
    preloader.downloadMandatoryResources();
    EXPECT_TRUE(events.empty()) << "done until the next load resets the flag";
}

TEST_F(Preloading, AMissingFileFailsTheBatchAndStaleFilesGo) {
    ui::Screen::main().setProfile([] {
        auto profile = ui::DeviceProfile::standard();
        profile.scale = 1;
        return profile;
    }());
    serve("a.png");
    theme("Acme", 0, true, R"({"a": "a.png", "gone": "gone.png"})");
    theme("Extra", 1, false, R"({"x": "x.png"})");
    RemoteResourceManager::setCacheFor(server.url("/res/img/x.png"), "other list");
    RemoteResourceManager::setCacheFor("https://old.io/stale.png", "stale");
    const auto video = *RemoteResourceManager::resourcesFolder() / "PanoramicVideos" / "p1" / "360.mp4";
    ASSERT_FALSE(foundation::writeFileAtomically(video, "video"));

    preloader.downloadMandatoryResources();
    ASSERT_TRUE(runUntil([&] { return !events.empty() && events.back() == "failed"; }, 10));
    EXPECT_FALSE(preloader.mandatoryLoaded);
    EXPECT_TRUE(RemoteResourceManager::getCachedData(server.url("/res/img/a.png")));
    EXPECT_FALSE(RemoteResourceManager::getCachedData("https://old.io/stale.png"));
    EXPECT_FALSE(RemoteResourceManager::getCachedData(server.url("/res/img/x.png"))) << "not named by the batch";
    EXPECT_TRUE(std::filesystem::exists(video)) << "panorama videos are not the preloader's";
}

TEST_F(Preloading, APreloaderGoneBeforeItsDownloadsAnswerHearsNothingOfThem) {
    serve("a.png");
    theme("Acme", 0, true, R"({"a": "a.png", "b": "b.png"})");
    auto replaced = std::make_unique<ResourcePreoloader>();
    replaced->prepare(this);
    replaced->downloadMandatoryResources();  // the answers wait on the main queue
    replaced.reset();
    EXPECT_TRUE(foundation::finishBackgroundWork(test::wallTime(30)));  // delivers them
    EXPECT_TRUE(events.empty());
}

TEST_F(RemoteCache, ABoundPictureThatArrivesLateTakesTheErrorImagesPlace) {
    ui::Screen::main().setProfile([] {
        auto profile = ui::DeviceProfile::standard();
        profile.scale = 1;
        return profile;
    }());
    // The store logo of a first launch whose picture downloads are slow to answer.
    auto released = std::make_shared<std::atomic<bool>>(false);
    const auto brand = ui::Color::rgb255(12, 110, 80);
    server.on("GET", "/res/img/logo.png", [released, brand](const test::RecordedRequest&) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(test::wallTime(10));
        while (!*released && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return Reply{200, pngOf(brand), "image/png"};
    });
    writeDocument(ResourceDirectories::themes, "Acme",
                  R"({"Splash": {"Logo": "logo", "Other": "logo"}, "Remote": {"ImageRemoteURL": "/img/", "Images": {"logo": "logo.png"}}})");
    ResourceManager::shared().registerAndAddTheme("Acme", 0, true);
    ThemeManager::switchTheme(*RegisteredThemes::theme("Acme"), true);

    auto logo = ui::View::make<ui::ImageView>(ui::Rect{0, 0, 100, 100});
    auto rebound = ui::View::make<ui::ImageView>(ui::Rect{0, 0, 100, 100});
    ThemeBindings::set_image(*logo, std::string("Splash.Logo"));
    ThemeBindings::set_image(*rebound, std::string("Splash.Other"));
    ASSERT_TRUE(logo->image());
    EXPECT_EQ(logo->image()->pixel(0, 0), ui::Color::rgb255(0, 255, 0)) << "the error image while nothing arrived";
    ASSERT_TRUE(server.waitForCount("/res/img/logo.png", 1));
    ThemeBindings::set_image(*rebound, std::string("Elsewhere.Missing"));
    drain();

    *released = true;
    ASSERT_TRUE(runUntil([&] { return logo->image() && logo->image()->pixel(0, 0) == brand; }, 10));
    drain();
    ASSERT_TRUE(rebound->image());
    EXPECT_EQ(rebound->image()->pixel(0, 0), ui::Color::rgb255(0, 255, 0)) << "a view bound to another key since keeps it";
}

TEST_F(Preloading, ListsWithoutRemoteSectionsFinishAtOnce) {
    writeDocument(ResourceDirectories::themes, "Plain", R"({"A": "#fff"})");
    ResourceManager::shared().registerAndAddTheme("Plain", 0, true);
    RemoteResourceManager::setCacheFor("https://old.io/kept.png", "kept");
    preloader.downloadMandatoryResources();
    EXPECT_EQ(events, (std::vector<std::string>{"100", "finished"}));
    EXPECT_TRUE(RemoteResourceManager::getCachedData("https://old.io/kept.png")) << "nothing removed without a batch";
}

TEST(PreloadTimes, ShortestDecimal) {
    EXPECT_EQ(shortestDecimal(2.0), "2.0");
    EXPECT_EQ(shortestDecimal(0.75), "0.75");
    EXPECT_EQ(shortestDecimal(0.1), "0.1");
}

}  // namespace
}  // namespace kartova
