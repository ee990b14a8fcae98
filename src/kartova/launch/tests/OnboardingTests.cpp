// The first-run pager as a shopper meets it: its pages in both reading directions, the next,
// continue, skip, dot and back controls, the seen flag that keeps it to one showing per user and
// retailer, and its looping video pages.
#include "kartova/analytics/tests/AnalyticsTestSupport.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "foundation/FileLocations.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/config/ManagerCore.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/customization/DefaultCustomizationLayer.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/elements/widgets/LoadingButton.hpp"
#include "kartova/launch/LaunchScreens.hpp"
#include "kartova/config/OnboardingSeenFlag.hpp"
#include "kartova/launch/OnboardingViewController.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/MessageDigest.hpp"
#include "kartova/util/Utilities.hpp"
#include "media/Player.hpp"
#include "support/SharpPicture.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/ActivityIndicatorView.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/controls/PageControl.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/text/Label.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

constexpr auto kStatic = DataStorageIdentificators::staticData;

class OnboardingTest : public test::BrenmoorScreenTest {
protected:
    void SetUp() override {
        BrenmoorScreenTest::SetUp();
        ExtractedLogic::setPlatformID(PlatformId::brenmoor);
        registerLaunchScreens(ui::ScreenRegistry::shared());
    }
    std::shared_ptr<OnboardingViewController> open(bool rightToLeft) {
        if (rightToLeft) speak("he");
        auto screen = show(std::make_shared<OnboardingViewController>());
        settle();
        return screen;
    }
    static long shownIndex(OnboardingViewController& screen) { return screen.currentIndex().value_or(-1); }
    static bool seen() { return Manager::defaultsGetBool(onboardingSeenFlagKey(), kStatic, false); }
    void swipe(OnboardingViewController& screen, bool towardsTheRight) {
        const auto frame = screen.containerView->convertRectTo(screen.containerView->bounds(), nullptr);
        const ui::Point left{frame.minX() + 40, frame.midY()};
        const ui::Point right{frame.maxX() - 40, frame.midY()};
        // A finger moving left brings in the page on the right.
        touch().fling(towardsTheRight ? right : left, towardsTheRight ? left : right);
        settle();
    }
};

struct DirectionCase {
    const char* name;
    bool rightToLeft;
    long first;
    long last;
    const char* next;
    const char* shop;
};

class OnboardingDirectionTest : public OnboardingTest, public ::testing::WithParamInterface<DirectionCase> {};

// The next button walks from the reader's first page to the last; only the last page turns it
// into the continue button (skip fades and collapses), and continue records the flag.
TEST_P(OnboardingDirectionTest, NextWalksToTheLastPageWhereContinueEndsOnboarding) {
    const auto& c = GetParam();
    const auto screen = open(c.rightToLeft);
    ASSERT_EQ(screen->onboardingVCs().size(), 4u);
    EXPECT_EQ(shownIndex(*screen), c.first);
    EXPECT_EQ(screen->buttonState(), OnboardingNextButtonState::nextPage);
    EXPECT_EQ(screen->nextButton->titleForState(ui::controlStateNormal), std::optional<std::string>(c.next));
    EXPECT_DOUBLE_EQ(screen->skipButton->alpha(), 1);

    const long step = c.last > c.first ? 1 : -1;
    for (long index = c.first + step; index != c.last + step; index += step) {
        touch().tap(*screen->nextButton);
        settle();
        EXPECT_EQ(shownIndex(*screen), index);
        EXPECT_EQ(screen->pageControl->currentPage(), index);
        EXPECT_EQ(screen->buttonState(),
                  index == c.last ? OnboardingNextButtonState::continueToShelf : OnboardingNextButtonState::nextPage)
            << index;
        // The back button shows from page-control index 1 on.
        EXPECT_DOUBLE_EQ(screen->navBarBackBtn->alpha(), index < 1 ? 0 : 1) << index;
    }
    EXPECT_EQ(screen->nextButton->titleForState(ui::controlStateNormal), std::optional<std::string>(c.shop));
    EXPECT_DOUBLE_EQ(screen->skipButton->alpha(), 0);
    EXPECT_DOUBLE_EQ(screen->skipButton->transform().a, 0.01);
    png(std::string("onboarding-last-") + (c.rightToLeft ? "he" : "en"));

    EXPECT_FALSE(seen());
    touch().tap(*screen->nextButton);
    settle();
    EXPECT_TRUE(seen());
    EXPECT_TRUE(screen->nextButton->activityIndicator() && !screen->nextButton->activityIndicator()->isHidden());
}

