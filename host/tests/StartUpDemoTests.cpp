// The demo's start-up, headless: the SDK launched through its application delegate against the
// loopback demo backend serving a generated catalogue.
#include "support/SourceDir.hpp"
#include "StartUpWatcher.hpp"

#include <nlohmann/json.hpp>  // before the headers that hold JSON values

#include "CatalogGenerator.hpp"
#include "demobackend/DemoBackend.hpp"
#include "dispatch/MainQueue.hpp"
#include "foundation/FileLocations.hpp"
#include "kartova/catalog/DefaultDataBaseManager.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/SlotInterfaces.hpp"
#include "kartova/entry/AppDelegate.hpp"
#include "kartova/entry/KartovaSDK.hpp"
#include "kartova/storage/ContentManager.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "security/Keychain.hpp"
#include "objectdb/Database.hpp"
#include "render/PangoTextMeasurer.hpp"
#include "support/KartovaTest.hpp"
#include "net/Session.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controllers/ViewController.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace kartova::host {
namespace {

namespace gen = catalog_generator;

class StartUpDemoTest : public test::KartovaTest {
protected:
    void SetUp() override {
        KartovaTest::SetUp();
        render::PangoTextMeasurer::install();
        // The settings lists the host program ships next to itself.
        foundation::FileLocations::setBundleResources(kartova::test::sourceDir() / "host" / "Resources");
        catalogueFolder = makeTempDir("catalogue");
        screensFolder = root() / "screens";
        gen::CatalogSpec spec;
        spec.products = 120;
        spec.richContents = true;
        gen::writeCatalogueFolder(catalogueFolder, spec, 3);
        backend = std::make_unique<demo::DemoBackend>(demo::BackendOptions{
            .dataFolder = kartova::test::sourceDir() / "tools" / "demo-backend" / "fixtures",
            .catalogueFolder = catalogueFolder});
        ASSERT_TRUE(backend->start());
        ::setenv("KARTOVA_BACKEND_HOST", backend->baseURL().c_str(), 1);
    }

    void TearDown() override {
        delegate.reset();
        KartovaTest::TearDown();
        backend.reset();
    }

