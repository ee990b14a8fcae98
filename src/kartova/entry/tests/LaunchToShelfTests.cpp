// Start-up's own main stack: opening the app lands on the real shelf (not a stand-in), which
// registers with the navigation service and takes links at once; with the home page first, a
// link from the home page brings the shelf under it back.
#include "kartova/entry/StartUpWiring.hpp"

#include "kartova/catalog/DefaultDataBaseManager.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/CustomizationLayerProtocol.hpp"
#include "kartova/customization/DefaultLaunchManager.hpp"
#include "kartova/customization/KartovaService.hpp"
#include "kartova/home/HomePageController.hpp"
#include "kartova/shelfparts/MultiShelfHelper.hpp"
#include "kartova/multishelf/MultiShelfViewController.hpp"
#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "kartova/richcontent/RichContentViewController.hpp"
#include "kartova/shelf/tests/ShelfCatalogueEdits.hpp"
#include "kartova/shelf/tests/ShelfScreenTest.hpp"
#include "kartova/storage/ContentManager.hpp"
#include "web/PlayerEngine.hpp"
#include "ui/views/ScrollView.hpp"

#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/WindowRoot.hpp"

#include <gtest/gtest.h>

namespace kartova::test {
namespace {

class ScreenTestWindow : public WindowProvider {
public:
    std::shared_ptr<ui::Window> window() const override { return window_; }
    std::shared_ptr<ui::Window> window_;
};

class LaunchToShelf : public ShelfScreenTest {
protected:
    void SetUp() override {
        ShelfScreenTest::SetUp();
        installStartUpHooks();
        provider.window_ = windowPtr();
        shell = std::make_shared<ExtractedLogic>(&provider, EnvironmentConfig{}, PlatformId::brenmoor,
                                                 LoginCustomization{});
        setAppDelegate(shell);
        manager = std::dynamic_pointer_cast<DefaultLaunchManager>(CustomizationLayer::current()->launchManager());
        ASSERT_TRUE(manager);
        manager->dbLoader()->dbState = DefaultDataBaseManager::DataBaseState::prepared;
    }
    void TearDown() override {
        setAppDelegate(nullptr);
        ShelfScreenTest::TearDown();
    }

    ui::NavigationController* stack() { return dynamic_cast<ui::NavigationController*>(ui::rootViewController(window())); }

