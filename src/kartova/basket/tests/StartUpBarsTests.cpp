#include "kartova/elements/base/MaintenanceMessageView.hpp"
#include "kartova/basket/MessageBar.hpp"

#include "kartova/config/Platform.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/customization/DefaultCustomizationLayer.hpp"
#include "kartova/slots/SlotInterfaces.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/ApplicationObservers.hpp"
#include "ui/app/Application.hpp"
#include "ui/images/Image.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

namespace kartova {
namespace {

// A splash layer with an image in front of its error text.
class PicturedSplash : public SplashCustomizationLayer {
public:
    std::shared_ptr<const ui::Image> imageForErrorMessage() const override {
        return ui::Image::filled({20, 20}, ui::Color::white());
    }
};

class PicturedSplashLayer : public DefaultCustomizationLayer {
public:
    PicturedSplashLayer() { splashCustomizationLayer_ = std::make_shared<PicturedSplash>(); }
};

class StartUpBars : public test::BrenmoorScreenTest {
protected:
    void TearDown() override {
        setStatusBarInCall(false);
        test::BrenmoorScreenTest::TearDown();
    }
    static void simulateRightToLeft() {
        Manager::defaultsSave(Json(true), "kartovaSimulateRTL", DataStorageIdentificators::data);
        Manager::defaultsSave(Json(true), "kartovaRTLNB", DataStorageIdentificators::data);
    }
    static void storePlatform(std::string_view key, const Json& value) {
        Manager::defaultsSave(value, key, DataStorageIdentificators::platform);
    }
};

// Both strips scroll their one line continuously, the other way round in a right-to-left
// language, each with its own edges. The bar is made on first use in each test, so in the
// language of the moment.
void expectScrollingStrips(MarqueeLabel::Type type) {
    auto& bar = MessageBar::bar().messageLabel();
    EXPECT_EQ(bar.type(), type);
    EXPECT_EQ(bar.animationCurve(), ui::AnimationCurve::linear);
    EXPECT_EQ(bar.fadeLength(), 30);
    EXPECT_EQ(bar.trailingBuffer(), 50);
    EXPECT_EQ(bar.leadingBuffer(), 5);

    MaintenanceMessageView view({0, 0, 375, 24});
    auto& strip = view.messageLabel();
    EXPECT_EQ(strip.type(), type);
    EXPECT_EQ(strip.animationCurve(), ui::AnimationCurve::linear);
    EXPECT_EQ(strip.fadeLength(), 16);
    EXPECT_EQ(strip.animationDelay(), 0) << "a maintenance message scrolls without waiting";
}

TEST_F(StartUpBars, BothStripsScrollLeftToRight) { expectScrollingStrips(MarqueeLabel::Type::continuous); }

TEST_F(StartUpBars, BothStripsScrollTheOtherWayRightToLeft) {
    simulateRightToLeft();
    expectScrollingStrips(MarqueeLabel::Type::continuousReverse);
}

// The status bar's part of the bar is 20 points while a call's bar shows, whatever its height.
TEST_F(StartUpBars, AnInCallStatusBarCountsAsTwentyPoints) {
    useDevice(ui::DeviceProfile::tall());
    ui::Application::shared().setStatusBarHeight(44);
    show(std::make_shared<ui::ViewController>());
    setStatusBarInCall(true);
    MessageBar::showSplashScreenErrorMessage(nullptr);
    settle();
    EXPECT_NEAR(MessageBar::bar().containerView().frame().size.height, 0.053 * 812 + 20, 1e-9);
    EXPECT_EQ(MessageBar::bar().messageLabel().frame().origin, (ui::Point{30, 20}));
}

// Two failures in a row show the bar once, with the image in front of one copy of the text.
TEST_F(StartUpBars, RepeatedFailuresShowOneImageAndOneCopyOfTheText) {
    CustomizationLayer::set(std::make_shared<PicturedSplashLayer>());
    auto screen = show(std::make_shared<ui::ViewController>());
    MessageBar::showSplashScreenErrorMessage([] {});
    MessageBar::showSplashScreenErrorMessage([] {});
    settle();
    const std::string text = MessageBar::bar().messageLabel().attributedText().string();
    const std::string object = "\xEF\xBF\xBC";  // the image's place in the text
    EXPECT_EQ(text, object + "Occurred an error");
    const auto& subviews = screen->view().subviews();
    EXPECT_EQ(std::count_if(subviews.begin(), subviews.end(),
                            [](const auto& sub) { return sub.get() == &MessageBar::bar().containerView(); }),
              1);
    png("message-bar-with-image");
}

// The maintenance strip shows the overload message while overload is on, else the maintenance
// one, else nothing; its text sits 30 points in from each side.
TEST_F(StartUpBars, TheMaintenanceStripPrefersTheOverloadMessage) {
    struct Case {
        const char* name;
        std::optional<bool> overload;
        bool withMessages;
        std::string text;
    };
    // In this order, as a store fills: each case adds to what the one before stored.
    for (const auto& c : {Case{"nothing stored", std::nullopt, false, ""},
                          Case{"no overload flag", std::nullopt, true, "Back soon"},
                          Case{"overload off", false, true, "Back soon"},
                          Case{"overload on", true, true, "Too many shoppers"}}) {
        SCOPED_TRACE(c.name);
        if (c.overload) storePlatform(Platform::Data::Overload::enabled, *c.overload);
        if (c.withMessages) {
            storePlatform(Platform::Data::Overload::message, "Too many shoppers");
            storePlatform(Platform::Data::Maintenance::message, "Back soon");
        }
        MaintenanceMessageView view({0, 0, 375, 24});
        EXPECT_EQ(view.messageLabel().text(), c.text);
        EXPECT_EQ(view.messageLabel().frame(), (ui::Rect{30, 0, 315, 24}));
    }
}

}  // namespace
}  // namespace kartova