    /// Launches as the host program does and runs start-up to its end, moving the clock along.
    StartUpWatcher::Outcome runStartUp(StartUpWatcher& watcher) {
        delegate = std::make_shared<AppDelegate>();
        delegate->window = std::make_shared<ui::Window>();
        delegate->didFinishLaunching(Json());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        while (watcher.outcome() == StartUpWatcher::Outcome::running && std::chrono::steady_clock::now() < deadline) {
            if (drain() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            advance(0.05);
        }
        return watcher.outcome();
    }

    std::filesystem::path catalogueFolder;
    std::filesystem::path screensFolder;
    std::unique_ptr<demo::DemoBackend> backend;
    std::shared_ptr<AppDelegate> delegate;
    std::ostringstream out;
};

// Stands for the retailer's splash, which hands over to the launch manager once it appeared.
class SplashStandIn : public ui::ViewController {
public:
    void viewDidAppear(bool animated) override {
        ViewController::viewDidAppear(animated);
        dispatch::DispatchQueue::main().asyncAfter(
            1.0, [] { CustomizationLayer::current()->launchManager()->launchIfLoggedIn(); });
    }
};

class NamedScreen : public ui::ViewController {};

TEST_F(StartUpDemoTest, FirstLaunchDownloadsTheCatalogueAndWaitsAtTheSplashWithoutOne) {
    StartUpWatcher watcher([] { return KartovaSDK::shared().window(); }, out, screensFolder);
    ASSERT_EQ(runStartUp(watcher), StartUpWatcher::Outcome::ready) << out.str();

    // No splash screen is registered here, so nothing moves start-up past it.
    EXPECT_EQ(watcher.states().back(), "splashScreen") << out.str();
    EXPECT_EQ(backend->requests("/catalog/db/v3/3.zip").size(), 1u);
    const auto database = CustomizationLayer::current()->dataBaseManager();
    ASSERT_NE(database, nullptr);
    EXPECT_EQ(database->dbState, DefaultDataBaseManager::DataBaseState::prepared);
    // The bar reached its end.
    EXPECT_NE(out.str().find(StartUpWatcher::progressBar(1.0)), std::string::npos) << out.str();
    ASSERT_EQ(watcher.screens().size(), 1u) << out.str();  // the window's first, empty root
}

// The downloaded catalogue's rich contents name their pages and pictures by path on the backend;
// read back, each address leads to what this backend serves at its random port.
TEST_F(StartUpDemoTest, TheDownloadedCataloguesContentsLeadToTheBackendsPagesAndPictures) {
    StartUpWatcher watcher([] { return KartovaSDK::shared().window(); }, out, screensFolder);
    ASSERT_EQ(runStartUp(watcher), StartUpWatcher::Outcome::ready) << out.str();
    const auto contents = Manager::DBGetAllRichContents();
    ASSERT_TRUE(contents);
    ASSERT_EQ(contents->count(), 5u);
    const auto fetch = [&](const std::string& address, const std::string& type) {
        ASSERT_TRUE(address.starts_with(backend->baseURL() + "/")) << address;
        std::optional<net::Response> answer;
        net::Session::shared().dataTask(net::Request(net::HttpMethod::get, address),
                                        [&answer](const net::Response& response) { answer = response; });
        ASSERT_TRUE(runUntil([&answer] { return answer.has_value(); }, 30)) << address;
        EXPECT_EQ(answer->statusCode, 200) << address;
        EXPECT_TRUE(answer->headers.value("Content-Type").starts_with(type)) << address;
    };
    int articles = 0;
    int videos = 0;
    for (const auto& content : *contents) {
        SCOPED_TRACE(content.contentTitle());
        EXPECT_FALSE(content.getProducts().empty()) << "each shows products the store has";
        fetch(content.contentImageUrl(), "image/png");
        if (content.contentType() == "article") {
            ++articles;
            fetch(content.contentBodyUrl(), "text/html");
        } else {
            ++videos;
            EXPECT_EQ(content.contentType(), "video");
            EXPECT_TRUE(content.contentBodyUrl().empty());
            const auto video = content.contentVideos().first();
            ASSERT_TRUE(video);
            ASSERT_GT(video->videoProducts().size(), 0u);
            EXPECT_TRUE(content.getProductAt(video->videoProducts()[0].productTime())) << "its marks name its products";
        }
    }
    EXPECT_EQ(articles, 3);
    EXPECT_EQ(videos, 2);
}

TEST_F(StartUpDemoTest, AFirstLaunchThatCannotDownloadTheCatalogueOpensTheShippedOne) {
    // The resources as the host build ships them: the settings lists and a small catalogue.
    const auto bundle = makeTempDir("bundle");
    std::filesystem::copy(kartova::test::sourceDir() / "host" / "Resources", bundle,
                          std::filesystem::copy_options::recursive);
    gen::CatalogSpec small;
    small.products = 40;
    std::ofstream(bundle / "he_261.realm.zip", std::ios::binary)
        << gen::snapshotZip(gen::generate(small, 261), makeTempDir("scratch"));
    foundation::FileLocations::setBundleResources(bundle);
    std::filesystem::remove(catalogueFolder / "3.zip");  // the snapshot cannot be had

    StartUpWatcher watcher([] { return KartovaSDK::shared().window(); }, out, screensFolder);
    ASSERT_EQ(runStartUp(watcher), StartUpWatcher::Outcome::ready) << out.str();
    EXPECT_EQ(backend->requests("/catalog/db/v3/3.zip").size(), 4u);  // the first try and three repeats
    const auto database = CustomizationLayer::current()->dataBaseManager();
    ASSERT_NE(database, nullptr);
    EXPECT_EQ(database->dbState, DefaultDataBaseManager::DataBaseState::prepared);
    auto catalogue = db::Database::open();
    ASSERT_NE(catalogue, nullptr);
    EXPECT_EQ(catalogue->objects("Product").count(), 40u);
}

TEST_F(StartUpDemoTest, SignedInLaunchReachesTheHomePageAndDrawsEachScreen) {
    auto& screens = ui::ScreenRegistry::shared();
    screens.registerScreen("KartovaMain", "SplashScreen", [] { return std::make_shared<SplashStandIn>(); });
    screens.registerScreen("KartovaMain", "MainNavigation",
                           [] { return std::make_shared<ui::NavigationController>(std::make_shared<NamedScreen>()); });
    screens.registerScreen("KartovaMain", "HomePageController", [] { return std::make_shared<NamedScreen>(); });
    const auto user = backend->state().createUser("shopper@example.com", "secret-1");
    ASSERT_TRUE(user);
    // A later launch: a first one starts by emptying the keychain.
    Manager::getKeychain().set(backend->state().issueToken(*user), "userToken");
    Manager::defaultsSave(Json(true), "LaunchedBefore", DataStorageIdentificators::staticData);

    StartUpWatcher watcher([] { return KartovaSDK::shared().window(); }, out, screensFolder);
    ASSERT_EQ(runStartUp(watcher), StartUpWatcher::Outcome::ready) << out.str();

    EXPECT_EQ(watcher.states().back(), "inapp") << out.str();
    ASSERT_EQ(watcher.screens().size(), 3u) << out.str();  // the first root, the splash, the main navigation
    for (const auto& file : watcher.screens()) {
        EXPECT_GT(std::filesystem::file_size(file), 0u) << file;
    }
    EXPECT_EQ(watcher.screens()[1].filename(), "02-splashScreen.png");
    EXPECT_EQ(watcher.screens()[2].filename(), "03-inapp.png");
}

TEST(StartUpWatcherTest, ProgressBarFillsInProportionAndStaysInRange) {
    struct Case {
        double fraction;
        std::string expected;
    };
    const Case cases[] = {
        {0.0, "catalogue [..........]   0%"},
        {0.42, "catalogue [####......]  42%"},
        {1.0, "catalogue [##########] 100%"},
        {1.7, "catalogue [##########] 100%"},
        {-0.3, "catalogue [..........]   0%"},
        {std::nan(""), "catalogue [..........]   0%"},
    };
    for (const auto& c : cases) EXPECT_EQ(StartUpWatcher::progressBar(c.fraction, 10), c.expected) << c.fraction;
}

}  // namespace
}  // namespace kartova::host
