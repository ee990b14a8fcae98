#include "kartova/elements/base/KovaViewController.hpp"

#include "kartova/elements/tests/BaseScreenTestSupport.hpp"
#include "kartova/customization/tests/RecordingEventsTest.hpp"

#include "foundation/NotificationCenter.hpp"
#include "kartova/elements/base/MaintenanceMessageView.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/config/ServerErrorCode.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/util/ApplicationObservers.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/Reachability.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/app/Application.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/images/Image.hpp"
#include "ui/layers/Layer.hpp"
#include "ui/text/Label.hpp"

#include <nlohmann/json.hpp>

namespace kartova {
namespace {

// A screen that builds a 44-point fake bar with a title and both side items, as the shelf does.
class BarScreen : public KovaViewController {
public:
    void viewDidLoad() override {
        KovaViewController::viewDidLoad();
        initFakeNavigationBar(44, std::nullopt, true);
        title = ui::View::make<ui::Label>(ui::Rect{0, 0, 100, 44});
        initTitleContainer([this] { ++titleTaps; }, true, title, false);
        initLeftContainer([this] { ++leftTaps; }, leftAnimated, {ui::View::make<ui::View>(ui::Rect{0, 0, 40, 40})}, 8);
        initRightContainer([this] { ++rightTaps; }, true, {ui::View::make<ui::View>(ui::Rect{0, 0, 40, 40})}, 8);
    }
    std::shared_ptr<ui::Label> title;
    bool leftAnimated = false;
    int titleTaps = 0;
    int leftTaps = 0;
    int rightTaps = 0;
};

class KovaViewControllerTest : public test::BaseScreenTest {
protected:
    void SetUp() override {
        BaseScreenTest::SetUp();
        Reachability::useManager(nullptr);
        layer = std::make_shared<test::RecordingEventsLayer>();
        CustomizationLayer::set(layer);
    }
    static void setFlags(bool maintenance, bool overload) {
        constexpr auto store = DataStorageIdentificators::platform;
        Manager::defaultsSave(Json(maintenance), Platform::Data::Maintenance::enabled, store);
        Manager::defaultsSave(Json(overload), Platform::Data::Overload::enabled, store);
        Manager::defaultsSave(Json("Back at nine"), Platform::Data::Maintenance::message, store);
        Manager::defaultsSave(Json("Too busy"), Platform::Data::Overload::message, store);
    }
    static void postMaintenance() {
        foundation::NotificationCenter::defaultCenter().post(std::string(maintenanceModeChanged));
    }
    std::shared_ptr<test::RecordingEventsLayer> layer;
};

TEST_F(KovaViewControllerTest, FakeBarGeometryFollowsTheScreenAndTheStatusBar) {
    struct Case {
        ui::DeviceProfile device;
        ui::Rect title;
        ui::Float barHeight;
    };
    const Case cases[] = {
        {ui::DeviceProfile::standard(), {115, 20, 145, 44}, 64},
        {ui::DeviceProfile::compact(), {110, 20, 100, 44}, 64},
        {ui::DeviceProfile::tall(), {115, 44, 145, 44}, 88},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device.name);
        useDevice(c.device);
        ui::Application::shared().setStatusBarHeight(c.device.statusBarHeight);
        auto screen = show(std::make_shared<BarScreen>());
        EXPECT_EQ(screen->fakeNavigationBar->frame().size.height, c.barHeight);
        EXPECT_EQ(screen->fakeTitleContainer->frame(), c.title);
        EXPECT_EQ(screen->titleWindow->frame(), c.title);
        EXPECT_TRUE(screen->fakeTitleContainer->clipsToBounds());
        const ui::Float y = c.title.origin.y;
        const ui::Float w = c.device.screenSize.width;
        EXPECT_EQ(screen->fakeLeftContainer->frame(), (ui::Rect{16, y, 110, 44}));
        EXPECT_EQ(screen->leftButtonWindow->frame(), (ui::Rect{8, y, 110, 44}));
        EXPECT_EQ(screen->fakeRightContainer->frame(), (ui::Rect{w - 126, y, 110, 44}));
        EXPECT_EQ(screen->rightButtonWindow->frame(), (ui::Rect{w - 118, y, 110, 44}));
    }
}

TEST_F(KovaViewControllerTest, BarIsThemedAndNavigationItemHoldsTheTapWindows) {
    auto screen = show(std::make_shared<BarScreen>(), Container::navigation);
    screen->navigationItem().setTitle("Shelf");
    screen->initTitleContainer(nullptr, false, screen->title, true);
    EXPECT_EQ(screen->fakeTitleContainer->frame().size, (ui::Size{100, 44})) << "the inner view's own size";
    EXPECT_EQ(screen->titleWindow->accessibilityIdentifier(), "navigationTitle");
    EXPECT_EQ(screen->titleWindow->accessibilityValue(), "Shelf");
    EXPECT_EQ(screen->navigationItem().titleView(), screen->titleWindow);
    EXPECT_EQ(screen->navigationItem().leftBarButtonItem()->customView(), screen->leftButtonWindow);
    EXPECT_EQ(screen->navigationItem().leftBarButtonItem()->accessibilityIdentifier(), "navigationLeft");
    EXPECT_EQ(screen->navigationItem().rightBarButtonItem()->accessibilityIdentifier(), "navigationRight");

    const auto theme = ThemeManager::listDict();
    EXPECT_EQ(screen->fakeNavigationBar->backgroundColor(),
              ThemeManager::UIColorBy("Shelf.NavigationBar.BackgroundColor", theme.get()));
    // The border: a half-point line of the theme's border colour along the bottom.
    ASSERT_FALSE(screen->fakeNavigationBar->subviews().empty());
    const auto& line = screen->fakeNavigationBar->subviews().front();
    EXPECT_EQ(line->frame(), (ui::Rect{0, 63.5, 375, 0.5}));
    EXPECT_EQ(line->backgroundColor(), ThemeManager::UIColorBy("Shelf.NavigationBar.BorderLineColor", theme.get()));
    EXPECT_TRUE(navigation()->navigationBar().isTranslucent());
    // The shadow is the one the theme names: this theme asks for the light bottom shadow.
    ASSERT_EQ(ThemeManager::getShadowStyle("Shelf.NavigationBar.ShadowColor"), ShadowType::lightBottom);
    const auto& shadow = screen->fakeNavigationBar->layer();
    EXPECT_FLOAT_EQ(static_cast<float>(shadow.shadowOpacity()), 0.16F);
    EXPECT_EQ(shadow.shadowOffset(), (ui::Size{0, 3}));
    EXPECT_EQ(shadow.shadowRadius(), 6);
    EXPECT_EQ(shadow.shadowColor(), ui::Color::black());

    // Rebuilding replaces the bar rather than stacking a second one.
    const auto before = screen->view().subviews().size();
    screen->initFakeNavigationBar(44, "Shelf.NavigationBar.BorderLineColor", false);
    EXPECT_EQ(screen->view().subviews().size(), before);
    EXPECT_TRUE(screen->fakeNavigationBar->subviews().empty()) << "no border asked for";
    png("kova-view-controller-bar");
}

TEST_F(KovaViewControllerTest, InCallStatusBarCountsAsTwentyPoints) {
    setStatusBarInCall(true);
    ui::Application::shared().setStatusBarHeight(40);
    ASSERT_TRUE(isStatusBarInCall());
    auto screen = show(std::make_shared<BarScreen>());
    EXPECT_EQ(screen->fakeNavigationBar->frame().size.height, 64);
    EXPECT_EQ(screen->fakeTitleContainer->frame().origin.y, 20);
}

TEST_F(KovaViewControllerTest, SideTapsRunOnceAndAreLockedForHalfASecondAfterAnAction) {
    auto screen = show(std::make_shared<BarScreen>(), Container::navigation);
    auto& right = *screen->rightButtonWindow;

    // Two taps while the first tap's animation runs: one action.
    touch().tap(right);
    touch().tap(right);
    advance(0.25);
    EXPECT_EQ(screen->rightTaps, 1);

    // Within 0.5 s of the action, both sides are locked.
    touch().tap(right);
    touch().tap(*screen->leftButtonWindow);
    advance(0.1);
    EXPECT_EQ(screen->rightTaps, 1);
    EXPECT_EQ(screen->leftTaps, 0);

    advance(0.6);
    touch().tap(right);
    advance(0.25);
    EXPECT_EQ(screen->rightTaps, 2);
    ASSERT_TRUE(screen->rightViewTapPoint());
    EXPECT_EQ(screen->fakeRightContainer->transform(), ui::AffineTransform::identity());
}

// A screen that places its side views by reading order: a back view leading the bar, a close
// view trailing it, each 10 points in from its container's outer end.
class ReadingOrderBarScreen : public KovaViewController {
public:
    void viewDidLoad() override {
        KovaViewController::viewDidLoad();
        initFakeNavigationBar(44, std::nullopt, true);
        back = ui::View::make<ui::ImageView>(ui::Rect{10, 12, 20, 20});
        back->setImage(ui::Image::filled({2, 2}, ui::Color::black())->imageFlippedForRightToLeftLayoutDirection());
        close = ui::View::make<ui::View>(ui::Rect{80, 12, 20, 20});
        initLeadingContainer([this] { ++backTaps; }, false, back, 10);
        initTrailingContainer([this] { ++closeTaps; }, false, close, 10);
    }
    std::shared_ptr<ui::ImageView> back;
    std::shared_ptr<ui::View> close;
    int backTaps = 0;
    int closeTaps = 0;
};

// Left to right the leading view is the left item and the trailing one the right item; right to
// left they trade ends, each as far from its edge as left to right, the leading picture turned
// to point the reading way, and a tap on either end still runs that view's own action.
TEST_F(KovaViewControllerTest, LeadingAndTrailingViewsTradeEndsRightToLeft) {
    for (const bool rtl : {false, true}) {
        SCOPED_TRACE(rtl ? "right to left" : "left to right");
        Manager::defaultsSave(Json(true), "kartovaSimulateRTL", DataStorageIdentificators::data);
        Manager::defaultsSave(Json(rtl), "kartovaRTLNB", DataStorageIdentificators::data);
        ASSERT_EQ(Utilities::isRTL(), rtl);
        auto screen = show(std::make_shared<ReadingOrderBarScreen>(), Container::navigation);
        const ui::Float w = screen->fakeNavigationBar->bounds().width();
        const auto onBar = [&](const ui::View& view) { return view.convertRectTo(view.bounds(), screen->fakeNavigationBar.get()); };
        const auto back = onBar(*screen->back);
        const auto close = onBar(*screen->close);
        if (rtl) {
            EXPECT_DOUBLE_EQ(back.maxX(), w - 30) << "back at the right end";
            EXPECT_DOUBLE_EQ(close.minX(), 30) << "close at the left end";
        } else {
            EXPECT_DOUBLE_EQ(back.minX(), 30);
            EXPECT_DOUBLE_EQ(close.maxX(), w - 30);
        }
        EXPECT_EQ(screen->back->showsImageMirrored(), rtl);
        auto& left = *screen->leftButtonWindow;
        auto& right = *screen->rightButtonWindow;
        touch().tap(rtl ? right : left);
        advance(0.7);
        touch().tap(rtl ? left : right);
        advance(0.7);
        EXPECT_EQ(screen->backTaps, 1);
        EXPECT_EQ(screen->closeTaps, 1);
    }
    Manager::defaultsSave(Json(false), "kartovaSimulateRTL", DataStorageIdentificators::data);
}

TEST_F(KovaViewControllerTest, RepeatedTitleTapsDuringTheAnimationRunTheActionOnce) {
    auto screen = show(std::make_shared<BarScreen>(), Container::navigation);
    touch().tap(*screen->titleWindow);
    touch().tap(*screen->titleWindow);
    touch().tap(*screen->titleWindow);
    advance(0.3);
    EXPECT_EQ(screen->titleTaps, 1);
    touch().tap(*screen->titleWindow);
    advance(0.3);
    EXPECT_EQ(screen->titleTaps, 2) << "a tap after the animation runs again at once (no lock)";
}

TEST_F(KovaViewControllerTest, RightItemsComeBackAfterReappearingOnlyWhenBuiltFromOneView) {
    auto screen = show(std::make_shared<BarScreen>(), Container::navigation);
    auto other = std::make_shared<KovaViewController>();
    navigation()->pushViewController(other, false);
    settle();
    EXPECT_TRUE(screen->navigationItem().rightBarButtonItems().empty());
    navigation()->popViewController(false);
    settle();
    ASSERT_TRUE(screen->navigationItem().rightBarButtonItem());
    EXPECT_EQ(screen->navigationItem().rightBarButtonItem()->customView(), screen->rightButtonWindow);

    // Several views: plain bar items, no stored action; they are gone after a round trip.
    auto plain = std::make_shared<KovaViewController>();
    navigation()->pushViewController(plain, false);
    settle();
    plain->initRightContainer([] {}, false,
                              {ui::View::make<ui::View>(), ui::View::make<ui::View>(), ui::View::make<ui::View>()}, 8);
    EXPECT_EQ(plain->navigationItem().rightBarButtonItems().size(), 3u);
    EXPECT_FALSE(plain->rightAction);
    EXPECT_FALSE(plain->rightButtonWindow);
    plain->initRightContainer(nullptr, false, {}, 8);
    EXPECT_TRUE(plain->navigationItem().rightBarButtonItems().empty());
}

TEST_F(KovaViewControllerTest, MaintenanceCheckReportsAndShowsOrRemovesTheBanner) {
    auto screen = show(std::make_shared<BarScreen>());
    auto& events = *layer->events;

    // Not opted in: nothing at all.
    setFlags(true, false);
    postMaintenance();
    EXPECT_TRUE(events.statusChanges.empty());
    EXPECT_FALSE(screen->maintenanceModeView);

    screen->setShouldRecieveMaintenanceModeNotifications(true);
    struct Case {
        bool maintenance, overload, shown;
        const char* text;
    };
    const Case cases[] = {
        {true, false, true, "Back at nine"},
        {true, true, true, "Too busy"},
        {false, true, true, "Too busy"},
        {false, false, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.maintenance << c.overload);
        setFlags(c.maintenance, c.overload);
        screen->hideMessageForMaintenanceMode(false);
        events.statusChanges.clear();
        postMaintenance();
        settle();
        ASSERT_FALSE(events.statusChanges.empty());
        EXPECT_EQ(events.statusChanges.back(),
                  (Json{{"online", false}, {"overload", c.overload}, {"maintenance", c.maintenance}}));
        ASSERT_EQ(static_cast<bool>(screen->maintenanceModeView), c.shown);
        if (!c.shown) continue;
        auto* banner = dynamic_cast<MaintenanceMessageView*>(screen->maintenanceModeView.get());
        ASSERT_TRUE(banner);
        EXPECT_EQ(banner->messageLabel().text(), c.text);
        EXPECT_EQ(banner->frame(), (ui::Rect{0, 64, 375, 24})) << "under the fake bar";
        EXPECT_EQ(banner->alpha(), 1);
    }

    // Two notifications in a row: one banner.
    setFlags(true, false);
    postMaintenance();
    postMaintenance();
    settle();
    int banners = 0;
    for (const auto& sub : screen->view().subviews()) banners += dynamic_cast<MaintenanceMessageView*>(sub.get()) != nullptr;
    EXPECT_EQ(banners, 1);
    png("kova-view-controller-maintenance");
}

TEST_F(KovaViewControllerTest, BannerWithoutFakeBarSitsUnderTheSafeAreaOrStatusBar) {
    setFlags(true, false);
    auto screen = show(std::make_shared<KovaViewController>());
    screen->showMessageForMaintenanceMode(false);
    ASSERT_TRUE(screen->maintenanceModeView);
    EXPECT_EQ(screen->maintenanceModeView->frame().origin.y, 20);

    // A screen that leaves the screens' maintenance check never hears the notification.
    screen->hideMessageForMaintenanceMode(false);
    EXPECT_FALSE(screen->maintenanceModeView);
    setFlags(false, false);
    screen->showMessageForMaintenanceMode(false);
    EXPECT_FALSE(screen->maintenanceModeView) << "neither mode on: nothing to show";
}

TEST_F(KovaViewControllerTest, FadeOutRemovesTheBannerAndAShowDuringItOrAfterAnInterruptionWins) {
    setFlags(true, false);
    auto screen = show(std::make_shared<BarScreen>());
    screen->showMessageForMaintenanceMode(true);
    ASSERT_TRUE(screen->maintenanceModeView);
    advance(0.6);
    EXPECT_EQ(screen->maintenanceModeView->alpha(), 1);

    // A plain fade: gone once it finished.
    screen->hideMessageForMaintenanceMode(true);
    advance(0.3);
    ASSERT_TRUE(screen->maintenanceModeView) << "still there while it fades";
    advance(0.3);
    EXPECT_FALSE(screen->maintenanceModeView);

    // A show during the fade brings the same banner back and keeps it.
    screen->showMessageForMaintenanceMode(false);
    const auto first = screen->maintenanceModeView;
    screen->hideMessageForMaintenanceMode(true);
    advance(0.2);
    screen->showMessageForMaintenanceMode(true);
    advance(1);
    ASSERT_EQ(screen->maintenanceModeView, first);
    EXPECT_EQ(first->alpha(), 1);
    EXPECT_EQ(first->superview(), &screen->view());

    // An interrupted fade does not leave a faded banner that blocks the next show.
    screen->hideMessageForMaintenanceMode(true);
    advance(0.1);
    first->layer().removeAllAnimations();
    advance(0.1);
    screen->showMessageForMaintenanceMode(false);
    settle();
    ASSERT_TRUE(screen->maintenanceModeView);
    EXPECT_EQ(screen->maintenanceModeView->alpha(), 1);
    EXPECT_EQ(screen->maintenanceModeView->superview(), &screen->view());
}

TEST_F(KovaViewControllerTest, CustomViewConfigurationTakesANumericPromotionDurationOnly) {
    auto screen = show(std::make_shared<KovaViewController>());
    auto host = ui::View::make<ui::View>();
    const std::pair<Json, double> cases[] = {{Json(), 5}, {Json("7"), 5}, {Json(7), 7}, {Json(2.5), 2.5}};
    for (const auto& [stored, seconds] : cases) {
        SCOPED_TRACE(stored.dump());
        Manager::defaultsSave(stored, Platform::Config::K_DURATION_OF_SHELF_PROMO, DataStorageIdentificators::platform);
        const auto config = screen->setupCustomViewConfing(host);
        EXPECT_EQ(config.duration.kind, ui::BannerPresenter::Duration::Kind::seconds);
        EXPECT_EQ(config.duration.length, seconds);
        EXPECT_EQ(config.context.kind, ui::BannerPresenter::Context::Kind::view);
        EXPECT_EQ(config.context.view.lock(), host);
        EXPECT_EQ(config.preferredStatusBarStyle, ui::StatusBarStyle::lightContent);
        EXPECT_TRUE(config.ignoreDuplicates);
    }
}

TEST_F(KovaViewControllerTest, StatusLineMessageShowsTheTextAndItsButtonHidesIt) {
    auto screen = show(std::make_shared<KovaViewController>());
    auto& presenter = ui::BannerPresenter::shared();
    screen->showMessage(nullptr, "Offline mode", ui::MessageView::Theme::warning,
                        ui::BannerPresenter::Context::window(ui::BannerPresenter::kStatusBarWindowLevel),
                        ui::BannerPresenter::Duration::seconds(2), true);
    advance(0.5);
    auto* message = dynamic_cast<ui::MessageView*>(presenter.current());
    ASSERT_TRUE(message);
    EXPECT_EQ(message->layout(), ui::MessageView::Layout::statusLine);
    EXPECT_EQ(message->bodyLabel().text(), "Offline mode");
    EXPECT_EQ(message->theme(), ui::MessageView::Theme::warning);
    EXPECT_EQ(message->button().titleForState(ui::controlStateNormal), "Dismiss");
    EXPECT_EQ(presenter.currentConfig()->context.kind, ui::BannerPresenter::Context::Kind::window);

    message->button().sendActionsForControlEvents(ui::touchUpInside);
    advance(0.5);
    EXPECT_EQ(presenter.state(), ui::BannerPresenter::State::idle) << "hidden before its 2 seconds";

    // A view of the caller's own is shown as it is.
    auto own = ui::View::make<ui::View>(ui::Rect{0, 0, 200, 30});
    screen->showMessage(own, "ignored", ui::MessageView::Theme::info, ui::BannerPresenter::Context::automatic(),
                        ui::BannerPresenter::Duration::seconds(3), false);
    advance(0.5);
    EXPECT_EQ(presenter.current(), own.get());
    EXPECT_EQ(presenter.currentConfig()->duration.length, 3);
}

TEST_F(KovaViewControllerTest, StatusBarStyleComesFromTheThemeAndIsKeptFromTheFirstAppearance) {
    write(ResourceDirectories::themes, "Light", R"({"StatusbarColor": "light"})");
    write(ResourceDirectories::themes, "Dark", R"({"StatusbarColor": "dark"})");
    ResourceManager::shared().registerAndAddTheme("Light", 1, true);
    ResourceManager::shared().registerAndAddTheme("Dark", 2, true);
    ThemeManager::switchTheme(*RegisteredThemes::theme("Light"), false);

    auto fresh = std::make_shared<KovaViewController>();
    EXPECT_EQ(fresh->preferredStatusBarStyle(), ui::StatusBarStyle::lightContent) << "before appearing: the theme";
    auto screen = show(fresh);
    EXPECT_EQ(ui::StatusBarAppearance::shared().style, ui::StatusBarStyle::lightContent);
    ThemeManager::switchTheme(*RegisteredThemes::theme("Dark"), true);
    settle();
    EXPECT_EQ(screen->preferredStatusBarStyle(), ui::StatusBarStyle::lightContent) << "the style cached on appearing";
}

TEST_F(KovaViewControllerTest, IsABaseScreenAndHearsNothingOnceGone) {
    auto screen = show(std::make_shared<BarScreen>(), Container::navigation);
    EXPECT_TRUE(dynamic_cast<BaseScreen*>(screen.get()));
    screen->setShouldRecieveMaintenanceModeNotifications(true);
    setFlags(true, false);
    navigation()->pushViewController(std::make_shared<KovaViewController>(), false);
    settle();
    postMaintenance();
    settle();
    EXPECT_FALSE(screen->maintenanceModeView) << "observers end when the screen disappears";
}

}  // namespace
}  // namespace kartova