INSTANTIATE_TEST_SUITE_P(Launch, OnboardingDirectionTest,
                         ::testing::Values(DirectionCase{"LeftToRight", false, 0, 3, "Next", "Let's shop"},
                                           DirectionCase{"RightToLeft", true, 3, 0, "\u05D4\u05D1\u05D0",
                                                         "\u05D9\u05D5\u05E6\u05D0\u05D9\u05DD \u05DC\u05E7\u05E0\u05D9\u05D5\u05EA"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OnboardingTest, SwipingBackFromTheLastPageBringsBackNextAndSkip) {
    const auto screen = open(false);
    for (int i = 0; i < 3; ++i) swipe(*screen, true);
    ASSERT_EQ(shownIndex(*screen), 3);
    EXPECT_EQ(screen->buttonState(), OnboardingNextButtonState::continueToShelf);
    swipe(*screen, true);  // nothing beyond the last page
    EXPECT_EQ(shownIndex(*screen), 3);

    swipe(*screen, false);
    EXPECT_EQ(shownIndex(*screen), 2);
    EXPECT_EQ(screen->buttonState(), OnboardingNextButtonState::nextPage);
    EXPECT_DOUBLE_EQ(screen->skipButton->alpha(), 1);
    EXPECT_FALSE(seen()) << "pages never end onboarding by themselves";
}

TEST_F(OnboardingTest, NextIsRefusedDuringATransitionAndWorksAfterIt) {
    const auto screen = open(false);
    touch().tap(*screen->nextButton);
    advance(0.1);  // mid-slide
    EXPECT_FALSE(screen->nextButton->isUserInteractionEnabled());
    touch().tap(*screen->nextButton);
    settle();
    EXPECT_EQ(shownIndex(*screen), 1) << "the second tap landed during the slide";
    EXPECT_TRUE(screen->nextButton->isUserInteractionEnabled());
    touch().tap(*screen->nextButton);
    settle();
    EXPECT_EQ(shownIndex(*screen), 2);
}

TEST_F(OnboardingTest, PageDotsJumpBothWaysAndTheBackButtonGoesBack) {
    const auto screen = show(std::make_shared<OnboardingViewController>(), Container::navigation);
    settle();
    screen->pageControl->setCurrentPage(3);
    screen->pageControl->sendActionsForControlEvents(ui::valueChanged);
    settle();
    EXPECT_EQ(shownIndex(*screen), 3);
    EXPECT_EQ(screen->buttonState(), OnboardingNextButtonState::continueToShelf);
    screen->pageControl->setCurrentPage(1);
    screen->pageControl->sendActionsForControlEvents(ui::valueChanged);
    settle();
    EXPECT_EQ(shownIndex(*screen), 1);
    ASSERT_TRUE(screen->leftButtonWindow);
    touch().tap(*screen->leftButtonWindow);
    settle();
    EXPECT_EQ(shownIndex(*screen), 0);
    EXPECT_DOUBLE_EQ(screen->navBarBackBtn->alpha(), 0);
}

// Skip ends onboarding from the first page like continue: the flag once, and a pager the launch manager presented dismisses itself; a second tap changes nothing.
TEST_F(OnboardingTest, SkipOnTheFirstPageEndsOnboardingOnceAndDismissesAPresentedPager) {
    const auto root = show(std::make_shared<ui::ViewController>());
    const auto pager = std::dynamic_pointer_cast<OnboardingViewController>(
        ui::ScreenRegistry::shared().instantiateViewController("Onboarding", "OnboardingPagerScreen"));
    ASSERT_TRUE(pager);
    pager->setNeedToDismiss(true);
    root->present(pager, false);
    settle();
    ASSERT_EQ(root->presentedViewController(), pager.get());
    auto* first = dynamic_cast<VideoPageViewController*>(pager->onboardingVCs().front().get());
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(runUntil([&] { return first->player().lock() != nullptr; }));

    touch().tap(*pager->skipButton);
    touch().tap(*pager->skipButton);
    settle();
    EXPECT_TRUE(seen());
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_FALSE(pager->nextButton->activityIndicator()->isHidden()) << "the spinner stays while it leaves";
}

TEST_F(OnboardingTest, EveryAnalyticsReceiverHearsTheScreenOncePerViewLoad) {
    const auto first = std::make_shared<analyticstest::ScreenNameRecorder>();
    const auto second = std::make_shared<analyticstest::ScreenNameRecorder>();
    KovaEventManager::current()->setDelegate(first);
    KovaEventManager::current()->setDelegate(second);
    const auto screen = open(false);
    touch().tap(*screen->nextButton);
    settle();
    for (const auto& receiver : {first, second}) {
        EXPECT_EQ(receiver->names, std::vector<std::string>{"On boarding screen"});
    }
}

// The flag belongs to one user of one retailer: another user or platform is offered onboarding
// again, and removing all user data clears the current user's flag.
TEST_F(OnboardingTest, TheSeenFlagIsKeptPerUserAndRetailer) {
    ASSERT_TRUE(localRealmWriterWithRealm([](db::Database& db) { db.create("KartovaUser", Json{{"userID", 12}}); }));
    const std::string key = onboardingSeenFlagKey();
    EXPECT_EQ(key, md5Hex("Onboarding1004212"));
    EXPECT_EQ(OnboardingViewController::K_Defaults(), key);
    Manager::defaultsSave(Json(true), key, kStatic);
    EXPECT_TRUE(seen());

    ExtractedLogic::setPlatformID(PlatformId::velmstad);
    EXPECT_EQ(onboardingSeenFlagKey(), md5Hex("Onboarding5512"));
    EXPECT_FALSE(seen());
    // A build serving several retailers keys it by the chosen one.
    ExtractedLogic::setPlatformID(PlatformId::unknown);
    Manager::defaultsSave(Json(10042), std::string(Platform::Data::K_Platform_ID), DataStorageIdentificators::platform);
    EXPECT_EQ(onboardingSeenFlagKey(), key);

    Manager::removeUserData(true);
    EXPECT_EQ(Manager::defaultsGetAny(key, kStatic), Json(false));
}

// Each page plays its own bundled video: the first frame shows at once, playback starts 0.3 s
// after the page is on screen, muted, and starts again at every end.
TEST_F(OnboardingTest, PagesPlayTheirVideosInALoop) {
    const auto screen = open(false);
    auto* page = dynamic_cast<VideoPageViewController*>(screen->onboardingVCs().front().get());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->data);
    EXPECT_EQ(page->titleLabel->text(), "Fill your basket");
    // The first frame and the opened video come from off the main queue.
    ASSERT_TRUE(runUntil([&] {
        drain();
        return page->videoView->image() != nullptr && page->player().lock() != nullptr;
    }));
    const auto player = page->player().lock();
    ASSERT_TRUE(player);
    EXPECT_TRUE(player->isMuted());
    EXPECT_FALSE(player->automaticallyWaitsToMinimizeStalling());
    EXPECT_GT(player->rate(), 0) << "started 0.3 s after the page appeared";

    const double length = player->currentItem()->duration()->seconds();
    const double before = player->currentTime().seconds();
    ASSERT_LT(before, length);
    advance(length - before + 0.25);
    drain();
    EXPECT_LT(player->currentTime().seconds(), 0.5) << "the end started the video again";
    EXPECT_GT(player->rate(), 0);

    // Layout passes keep one player and one layer.
    for (int i = 0; i < 3; ++i) {
        page->view().setNeedsLayout();
        page->view().layoutIfNeeded();
    }
    EXPECT_EQ(page->player().lock(), player);
    std::size_t layers = 0;
    for (const auto& sub : page->videoView->layer().sublayers()) layers += dynamic_cast<media::PlayerLayer*>(sub.get()) != nullptr;
    EXPECT_EQ(layers, 1u);

    // Only the first three videos have texts.
    auto* fourth = dynamic_cast<VideoPageViewController*>(screen->onboardingVCs().back().get());
    ASSERT_NE(fourth, nullptr);
    ASSERT_TRUE(fourth->data);
    EXPECT_EQ(fourth->data->titleText, "");
    EXPECT_EQ(fourth->data->tutorialText, "");

    page->resetVideo();
    EXPECT_EQ(page->player().lock(), nullptr);
    EXPECT_FALSE(page->playerObserver.isActive());
}

// The videos the application ships are as large as a page shows them across the widest phone.
// The retailer's logo sits in the middle of the bar on every phone, in both reading directions.
TEST_F(OnboardingTest, TheLogoIsCentredInTheBarOnEveryPhone) {
    for (const bool rightToLeft : {false, true}) {
        for (const auto& device : ui::DeviceProfile::all()) {
            SCOPED_TRACE(device.name + (rightToLeft ? " he" : " en"));
            useDevice(device);
            const auto screen = open(rightToLeft);
            ASSERT_TRUE(screen->titlePlatformImage && screen->fakeNavigationBar);
            const auto& logo = *screen->titlePlatformImage;
            const auto bar = screen->fakeNavigationBar->convertRectTo(screen->fakeNavigationBar->bounds(), nullptr);
            EXPECT_NEAR(logo.convertRectTo(logo.bounds(), nullptr).midX(), bar.midX(), 0.5);
        }
    }
}

TEST_F(OnboardingTest, TheShippedVideosStillFramesAreNotBlownUpOnTheWidestPhone) {
    useDevice(ui::DeviceProfile::large());
    const auto screen = open(false);
    ASSERT_EQ(screen->onboardingVCs().size(), 4u);
    for (const auto& controller : screen->onboardingVCs()) {
        auto* page = dynamic_cast<VideoPageViewController*>(controller.get());
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->data);
        page->view().setFrame(screen->containerView->bounds());
        page->view().layoutIfNeeded();
        ASSERT_TRUE(runUntil([&] {
            drain();
            return page->videoView->image() != nullptr;
        })) << page->data->videoFilePath;
        EXPECT_DOUBLE_EQ(page->videoView->bounds().width(), screen->view().bounds().width());
        EXPECT_TRUE(test::drawnWithinItsPixels(*page->videoView)) << page->data->videoFilePath;
    }
}

