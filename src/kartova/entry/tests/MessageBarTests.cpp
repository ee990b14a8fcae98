#include "kartova/basket/MessageBar.hpp"

#include "kartova/elements/tests/BaseScreenTestSupport.hpp"

#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/backend/AppConfigAPILayerProtocol.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/customization/DefaultCustomizationLayer.hpp"
#include "kartova/entry/Kartova.hpp"
#include "kartova/entry/StartUpWiring.hpp"
#include "reactive/SignalProducer.hpp"
#include "ui/app/Application.hpp"
#include "ui/text/Label.hpp"

#include <cmath>

namespace kartova {
namespace {

// The configuration load answers as scripted: failing until told otherwise.
class ScriptedConfig : public AppConfigAPILayerProtocol {
public:
    rx::SignalProducer<bool, KovaError> loadAllAppConfig(std::int64_t /*appId*/) override {
        ++loads;
        if (fail) return rx::SignalProducer<bool, KovaError>::error(KovaError::badServerResponse());
        return rx::SignalProducer<bool, KovaError>::value(true);
    }
    rx::SignalProducer<Json, KovaError> loadAppConfig(std::vector<std::string>, std::int64_t) override {
        return rx::SignalProducer<Json, KovaError>::empty();
    }
    int loads = 0;
    bool fail = true;
};

class MessageBarTest : public test::BaseScreenTest {
protected:
    void SetUp() override {
        BaseScreenTest::SetUp();
        auto layer = std::make_shared<DefaultCustomizationLayer>();
        layer->apiCustomizationLayer()->setAppConfigAPILayer(config);
        CustomizationLayer::set(layer);
        installStartUpHooks();
        screen = show(std::make_shared<ui::ViewController>());
    }
    MessageBar& bar() { return MessageBar::bar(); }
    bool barShows() { return bar().containerView().superview() && bar().containerView().alpha() > 0.99; }

    std::shared_ptr<ScriptedConfig> config = std::make_shared<ScriptedConfig>();
    std::shared_ptr<ui::ViewController> screen;
};

TEST_F(MessageBarTest, FailedFirstLoadShowsTheBarAndItsTapRetriesUntilTheLoadSucceeds) {
    Kartova::main().loadPlatfromForFirstLaunch();
    settle();
    ASSERT_TRUE(barShows());
    EXPECT_EQ(bar().containerView().superview(), &screen->view());
    EXPECT_EQ(bar().messageLabel().text(), "Occurred an error");
    EXPECT_EQ(bar().containerView().backgroundColor(), ui::Color::rgb255(0xbc, 0x3b, 0x3f));
    png("message-bar-splash-error");

    // A tap retries; the retry hides the bar first and the failure shows it again, once.
    touch().tap(bar().clickableView());
    settle();
    EXPECT_EQ(config->loads, 2);
    ASSERT_TRUE(barShows());
    int bars = 0;
    for (const auto& sub : screen->view().subviews()) bars += sub.get() == &bar().containerView();
    EXPECT_EQ(bars, 1);
    EXPECT_EQ(bar().messageLabel().text(), "Occurred an error") << "no stacked text";

    // The load succeeds: the bar fades away and further taps do nothing.
    config->fail = false;
    touch().tap(bar().clickableView());
    settle();
    EXPECT_EQ(config->loads, 3);
    EXPECT_FALSE(barShows());
    touch().tap(bar().clickableView());
    settle();
    EXPECT_EQ(config->loads, 3);
}

TEST_F(MessageBarTest, BarSpansTheTopWithItsLabelInsetBelowTheStatusBar) {
    useDevice(ui::DeviceProfile::tall());
    ui::Application::shared().setStatusBarHeight(44);
    show(std::make_shared<ui::ViewController>());
    int taps = 0;
    MessageBar::showSplashScreenErrorMessage([&] { ++taps; });
    settle();
    const auto& frame = bar().containerView().frame();
    EXPECT_EQ(frame.size.width, 375);
    EXPECT_NEAR(frame.size.height, 0.053 * 812 + 44, 1e-9);
    EXPECT_EQ(bar().messageLabel().frame().origin, (ui::Point{30, 44}));
    EXPECT_EQ(bar().messageLabel().frame().size.width, 315);
    EXPECT_EQ(bar().clickableView().frame(), bar().messageLabel().frame());
    touch().tap(bar().clickableView());
    EXPECT_EQ(taps, 1) << "the bar stays up after a tap";
    EXPECT_TRUE(barShows());
}

TEST_F(MessageBarTest, HideDoesNothingBeforeAShowAndStopsTapsAtOnce) {
    MessageBar::hide();
    settle();
    EXPECT_FALSE(bar().containerView().superview());

    int taps = 0;
    MessageBar::showSplashScreenErrorMessage([&] { ++taps; });
    settle();
    MessageBar::hide();
    advance(0.1);
    bar().messageBarTapped();
    EXPECT_EQ(taps, 0) << "during the fade-out";
    settle();
    bar().messageBarTapped();
    EXPECT_EQ(taps, 0) << "once transparent";
    EXPECT_TRUE(bar().clickableView().isUserInteractionEnabled()) << "ready for the next show";

    // Shown again with a new handler: only that one runs.
    int second = 0;
    MessageBar::showSplashScreenErrorMessage([&] { ++second; });
    settle();
    bar().messageBarTapped();
    EXPECT_EQ(second, 1);
    EXPECT_EQ(taps, 0);
}

}  // namespace
}  // namespace kartova