    ScreenTestWindow provider;
    std::shared_ptr<ExtractedLogic> shell;
    std::shared_ptr<DefaultLaunchManager> manager;
};

TEST_F(LaunchToShelf, OpeningTheAppLandsOnTheShelfWhichTakesLinks) {
    ExtractedLogic::setIsHomepageFirst(false);
    manager->openApp();
    settle();
    ASSERT_TRUE(stack());
    auto* shelf = dynamic_cast<ShelfViewController*>(stack()->topViewController());
    ASSERT_TRUE(shelf) << "the stack's root is the shelf itself";
    ASSERT_TRUE(KartovaService::main().pushDelegate());
    KartovaService::main().showProduct("100007", false, false);
    settle();
    EXPECT_EQ(shelf->getCentralProductID(), "100007");
}

TEST_F(LaunchToShelf, WithTheHomePageFirstALinkComesBackToTheShelfUnderIt) {
    ExtractedLogic::setIsHomepageFirst(true);
    manager->openApp();
    settle();
    ASSERT_TRUE(stack());
    ASSERT_EQ(stack()->viewControllers().size(), 2u);
    EXPECT_TRUE(dynamic_cast<HomePageController*>(stack()->topViewController()));
    auto* shelf = dynamic_cast<ShelfViewController*>(stack()->viewControllers().front().get());
    ASSERT_TRUE(shelf);
    KartovaService::main().showProducts({"100020", "100021", "100022"}, true);
    settle();
    EXPECT_EQ(stack()->topViewController(), shelf);
    EXPECT_EQ(shelf->getCentralProductID(), "100021");
}

// From the opened app: the shelf's multi-shelf button opens the stacked shelves on the shelf's
// category, with the rows the catalogue load's stage two left.
TEST_F(LaunchToShelf, TheShelfsMultiShelfButtonOpensTheStackedShelves) {
    ExtractedLogic::setIsHomepageFirst(false);
    manager->openApp();
    settle();
    ASSERT_TRUE(stack());
    auto* shelf = dynamic_cast<ShelfViewController*>(stack()->topViewController());
    ASSERT_TRUE(shelf);
    KartovaService::main().showProduct("100007", false, false);
    settle();
    touch().tap(*shelf->multiShelfButton);
    settle(1.5);
    auto* multi = dynamic_cast<MultiShelfViewController*>(stack()->topViewController());
    ASSERT_TRUE(multi) << "the stacked shelves are on top";
    EXPECT_EQ(multi->focusedPRD, "100007");
    ASSERT_FALSE(MultiShelfHelper::platformCategories().empty());
    EXPECT_EQ(multi->tableView->numberOfRows(0), 100 * static_cast<long>(MultiShelfHelper::platformCategories().size()));
    touch().tap(*multi->multiShelfButton);
    settle(1.5);
    EXPECT_EQ(stack()->topViewController(), shelf) << "the jump button goes back";
}

// From the app's start to the rich content pages: the shelf's panel opens on the catalogue's
// contents, a swipe turns to the shoppable video, and the video, once playing, puts its
// products on the shelf.
TEST_F(LaunchToShelf, TheShelfsRichContentPanelShowsTheCataloguesPagesAndPlaysTheVideo) {
    addRichContent(1, "Winter soups", "https://content.brenmoor.example/articles/winter-soups.html", {"100020", "100021"});
    catalogueUpsert("Content", {{"contentId", 2},
                                {"contentType", "video"},
                                {"contentTitle", "Kitchen tips"},
                                {"contentBodyUrl", ""},
                                {"contentProducts", Json::array({{{"contentProductId", 200}, {"contentProduct", {{"productId", "100030"}}},
                                                                  {"contentProductOrder", 0}}})},
                                {"contentVideos", Json::array({{{"videoId", "Kt5mBrk7Qx0"}, {"videoProducts", Json::array()}}})}});
    ContentManager::main().loadedContent.reset();
    ExtractedLogic::setIsHomepageFirst(false);
    manager->openApp();
    settle();
    auto* shelf = dynamic_cast<ShelfViewController*>(stack()->topViewController());
    ASSERT_TRUE(shelf && shelf->richContentVC);
    shelf->showHideRichContent(false, 0, false, true, false);
    settle();
    ASSERT_EQ(shelf->currentState(), ShelfViewControllerState::richContentViewState);
    auto& pages = *shelf->richContentVC;
    EXPECT_EQ(pages.topBar->titleLabel->text(), "Winter soups");
    auto& scroll = *pages.viewPager->scrollView;
    scroll.setContentOffset({scroll.bounds().size.width * 2, 0});
    settle();
    EXPECT_EQ(pages.topBar->titleLabel->text(), "Kitchen tips");
    const auto page = pages.getCurrentRichContentView();
    auto& engine = page->youtubePlayer->webView()->playerEngine();
    page->youtubePlayer->webView()->finishNavigation();
    engine.setDuration(30);
    engine.pageReady();
    page->handleTapGesture();
    settle();
    ASSERT_EQ(engine.state(), 1);
    EXPECT_EQ(shelf->getCentralProductID(), "100030") << "its first play puts the video's products on the shelf";
    touch().tap(*pages.topBar->closeButton);
    settle();
    EXPECT_EQ(shelf->currentState(), ShelfViewControllerState::normalState);
    EXPECT_NE(engine.state(), 1) << "closing the panel stops the video";
}

}  // namespace
}  // namespace kartova::test
