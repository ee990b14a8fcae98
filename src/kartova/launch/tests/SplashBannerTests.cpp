// The one-time splash banner as the launch flow shows it: when the launch manager shows it at
// all, its slide-in, five seconds and slide-out on the manual clock, and that the launch flow
// goes on exactly once however the banner is closed.
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/customization/DefaultLaunchManager.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/launch/LaunchScreens.hpp"
#include "kartova/launch/MandatoryUpdateViewController.hpp"
#include "kartova/launch/SplashBannerViewController.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "ui/app/Window.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/core/DeviceProfile.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace kartova {
namespace {

class SplashBannerTest : public test::BrenmoorScreenTest {
protected:
    void SetUp() override {
        BrenmoorScreenTest::SetUp();
        ExtractedLogic::setPlatformID(PlatformId::brenmoor);
        registerLaunchScreens(ui::ScreenRegistry::shared());
        launch = std::make_shared<DefaultLaunchManager>(nullptr, nullptr);
    }
    /// Asks the launch manager for the banner over a plain screen; the flow counts its goes.
    void checkBanner() {
        launch->checkShowSplashBanner([this] { ++continued; });
    }
    SplashBannerViewController* banner() {
        for (const auto& sub : window().subviews()) {
            // A controller's root view answers its controller as next responder.
            if (auto* shown = dynamic_cast<SplashBannerViewController*>(sub->nextResponder())) return shown;
        }
        return nullptr;
    }
    static bool shownBefore() {
        return Manager::defaultsGetBool(SplashBannerViewController::kShowedBeforeKey, DataStorageIdentificators::staticData,
                                        false);
    }

