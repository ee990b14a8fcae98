#include "RenderTest.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "net/Session.hpp"
#include "render/ScreenShots.hpp"
#include "support/LoopbackServer.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/views/View.hpp"
#include "ui/app/Window.hpp"

#include <chrono>
#include <string>
#include <thread>

namespace kartova::render::test {
namespace {

/// A screen painted in one colour, which its fixture picks.
class SwatchScreen : public ui::ViewController {
public:
    void viewDidLoad() override {
        view().setBackgroundColor(colour);
        auto band = ui::View::make<ui::View>(ui::Rect{0, 0, 50, 50});
        band->setBackgroundColor(ui::Color::rgba(0, 0, 0));
        view().addSubview(band);
    }
    ui::Color colour = ui::Color::rgba(1, 0, 0);
};

using ScreenShotTest = RenderTest;

TEST_F(ScreenShotTest, DrawsARegisteredScreenWithItsFixtureOnTheDevice) {
    auto& registry = ui::ScreenRegistry::shared();
    registry.registerScreen("Shop", "Swatch", ui::ScreenRegistry::factoryOf<SwatchScreen>());
    registry.registerFixture("Shop", "Swatch", [](ui::ViewController& screen) {
        static_cast<SwatchScreen&>(screen).colour = ui::Color::rgba(0, 0, 1);
    });

    ScreenShotOptions options;
    options.device = ui::DeviceProfile::compact();
    auto image = renderRegisteredScreen(registry, "Swatch", options);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 640);
    EXPECT_EQ(image->pixelHeight(), 1136);
    EXPECT_TRUE(pixelIs(*image, 600, 1100, ui::Color::rgba(0, 0, 1)));
    EXPECT_TRUE(pixelIs(*image, 20, 80, ui::Color::rgba(0, 0, 0)));

    // In a navigation controller the bar covers the top of the screen.
    options.inNavigation = true;
    auto navigated = renderRegisteredScreen(registry, "Shop/Swatch", options);
    ASSERT_TRUE(navigated);
    EXPECT_FALSE(pixelIs(*navigated, 20, 80, ui::Color::rgba(0, 0, 0)));
    EXPECT_TRUE(pixelIs(*navigated, 600, 1100, ui::Color::rgba(0, 0, 1)));

    std::string error;
    EXPECT_EQ(renderRegisteredScreen(registry, "Shop/Nothing", options, &error), nullptr);
    EXPECT_NE(error.find("Shop/Nothing"), std::string::npos) << error;
}

TEST_F(ScreenShotTest, APopupIsDrawnOverItsBackdropPage) {
    auto& registry = ui::ScreenRegistry::shared();
    registry.registerScreen("Shop", "Page", ui::ScreenRegistry::factoryOf<SwatchScreen>());
    registry.registerScreen("Shop", "Popup", ui::ScreenRegistry::factoryOf<SwatchScreen>());
    // The popup dims the whole screen and shows a white sheet at the bottom.
    registry.registerFixture("Shop", "Popup", [](ui::ViewController& screen) {
        static_cast<SwatchScreen&>(screen).colour = ui::Color::black().withAlpha(0.5);
    });
    registerBackdrop("Shop/Popup", "Shop/Page");

    ScreenShotOptions options;
    options.device = ui::DeviceProfile::compact();
    auto drawn = drawRegisteredScreen(registry, "Popup", options);
    ASSERT_TRUE(drawn);
    // The red page shows through the dimmed backdrop; the popup is the screen drawn.
    EXPECT_TRUE(pixelIs(*drawn->image, 600, 1100, ui::Color::rgba(0.5, 0, 0)));
    EXPECT_NE(drawn->screen->presentingViewController(), nullptr);
    drawn->window->setHidden(true);

    // Without its backdrop it dims nothing.
    registerBackdrop("Shop/Popup", "");
    auto alone = renderRegisteredScreen(registry, "Popup", options);
    ASSERT_TRUE(alone);
    EXPECT_FALSE(pixelIs(*alone, 600, 1100, ui::Color::rgba(0.5, 0, 0)));

    std::string error;
    registerBackdrop("Shop/Popup", "Shop/Nowhere");
    EXPECT_EQ(renderRegisteredScreen(registry, "Popup", options, &error), nullptr);
    EXPECT_NE(error.find("Shop/Nowhere"), std::string::npos) << error;
    registerBackdrop("Shop/Popup", "");
}

/// A screen that paints itself in the colour a server names, once the answer is there.
class FetchedSwatchScreen : public ui::ViewController {
public:
    void viewDidLoad() override {
        view().setBackgroundColor(ui::Color::rgba(1, 0, 0));
        session->dataTask(net::Request(net::HttpMethod::get, url), [this](const net::Response& response) {
            if (response.body == "blue") view().setBackgroundColor(ui::Color::rgba(0, 0, 1));
        });
    }
    net::Session* session = nullptr;
    std::string url;
};

TEST_F(ScreenShotTest, WaitsForWhatATransferInFlightBrings) {
    // The page is idle long before the server answers (a picture from the loopback backend).
    kartova::test::LoopbackServer server;
    auto late = kartova::test::Reply::text("blue");
    late.delay = 0.3;
    server.on("GET", "/colour", late);
    net::Session session;
    auto& registry = ui::ScreenRegistry::shared();
    registry.registerScreen("Shop", "FetchedSwatch", ui::ScreenRegistry::factoryOf<FetchedSwatchScreen>());
    registry.registerFixture("Shop", "FetchedSwatch", [&](ui::ViewController& screen) {
        auto& swatch = static_cast<FetchedSwatchScreen&>(screen);
        swatch.session = &session;
        swatch.url = server.url("/colour");
    });

    ScreenShotOptions options;
    options.device = ui::DeviceProfile::compact();
    auto drawn = drawRegisteredScreen(registry, "FetchedSwatch", options);
    ASSERT_TRUE(drawn);
    EXPECT_EQ(server.count("/colour"), 1u);
    EXPECT_TRUE(pixelIs(*drawn->image, 600, 1100, ui::Color::rgba(0, 0, 1)));
    drawn->window->setHidden(true);
}

/// A screen that reads its colour on a queue of its own, slowly (a catalogue read under load),
/// and shows it when the read hands it back.
class SlowlyReadSwatchScreen : public SwatchScreen {
public:
    void viewDidLoad() override {
        SwatchScreen::viewDidLoad();
        std::weak_ptr<ui::ViewController> weak = std::static_pointer_cast<ui::ViewController>(shared_from_this());
        auto own = dispatch::DispatchQueue::create("read");
        own->async([weak, own] {
            // The read's own pace, not a wait of the test's: the drawing must wait for it.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            dispatch::DispatchQueue::main().async([weak] {
                if (const auto screen = weak.lock()) screen->view().setBackgroundColor(ui::Color::rgba(0, 0, 1));
            });
        });
    }
};

TEST_F(ScreenShotTest, WaitsForWhatTheScreensOwnQueueHandsBack) {
    auto& registry = ui::ScreenRegistry::shared();
    registry.registerScreen("Shop", "SlowSwatch", ui::ScreenRegistry::factoryOf<SlowlyReadSwatchScreen>());
    ScreenShotOptions options;
    options.device = ui::DeviceProfile::compact();
    auto drawn = drawRegisteredScreen(registry, "SlowSwatch", options);
    ASSERT_TRUE(drawn);
    EXPECT_TRUE(pixelIs(*drawn->image, 600, 1100, ui::Color::rgba(0, 0, 1)));
    drawn->window->setHidden(true);
}

}  // namespace
}  // namespace kartova::render::test