TEST_F(OnboardingTest, LeavingAPageRewindsItsVideoAndComingBackRestartsIt) {
    const auto screen = open(false);
    auto* page = dynamic_cast<VideoPageViewController*>(screen->onboardingVCs().front().get());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(runUntil([&] { return page->player().lock() != nullptr; }));
    const auto player = page->player().lock();
    ASSERT_TRUE(player);
    advance(0.5);
    swipe(*screen, true);
    EXPECT_EQ(player->rate(), 0);
    EXPECT_EQ(player->currentTime().seconds(), 0);
    swipe(*screen, false);
    EXPECT_GT(player->rate(), 0);
}

class FiveVideos : public DefaultOnboardingViewCustomizationLayer {
public:
    int numberOfVideos() override { return 5; }
};

class FiveVideoCustomization : public DefaultCustomizationLayer {
public:
    FiveVideoCustomization() { onboardingViewCustomizationLayer_ = std::make_shared<FiveVideos>(); }
};

// The bundle holds four videos: a fifth page keeps its count but shows no video and no texts.
TEST_F(OnboardingTest, AMissingVideoLeavesItsPageWithoutContent) {
    CustomizationLayer::set(std::make_shared<FiveVideoCustomization>());
    const auto screen = open(false);
    ASSERT_EQ(screen->onboardingVCs().size(), 5u);
    EXPECT_EQ(screen->pageControl->numberOfPages(), 5);
    EXPECT_EQ(screen->dataModel().viewModels.size(), 4u);
    auto* last = dynamic_cast<VideoPageViewController*>(screen->onboardingVCs().back().get());
    ASSERT_NE(last, nullptr);
    EXPECT_FALSE(last->data);
    EXPECT_EQ(last->player().lock(), nullptr);
    EXPECT_FALSE(FiveVideos().videoPath(5));
    EXPECT_TRUE(FiveVideos().videoPath(4));
}