    std::shared_ptr<DefaultLaunchManager> launch;
    int continued = 0;
};

struct SplashGuardCase {
    const char* name;
    PlatformId platform;
    bool shownBefore;
    bool updateOnTop;
    bool expectBanner;
};

class SplashBannerGuardTest : public SplashBannerTest, public ::testing::WithParamInterface<SplashGuardCase> {};

TEST_P(SplashBannerGuardTest, ShowsOnlyWhenDue) {
    const auto& c = GetParam();
    ExtractedLogic::setPlatformID(c.platform);
    if (c.shownBefore) {
        Manager::defaultsSave(Json(true), SplashBannerViewController::kShowedBeforeKey, DataStorageIdentificators::staticData);
    }
    if (c.updateOnTop) {
        show(std::make_shared<MandatoryUpdateViewController>());
    } else {
        show(std::make_shared<ui::ViewController>());
    }
    checkBanner();
    EXPECT_EQ(banner() != nullptr, c.expectBanner);
    EXPECT_EQ(continued, c.expectBanner ? 0 : 1) << "the flow goes on at once when no banner shows";
}

INSTANTIATE_TEST_SUITE_P(
    Launch, SplashBannerGuardTest,
    ::testing::Values(SplashGuardCase{"FirstLaunch", PlatformId::brenmoor, false, false, true},
                      SplashGuardCase{"AlreadyShown", PlatformId::brenmoor, true, false, false},
                      SplashGuardCase{"RetailerWithoutBanner", PlatformId::halvessa, false, false, false},
                      SplashGuardCase{"UpdateScreenOnTop", PlatformId::brenmoor, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SplashBannerTest, SlidesInStaysFiveSecondsSlidesOutThenTheFlowGoesOn) {
    show(std::make_shared<ui::ViewController>());
    checkBanner();
    auto* shown = banner();
    ASSERT_NE(shown, nullptr);
    const ui::Float height = shown->view().frame().height();
    EXPECT_EQ(height, device().screenSize.height);
    EXPECT_EQ(shown->promotionImageView->frame().size, device().screenSize);
    ASSERT_NE(shown->promotionImageView->image(), nullptr) << "the theme's promotion picture";

    advance(0.2);
    EXPECT_FALSE(shownBefore()) << "not before the shopper has seen it come in";
    advance(0.1);
    EXPECT_TRUE(shown->view().transform().isIdentity());
    EXPECT_EQ(shown->promotionImageView->alpha(), 1);
    EXPECT_TRUE(shownBefore());

    advance(4.9);
    EXPECT_TRUE(shown->view().transform().isIdentity()) << "still up just before five seconds";
    advance(0.1 + 0.3);
    EXPECT_EQ(banner(), nullptr) << "slid out and removed";
    drain();
    EXPECT_EQ(continued, 1);
    settle(10);
    EXPECT_EQ(continued, 1);

    // Never again once seen.
    checkBanner();
    EXPECT_EQ(banner(), nullptr);
    EXPECT_EQ(continued, 2);
}

struct SplashCloseCase {
    const char* name;
    std::vector<double> tapsAt;  // seconds after the banner was asked for
    double removedBy;
};

class SplashBannerCloseTest : public SplashBannerTest, public ::testing::WithParamInterface<SplashCloseCase> {};

// However the closes pile up (a tap, a second tap during the slide-out, the automatic close
// coming due during a tap's slide-out, a tap on the close mark; a tap while the banner still
// slides in reaches nothing), the flow goes on once.
TEST_P(SplashBannerCloseTest, TheFlowGoesOnExactlyOnce) {
    const auto& c = GetParam();
    show(std::make_shared<ui::ViewController>());
    checkBanner();
    ASSERT_NE(banner(), nullptr);
    double now = 0;
    for (const double at : c.tapsAt) {
        advance(at - now);
        now = at;
        if (auto* shown = banner()) touch().tap(*shown->closeImageView);
    }
    advance(c.removedBy - now);
    drain();
    EXPECT_EQ(banner(), nullptr);
    EXPECT_EQ(continued, 1);
    settle(12);
    EXPECT_EQ(continued, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Closes, SplashBannerCloseTest,
    ::testing::Values(SplashCloseCase{"TapDuringTheFiveSeconds", {2.0}, 2.45},
                      SplashCloseCase{"SecondTapDuringTheSlideOut", {2.0, 2.1}, 2.45},
                      SplashCloseCase{"AutomaticCloseDuringATapsSlideOut", {5.2}, 5.6},
                      SplashCloseCase{"TapWhileSlidingInWaitsForTheAutomaticClose", {0.1}, 5.65}),
    [](const auto& info) { return std::string(info.param.name); });

// The pending automatic close does not keep the banner: one dropped before the delay is freed
// (and the delay then finds nothing to close), and the launch manager lets go of its banner once
// the flow goes on, whether a tap or the delay closed it.
TEST_F(SplashBannerTest, ABannerDroppedBeforeTheDelayIsFreed) {
    int closed = 0;
    std::weak_ptr<SplashBannerViewController> weak;
    {
        auto controller = std::make_shared<SplashBannerViewController>();
        controller->loadViewIfNeeded();
        window().addSubview(controller->viewPtr());
        controller->showBanner([&closed] { ++closed; });
        weak = controller;
        advance(SplashBannerViewController::kSlideSeconds + 0.1);
        ASSERT_TRUE(controller->view().transform().isIdentity()) << "slid in, the automatic close pending";
        controller->view().removeFromSuperview();
    }
    EXPECT_TRUE(weak.expired()) << "the pending close must not hold the banner";
    settle(SplashBannerViewController::kShowSeconds + 1);
    EXPECT_EQ(closed, 0);
}

TEST_F(SplashBannerTest, TheLaunchManagerLetsGoOfItsBannerOnceTheFlowGoesOn) {
    for (const bool tapped : {true, false}) {
        SCOPED_TRACE(tapped ? "closed by a tap" : "closed by the delay");
        Manager::defaultsSave(Json(false), SplashBannerViewController::kShowedBeforeKey,
                              DataStorageIdentificators::staticData);
        show(std::make_shared<ui::ViewController>());
        const int before = continued;
        checkBanner();
        auto* shown = banner();
        ASSERT_NE(shown, nullptr);
        const std::weak_ptr<ui::ViewController> weak = shown->weak_from_this();
        advance(2.0);
        ASSERT_FALSE(weak.expired()) << "kept while it is up";
        if (tapped) touch().tap(*shown->closeImageView);
        constexpr double slide = SplashBannerViewController::kSlideSeconds;
        advance(tapped ? slide + 0.15 : 2 * slide + SplashBannerViewController::kShowSeconds + 0.05 - 2.0);
        drain();
        EXPECT_EQ(banner(), nullptr);
        EXPECT_EQ(continued, before + 1);
        EXPECT_TRUE(weak.expired()) << "freed once closed";
    }
}

TEST_F(SplashBannerTest, CloseMarkSitsInTheTopRightCornerByDeviceClass) {
    const std::pair<ui::DeviceProfile, ui::Float> cases[] = {
        {ui::DeviceProfile::standard(), 36}, {ui::DeviceProfile::tall(), 56}, {ui::DeviceProfile::compact(), 36}};
    for (const auto& [profile, top] : cases) {
        SCOPED_TRACE(profile.name);
        useDevice(profile);
        auto controller = std::make_shared<SplashBannerViewController>();
        controller->loadViewIfNeeded();
        const auto mark = controller->closeImageView->frame();
        EXPECT_EQ(mark.origin.y, top);
        EXPECT_EQ(mark.size, (ui::Size{30, 30}));
        EXPECT_EQ(profile.screenSize.width - mark.maxX(), 16);
        EXPECT_FALSE(controller->closeImageView->isUserInteractionEnabled()) << "taps fall through to the picture";
    }
}

// Drawn on its own under either name, the banner shows its picture as the launch manager shows
// it (not a transparent picture behind the close mark).
TEST_F(SplashBannerTest, DrawnOnItsOwnItShowsItsPictureUnderEitherName) {
    for (const char* name : {"KartovaMain/SplashBannerViewController", "Launch/SplashBanner"}) {
        SCOPED_TRACE(name);
        const auto screen = showRegistered(name);
        ASSERT_TRUE(screen);
        settle(1);
        const auto* shown = dynamic_cast<SplashBannerViewController*>(screen.get());
        if (!shown) shown = banner();
        if (!shown) {
            for (const auto& sub : screen->view().subviews()) {
                if (auto* inner = dynamic_cast<SplashBannerViewController*>(sub->nextResponder())) shown = inner;
            }
        }
        ASSERT_TRUE(shown);
        ASSERT_TRUE(shown->promotionImageView);
        EXPECT_TRUE(shown->promotionImageView->image());
        EXPECT_EQ(shown->promotionImageView->alpha(), 1);
    }
}

// The demo theme's banner as the shopper sees it at launch: drawn for the device's scale and at
// least as large as the screen (aspect fill only shrinks it), with the retailer's mark in its
// upper part and its offer written in the middle, not a bare shape.
TEST_F(SplashBannerTest, TheThemesBannerCarriesTheRetailersMarkAndItsOfferAtTheDevicesScale) {
    checkBanner();
    settle(SplashBannerViewController::kSlideSeconds + 0.1);
    auto* shown = banner();
    ASSERT_TRUE(shown && shown->promotionImageView);
    const auto picture = shown->promotionImageView->image();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->scale(), device().scale);
    const auto screen = window().bounds().size;
    EXPECT_GE(picture->size().width, screen.width);
    EXPECT_GE(picture->size().height, screen.height);

    // Pixels of one colour in a band of the picture's height (fractions from its top).
    const auto count = [&](std::uint8_t r, std::uint8_t g, std::uint8_t b, double from, double to) {
        const int w = picture->pixelWidth(), h = picture->pixelHeight();
        std::size_t found = 0;
        for (int y = int(from * h); y < int(to * h); ++y) {
            for (int x = 0; x < w; ++x) {
                const auto* p = picture->pixels().data() + (std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4;
                found += p[0] == r && p[1] == g && p[2] == b;
            }
        }
        return found;
    };
    const double square = picture->scale() * picture->scale();
    // The mark's green square, at least 100 points on a side, in the upper third.
    EXPECT_GT(double(count(11, 110, 79, 0, 0.35)), 100 * 100 * square) << "the retailer's mark";
    // The headlines' dark green strokes in the middle.
    EXPECT_GT(double(count(8, 81, 58, 0.45, 0.65)), 600 * square) << "the offer's written lines";
}

}  // namespace
}  // namespace kartova
