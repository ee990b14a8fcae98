// Brenmoor's bar over the rich content pages, as its shelf shows it.
#include "kartova/shelf/tests/ShelfCatalogueEdits.hpp"
#include "kartova/shelf/tests/ShelfScreenTest.hpp"

#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/richcontent/RichContentViewController.hpp"
#include "kartova/shelfparts/BackButtonManager.hpp"
#include "kartova/storage/ContentManager.hpp"
#include "retailers/brenmoor/customization/BrenmoorCustomizationLayer.hpp"
#include "retailers/brenmoor/richcontent/BrenmoorRichContentTopView.hpp"

#include "kartova/catalog/DefaultDataBaseManager.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/customization/DefaultLaunchManager.hpp"
#include "kartova/entry/StartUpWiring.hpp"
#include "kartova/entry/tests/AppStartRoadTest.hpp"
#include "kartova/elements/base/BottomBar.hpp"
#include "ui/testkit/Finders.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/WindowRoot.hpp"

#include "foundation/NotificationCenter.hpp"
#include "ui/controls/Button.hpp"

#include <gtest/gtest.h>

#include <any>
#include <utility>

namespace kartova::test {
namespace {

class BrenmoorRichContentTopViewTest : public ShelfScreenTest {
protected:
    void SetUp() override {
        ShelfScreenTest::SetUp();
        CustomizationLayer::set(std::make_shared<BrenmoorCustomizationLayer>());
        addRichContent(1, "Winter soups", "https://content.brenmoor.example/articles/winter-soups.html", {"100020"});
        addRichContent(2, "Quick picks", "", {"100011"});
        shelf = showShelf({"100010", "100011", "100012"});
        ASSERT_TRUE(shelf->richContentVC);
        bar = std::dynamic_pointer_cast<BrenmoorRichContentTopView>(shelf->richContentVC->topBar);
        ASSERT_TRUE(bar) << "the Brenmoor layer makes the pages' bar";
    }
    static void post(std::any payload) {
        foundation::NotificationCenter::defaultCenter().post(foundation::Notification(
            std::string(BackButtonManager::updateBackButtonStateNotification), nullptr, Json::object(), std::move(payload)));
    }
    std::shared_ptr<ShelfViewController> shelf;
    std::shared_ptr<BrenmoorRichContentTopView> bar;
};

TEST_F(BrenmoorRichContentTopViewTest, CloseLeadsBackAndMicrophoneTrailAndNoShareOrMaximiseIsMade) {
    const double w = bar->frame().size.width;
    const double h = bar->frame().size.height;
    EXPECT_EQ(h, 44);
    EXPECT_EQ(bar->closeButton->frame(), (ui::Rect{5, 0, h, h}));
    EXPECT_EQ(bar->backButton->frame(), (ui::Rect{w - h - 5, 1, h, h}));
    EXPECT_EQ(bar->microphoneButton->frame(), (ui::Rect{w - 2 * h - 5, 1, h, h}));
    EXPECT_EQ(bar->titleLabel->frame(), (ui::Rect{h + 5, 0, w - 3 * h - 5, h}));
    EXPECT_FALSE(bar->shareButton);
    EXPECT_FALSE(bar->maximizeMinimizeButton);
    EXPECT_FALSE(bar->likeButton);
    EXPECT_EQ(bar->closeButton->accessibilityIdentifier(), "closeButton");
    EXPECT_EQ(bar->microphoneButton->accessibilityIdentifier(), "microphoneButton");
    // A bar before any content is focused shows the faded placeholder.
    ContentManager::main().focusedContent.reset();
    const auto fresh = BrenmoorRichContentCustomizationLayer().initRichContentTopView({0, 0, 320, 60});
    EXPECT_EQ(fresh->frame(), (ui::Rect{0, 0, 320, 44}));
    EXPECT_EQ(fresh->titleLabel->text(), ResourceManager::shared().LocalizedStringBy("Shelf.RichContent.TitleText"));
    EXPECT_DOUBLE_EQ(fresh->titleLabel->alpha(), 0.4);

    // The pager's maximise calls change nothing on this bar; focusing shows the title.
    shelf->showHideRichContent(false, 0, false, true, false);
    settle();
    auto& pager = *shelf->richContentVC->viewPager;
    pager.scrollView->setContentOffset({pager.scrollView->bounds().size.width * 2, 0});
    settle();
    EXPECT_EQ(bar->titleLabel->text(), "Quick picks");
    EXPECT_DOUBLE_EQ(bar->titleLabel->alpha(), 1);
    png("brenmoor-rich-content-bar");

    // Close on the bar closes the pages.
    touch().tap(*bar->closeButton);
    settle();
    EXPECT_EQ(shelf->currentState(), ShelfViewControllerState::normalState);
}

// Brenmoor's bar, with the bottom bar out of sight under the panel, is drawn apart from the
// shelf above it at partial height.
TEST_F(BrenmoorRichContentTopViewTest, TheBarStandsApartFromTheShelfAboveIt) {
    shelf->showHideRichContent(false, 0, false, true, false);
    settle();
    ASSERT_EQ(shelf->currentState(), ShelfViewControllerState::richContentViewState);
    EXPECT_GE(panelEdgeContrast(*shelf), 16);
}

TEST_F(BrenmoorRichContentTopViewTest, TheBackStateOnlyEnablesOrDisablesTheBackButton) {
    const auto image = bar->backButton->imageForState(ui::controlStateNormal);
    post(BackButtonState::disabled);
    EXPECT_FALSE(bar->backButton->isEnabled());
    post(BackButtonState::closeDown);
    EXPECT_TRUE(bar->backButton->isEnabled());
    EXPECT_EQ(bar->backButton->imageForState(ui::controlStateNormal), image);
    post(BackButtonState::disabled);
    post(std::string("not a state"));
    EXPECT_FALSE(bar->backButton->isEnabled());
}

// Back stays on the right in both languages; its picture points right only in Hebrew.
TEST_F(BrenmoorRichContentTopViewTest, TheBackPicturePointsTheLanguagesWayBack) {
    for (const auto& [language, mirrored] : {std::pair{"en", false}, std::pair{"he", true}}) {
        SCOPED_TRACE(language);
        speak(language);
        const auto made = BrenmoorRichContentCustomizationLayer().initRichContentTopView({0, 0, 390, 60});
        ASSERT_TRUE(made && made->backButton);
        EXPECT_EQ(made->backButton->frame().maxX(), 390 - 5);
        EXPECT_EQ(made->backButton->imageView().showsImageMirrored(), mirrored);
    }
}

TEST_F(BrenmoorRichContentTopViewTest, AVoiceResultWithoutAPagerChangesNothing) {
    bar->delegate.reset();
    const int before = shelf->richContentVC->viewPager->currentPosition;
    bar->detectRichContent("quick picks");
    settle();
    EXPECT_EQ(shelf->richContentVC->viewPager->currentPosition, before);
}

/// The application opened by the variant's launch manager onto its shelf, as start-up does.
class BrenmoorRichContentRoadTest : public test::AppStartRoadTest<ShelfScreenTest> {
protected:
    void SetUp() override {
        ShelfScreenTest::SetUp();
        layer = std::make_shared<BrenmoorCustomizationLayer>();
        CustomizationLayer::set(layer);
        startTheShell();
        manager = std::dynamic_pointer_cast<DefaultLaunchManager>(layer->launchManager());
        ASSERT_TRUE(manager);
        manager->dbLoader()->dbState = DefaultDataBaseManager::DataBaseState::prepared;
        Manager::defaultsSave(Json(true), Platform::Modules::K_Rich_Content_Support, DataStorageIdentificators::platform);
    }
    void TearDown() override {
        setAppDelegate(nullptr);
        ExtractedLogic::setPlatformID(PlatformId::unknown);
        ShelfScreenTest::TearDown();
    }
    std::shared_ptr<BrenmoorCustomizationLayer> layer;
};

// The shelf's star opens the catalogue's pages under Brenmoor's bar, which names the page in
// front; its close button takes the shopper back to the shelf.
TEST_F(BrenmoorRichContentRoadTest, TheShelfsStarOpensThePagesUnderTheBrenmoorBar) {
    addRichContent(1, "Winter soups", "https://content.brenmoor.example/articles/winter-soups.html", {"100020"});
    addRichContent(2, "Quick picks", "", {"100011"});
    ContentManager::main().loadedContent.reset();
    ExtractedLogic::setIsHomepageFirst(false);
    manager->openApp();
    settle();
    auto* shelf = stack() ? dynamic_cast<ShelfViewController*>(stack()->topViewController()) : nullptr;
    ASSERT_TRUE(shelf && shelf->richContentVC) << "the app opens on the shelf with its pages";
    const auto bottom = shelf->shelfBottomBar();
    ASSERT_TRUE(bottom && bottom->starButton);
    touch().tap(*bottom->starButton);
    settle();
    ASSERT_EQ(shelf->currentState(), ShelfViewControllerState::richContentViewState);
    auto& pages = *shelf->richContentVC;
    const auto bar = std::dynamic_pointer_cast<BrenmoorRichContentTopView>(pages.topBar);
    ASSERT_TRUE(bar) << "the pages' bar is Brenmoor's";
    EXPECT_TRUE(ui::finders::isVisible(*bar));
    EXPECT_FALSE(bar->shareButton);
    EXPECT_FALSE(bar->maximizeMinimizeButton);
    EXPECT_EQ(bar->titleLabel->text(), "Winter soups");
    EXPECT_DOUBLE_EQ(bar->titleLabel->alpha(), 1);
    png("brenmoor-rich-content-from-the-shelf");
    touch().tap(*bar->closeButton);
    settle();
    EXPECT_EQ(shelf->currentState(), ShelfViewControllerState::normalState);
}

}  // namespace
}  // namespace kartova::test