// The collection cell with the pages' player: muted and playing once given, bare again when reused.
TEST_F(OnboardingTest, TheVideoCellDropsItsPlayerWhenReused) {
    const auto cell = std::make_shared<VideoCollectionViewCell>();
    const auto player = media::Player::create(
        media::PlayerItem::fromFile(foundation::FileLocations::bundleResources() / "Brenmoor_onboarding1.mp4"));
    cell->setPlayer(player);
    EXPECT_TRUE(player->isMuted());
    EXPECT_GT(player->rate(), 0);
    EXPECT_FALSE(player->automaticallyWaitsToMinimizeStalling());
    cell->playerLayer = media::PlayerLayer::create(player);
    cell->videoView->layer().insertSublayer(cell->playerLayer, 0);
    cell->videoView->setImage(Utilities::getImage("blank"));

    cell->prepareForReuse();
    EXPECT_EQ(cell->player(), nullptr);
    EXPECT_EQ(player->rate(), 0);
    EXPECT_EQ(cell->playerLayer, nullptr);
    EXPECT_TRUE(cell->videoView->layer().sublayers().empty());
    EXPECT_EQ(cell->videoView->image(), nullptr);
}

TEST_F(OnboardingTest, VideoTextsFollowTheVideoNumber) {
    struct Case {
        int number;
        const char* title;
    };
    for (const auto& c : {Case{1, "Fill your basket"}, Case{3, "Delivered to your door"}, Case{4, ""}}) {
        OnboardingVideoDataModel model;
        model.appendModel(std::string("/videos/clip.mp4"), c.number);
        ASSERT_EQ(model.viewModels.size(), 1u);
        EXPECT_EQ(model.viewModels[0]->titleText, c.title) << c.number;
        EXPECT_EQ(model.viewModels[0]->tutorialText.empty(), c.number == 4) << c.number;
    }
    OnboardingVideoDataModel model;
    model.appendModel(std::nullopt, 2);
    EXPECT_TRUE(model.viewModels.empty()) << "a missing file adds no page content";
}

}  // namespace
}  // namespace kartova
