#include "ShelfCatalogueEdits.hpp"
#include "ShelfScreenTest.hpp"

#include "kartova/basket/BasketView.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/customization/DefaultCustomizationLayer.hpp"
#include "kartova/elements/base/BottomBar.hpp"
#include "kartova/elements/widgets/LayoutConstants.hpp"
#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/shelfparts/BackButtonManager.hpp"
#include "kartova/shelf/DefaultShelfCustomizationLayer.hpp"
#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "kartova/richcontent/RichContentViewController.hpp"
#include "kartova/shelfparts/strip/ShelfScrollView.hpp"
#include "kartova/shelfparts/tile/ProductView.hpp"
#include "kartova/storage/ContentManager.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"

#include "ui/app/Application.hpp"
#include "ui/app/Window.hpp"
#include "ui/controls/Button.hpp"
#include "ui/layout/LayoutConstraint.hpp"
#include "ui/testkit/TouchDriver.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace kartova::test {
namespace {

using S = ShelfViewControllerState;

class ShelfRichContentPanelTest : public ShelfScreenTest {
protected:
    void SetUp() override {
        ShelfScreenTest::SetUp();
        addRichContent(1, "Winter soups", "https://content.brenmoor.example/soups.html", {"100020", "100021", "100022"});
        addRichContent(2, "Quick picks", "", {"100011", "100030", "100031"});
        shelf = showShelf({"100010", "100011", "100012"});
        ASSERT_TRUE(shelf->richContentVC);
    }

    void request(bool hide = false) { shelf->showHideRichContent(hide, 0, false, true, false); }

    double position() const { return shelf->richContentPosition->constant(); }

    double openPosition() const {
        const auto* window = ui::Application::shared().keyWindow();
        return ShelfViewController::richContentViewMinimalHeight() + (window ? window->safeAreaInsets().bottom : 0);
    }

    /// The focused content becomes page `page` (1-based) as a finished swipe would leave it.
    void swipeTo(int page) {
        auto& pager = *shelf->richContentVC->viewPager->scrollView;
        pager.setContentOffset({pager.bounds().size.width * page, 0});
        shelf->richContentVC->viewPager->scrollViewDidEndDecelerating(pager);
        settle();
    }

    /// A drag on the panel's top bar through the given vertical offsets, one move per frame.
    void dragTopBar(const std::vector<double>& offsets, bool cancel = false) {
        const auto& bar = shelf->richContentVC->topBar;
        const auto start = bar->convertPointTo(bar->bounds().center(), nullptr);
        auto finger = touch().down(start);
        for (const double dy : offsets) {
            touch().wait(1.0 / 60);
            touch().move(finger, {start.x, start.y + dy});
        }
        touch().wait(1.0 / 60);
        if (cancel) {
            touch().cancel(finger);
        } else {
            touch().up(finger);
        }
        settle();
    }

    static std::vector<double> steps(double from, double to, int count) {
        std::vector<double> out;
        for (int i = 1; i <= count; ++i) out.push_back(from + (to - from) * i / count);
        return out;
    }

    std::shared_ptr<ShelfViewController> shelf;
};

// The star button asks without cancelling: two quick asks both run, the first opens, the second
// closes; an ask with the panel open closes it.
TEST_F(ShelfRichContentPanelTest, RequestsToggleThePanel) {
    request();
    request();
    settle();
    EXPECT_EQ(shelf->currentState(), S::normalState);
    EXPECT_EQ(position(), ShelfViewController::richContentClosedPosition());

    request();
    settle();
    EXPECT_EQ(shelf->currentState(), S::richContentViewState);
    EXPECT_EQ(shelf->currentBottomBarState(), BottomBarState::richContentOpenState);
    EXPECT_DOUBLE_EQ(position(), openPosition());
    EXPECT_FALSE(shelf->richContentFakeNavigation->isHidden());
    EXPECT_EQ(shelf->multiShelfButton->alpha(), 0);
    EXPECT_FALSE(shelf->stateChangeInProgress);
    EXPECT_TRUE(shelf->shelfView.lock()->canDragItem);

    request();
    settle();
    EXPECT_EQ(shelf->currentState(), S::normalState);
    EXPECT_EQ(position(), ShelfViewController::richContentClosedPosition());
    EXPECT_EQ(shelf->multiShelfButton->alpha(), 1);
    EXPECT_TRUE(shelf->richContentFakeNavigation->isHidden()) << "closed by a toggle too";
    png("rich-content-closed");
}

// At partial height the panel's bar is drawn apart from the shelf just above it, so the panel
// reads as a sheet over the page rather than the page running on.
TEST_F(ShelfRichContentPanelTest, ThePanelsBarStandsApartFromTheShelfAboveIt) {
    request();
    settle();
    ASSERT_EQ(shelf->currentState(), S::richContentViewState);
    EXPECT_GE(panelEdgeContrast(*shelf), 16);
    png("rich-content-partial-edge");
}

// While the page is open, at partial height or back from full size, the basket's carousel sits
// up behind its top panel; a drag of the page within its partial zone and a close bring it down.
TEST_F(ShelfRichContentPanelTest, TheBasketsCarouselGoesUpWithThePageAndDownWhenItCloses) {
    const auto drawer = shelf->cartView.lock();
    ASSERT_TRUE(drawer && drawer->detailsToCartView);
    const auto details = [&] { return drawer->detailsToCartView->constant(); };
    const double raised = -BasketView::basketViewHeight;
    ASSERT_EQ(details(), 0);

    request();
    settle();
    ASSERT_EQ(shelf->currentState(), S::richContentViewState);
    EXPECT_EQ(details(), raised) << "open at partial height";
    swipeTo(1);
    shelf->openFullSize();
    settle();
    ASSERT_EQ(shelf->currentState(), S::richContentFullViewState);
    shelf->openFullSize();
    settle();
    ASSERT_EQ(shelf->currentState(), S::richContentViewState);
    EXPECT_EQ(details(), raised) << "back from full size";

    // The page dragged down a little, then a little up again before the finger lifts.
    const auto& bar = shelf->richContentVC->topBar;
    const auto start = bar->convertPointTo(bar->bounds().center(), nullptr);
    auto finger = touch().down(start);
    for (const double dy : {10.0, 20.0, 30.0}) {
        touch().wait(1.0 / 60);
        touch().move(finger, {start.x, start.y + dy});
    }
    EXPECT_EQ(details(), 0) << "while dragged in the partial zone";
    for (const double dy : {25.0, 20.0}) {
        touch().wait(1.0 / 60);
        touch().move(finger, {start.x, start.y + dy});
    }
    touch().wait(1.0 / 60);
    touch().up(finger);
    settle();
    ASSERT_EQ(shelf->currentState(), S::richContentViewState) << "an upward release opens it again";
    EXPECT_EQ(details(), raised);

    request();
    settle();
    ASSERT_EQ(shelf->currentState(), S::normalState);
    EXPECT_EQ(details(), 0) << "closed";
}

// A later request cancels a pending one unless it asks not to.
// The product drawer opens over the page (the page down to its top bar, the basket's carousel
// behind its top panel, the page's fake view up) and any second request returns to the page.
TEST_F(ShelfRichContentPanelTest, TheProductDrawerOpensOverThePageAndClosesBackToIt) {
    request();
    settle();
    ASSERT_EQ(shelf->currentState(), S::richContentViewState);
    const auto basket = shelf->cartView.lock();
    ASSERT_TRUE(basket && basket->detailsToCartView);
    auto& page = *shelf->richContentVC;
    const double safe = openPosition() - ShelfViewController::richContentViewMinimalHeight();
    const auto product = *shelf->getCentralProduct();

    shelf->openProductInfo(product, std::nullopt, std::nullopt, false, false);
    settle();
    ASSERT_EQ(shelf->currentState(), S::productInfoRichContentState);
    EXPECT_DOUBLE_EQ(position(), ShelfViewController::richContentTopViewHeight + safe);
    EXPECT_DOUBLE_EQ(shelf->productInfoRaise(), LayoutConstants::productInfoViewHeight());
    EXPECT_DOUBLE_EQ(shelf->cartViewToBottom->constant(), 0);
    EXPECT_DOUBLE_EQ(basket->detailsToCartView->constant(), -BasketView::basketViewHeight);
    EXPECT_LT(page.fakeView->frame().minY(), page.view().bounds().size.height);

    shelf->openProductInfo(product, std::nullopt, std::nullopt, false, false);
    settle();
    ASSERT_EQ(shelf->currentState(), S::richContentViewState);
    EXPECT_DOUBLE_EQ(position(), openPosition());
    EXPECT_DOUBLE_EQ(shelf->cartViewToBottom->constant(), ShelfViewController::richContentViewMinimalHeight());
    EXPECT_DOUBLE_EQ(shelf->productInfoRaise(), 0);
    EXPECT_GE(page.fakeView->frame().minY(), page.view().bounds().size.height);

    // Back to the shelf from over the page: the page goes too and the carousel comes down.
    shelf->openProductInfo(product, std::nullopt, std::nullopt, false, false);
    settle();
    ASSERT_EQ(shelf->currentState(), S::productInfoRichContentState);
    shelf->returnToNormalState();
    settle();
    EXPECT_EQ(shelf->currentState(), S::normalState);
    EXPECT_DOUBLE_EQ(basket->detailsToCartView->constant(), 0);
    EXPECT_DOUBLE_EQ(shelf->cartViewToBottom->constant(), LayoutConstants::bottomBarHeight());
}

// With the basket's preview row open over the page, the page stays above it on the way back.
TEST_F(ShelfRichContentPanelTest, ClosingTheDrawerOverThePageKeepsThePreviewRow) {
    request();
    settle();
    shelf->showCartPreview();
    settle();
    ASSERT_NE(shelf->currentPreviewState, ShelfBasketPreviewState::previewClosed);
    const double lift = shelf->cartPreviewLift();
    ASSERT_GT(lift, 0);
    const auto product = *shelf->getCentralProduct();
    shelf->openProductInfo(product, std::nullopt, std::nullopt, false, false);
    settle();
    ASSERT_EQ(shelf->currentState(), S::productInfoRichContentState);
    ASSERT_NE(shelf->currentPreviewState, ShelfBasketPreviewState::previewClosed);
    shelf->openProductInfo(product, std::nullopt, std::nullopt, false, false);
    settle();
    ASSERT_EQ(shelf->currentState(), S::richContentViewState);
    EXPECT_DOUBLE_EQ(position(), openPosition() - (lift + 12));
}

TEST_F(ShelfRichContentPanelTest, ACancellingRequestReplacesThePendingOne) {
    shelf->showHideRichContent(false, 0.5, false, true, false);
    shelf->showHideRichContent(true, 0, false, false, false);
    settle(2);
    EXPECT_EQ(shelf->currentState(), S::normalState) << "the delayed open never ran";
    EXPECT_EQ(position(), ShelfViewController::richContentClosedPosition());
}

// Opening while the centred product has rich content shows that product's first content.
TEST_F(ShelfRichContentPanelTest, OpeningShowsTheCentredProductsContent) {
    Manager::defaultsSave(Json(true), "modules.rich_content_support", DataStorageIdentificators::platform);
    request();
    settle();
    request();
    settle();
    ASSERT_TRUE(shelf->isStarBlinking()) << "closing looks again: 100011 is in a content";
    request();
    settle();
    ASSERT_TRUE(ContentManager::main().focusedContent);
    EXPECT_EQ(ContentManager::main().focusedContent->contentId(), 2);
    EXPECT_FALSE(shelf->isStarBlinking()) << "open panels do not blink";
}

// The pages lead the shelf: the focused content's products, from the second one, under its title.
TEST_F(ShelfRichContentPanelTest, TheCentredPageFillsTheShelf) {
    request();
    settle();
    swipeTo(2);
    swipeTo(1);
    ASSERT_TRUE(shelf->dataManager.shelfProvider());
    EXPECT_EQ(shelf->dataManager.shelfProvider()->type, ShelfProviderType::RichContent);
    EXPECT_EQ(shelf->getCentralProductID(), "100021");
    EXPECT_EQ(shelf->titleLabel->text(), "Winter soups");
    png("rich-content-open");

    shelf->scrollToRichContentProduct("100022");
    settle();
    EXPECT_EQ(shelf->getCentralProductID(), "100022") << "the video's product comes to the centre";
}

// Drags of the top bar: from the partial height up into full size for a content with a body, by
// the last movement on release; a content without body only shakes; a downward flick closes.
TEST_F(ShelfRichContentPanelTest, DragsSettleByTheirLastMovement) {
    struct Case {
        const char* name;
        int page;
        std::vector<double> offsets;
        S state;
        bool full;
    };
    const std::vector<Case> cases{
        {"up into full size", 1, steps(0, -250, 25), S::richContentFullViewState, true},
        {"up, then back down", 1, [] {
             auto up = steps(0, -250, 25);
             for (const double dy : steps(-250, -200, 5)) up.push_back(dy);
             return up;
         }(),
         S::richContentViewState, false},
        {"no body: it cannot grow", 2, steps(0, -250, 25), S::richContentViewState, false},
        {"down: closed", 1, steps(0, 120, 12), S::normalState, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        if (shelf->currentState() == S::richContentFullViewState) {
            shelf->showOrHideFullSize(true);
            settle();
        }
        if (shelf->currentState() != S::richContentViewState) {
            request();
            settle();
        }
        swipeTo(test.page);
        ASSERT_EQ(shelf->currentState(), S::richContentViewState);
        dragTopBar(test.offsets);
        EXPECT_EQ(shelf->currentState(), test.state);
        if (test.full) {
            EXPECT_DOUBLE_EQ(position(), ShelfViewController::richContentFullPosition());
        }
        if (test.state == S::richContentViewState) {
            EXPECT_LE(position(), openPosition() + 0.5);
        }
        EXPECT_TRUE(shelf->shelfView.lock()->canDragItem);
    }
}

// A pan the system cancels does not settle the panel, but tiles can be dragged again at once.
TEST_F(ShelfRichContentPanelTest, ACancelledPanGivesTheTilesBack) {
    request();
    settle();
    dragTopBar(steps(0, 40, 4), true);
    EXPECT_TRUE(shelf->shelfView.lock()->canDragItem);
}

// The top bar's button: full size for a content with a body (the promotion banner goes), back to
// partial height on the next tap; a content without body closes instead.
TEST_F(ShelfRichContentPanelTest, TheTopBarTogglesFullSizeOrCloses) {
    request();
    settle();
    swipeTo(1);
    shelf->promoIsShowing = true;
    touch().tap(*shelf->richContentVC->topBar->maximizeMinimizeButton);
    settle();
    EXPECT_EQ(shelf->currentState(), S::richContentFullViewState);
    EXPECT_DOUBLE_EQ(position(), ShelfViewController::richContentFullPosition());
    EXPECT_FALSE(shelf->promoIsShowing);
    EXPECT_TRUE(shelf->dontShowPromo);
    EXPECT_EQ(shelf->richContentVC->topBar->maximizeMinimizeButton->imageForState(ui::controlStateNormal)->pngData(),
              ResourceManager::shared().UIImageBy("Shelf.RichContent.MinimizeImage", false)->pngData());
    png("rich-content-full");
    touch().tap(*shelf->richContentVC->topBar->maximizeMinimizeButton);
    settle();
    EXPECT_EQ(shelf->currentState(), S::richContentViewState);
    EXPECT_FALSE(shelf->dontShowPromo);

    // A content without a body hides the bar's button; a tap on its page closes the panel.
    swipeTo(2);
    EXPECT_EQ(shelf->richContentVC->topBar->maximizeMinimizeButton->alpha(), 0);
    touch().tap(*shelf->richContentVC->getCurrentRichContentView()->imageView);
    settle();
    EXPECT_EQ(shelf->currentState(), S::normalState);
}

TEST_F(ShelfRichContentPanelTest, CloseInFullSizeLeavesItThenClosesThePanel) {
    request();
    settle();
    swipeTo(1);
    shelf->openFullSize();
    settle();
    ASSERT_EQ(shelf->currentState(), S::richContentFullViewState);
    touch().tap(*shelf->richContentVC->topBar->closeButton);
    settle();
    EXPECT_EQ(shelf->currentState(), S::normalState);
    EXPECT_EQ(position(), ShelfViewController::richContentClosedPosition());
}

// A product in a rich content starts the star's pulse soon after the strip rests on it, and the
// pulse repeats; resting on a product without content stops it.
TEST_F(ShelfRichContentPanelTest, TheStarPulsesWhileTheCentredProductHasRichContent) {
    Manager::defaultsSave(Json(true), "modules.rich_content_support", DataStorageIdentificators::platform);
    const auto strip = shelf->shelfView.lock();
    const auto bar = shelf->shelfBottomBar();
    ASSERT_TRUE(strip && bar && bar->starButton);
    const auto& star = *bar->starButton;
    const auto swollen = ui::AffineTransform::scale(1.1, 1.1);
    strip->scrollToIndex(0, true, false, 0.3);  // 100010: in no content
    settle(2);
    ASSERT_FALSE(shelf->isStarBlinking());
    strip->scrollToIndex(1, true, false, 0.3);  // 100011: in "Quick picks"
    // The blinking starts when the strip comes to rest; the pulses are timed from then.
    for (int step = 0; step < 200 && !shelf->isStarBlinking(); ++step) advance(0.01);
    ASSERT_TRUE(shelf->isStarBlinking());
    EXPECT_TRUE(star.transform().isIdentity());
    advance(0.12);
    EXPECT_EQ(star.transform(), swollen) << "the first pulse, a tenth of a second on";
    EXPECT_EQ(star.tintColor(), ResourceManager::shared().UIColorBy(keys::theme::BottomBar::starButtonFilledColor));
    advance(0.5);
    EXPECT_TRUE(star.transform().isIdentity()) << "between pulses";
    advance(0.4);
    EXPECT_EQ(star.transform(), swollen) << "the next pulse, 0.8 s after the first";

    strip->scrollToIndex(2, true, false, 0.3);  // 100012: in no content
    settle(2);
    EXPECT_FALSE(shelf->isStarBlinking());
    EXPECT_FALSE(shelf->starButtonTimer);
    const auto still = star.transform();
    advance(2);
    EXPECT_EQ(star.transform(), still) << "no more pulses";
}

// The back stack's return to a rich content shelf brings its content's page back.
TEST_F(ShelfRichContentPanelTest, TheBackStackScrollsThePagesToItsContent) {
    request();
    settle();
    swipeTo(1);
    ASSERT_EQ(ContentManager::main().focusedContent->contentId(), 1);
    auto provider = shelf->createShelfProvider(ShelfProviderType::RichContent, std::vector<std::string>{"100011", "100030"},
                                               std::nullopt, nullptr, std::int64_t{2});
    BackButtonManager::sharedInstance().backTo(provider);
    EXPECT_EQ(ContentManager::main().focusedContent->contentId(), 2) << "focused at once";
    drain();
    EXPECT_EQ(shelf->richContentVC->viewPager->currentPosition, 2) << "its page a turn later";
    // The shelf's change that followed the jump read the flag (and kept the change off its back
    // stack), leaving it set again for the next one.
    EXPECT_EQ(shelf->dataManager.shelfProvider()->richContentId, 2);
    EXPECT_TRUE(shelf->richContentVC->addToBackButtonBackStack);
}

// A retailer's shelf that takes the bottom bar away while the panel is open.
class HidingBarShelfLayer : public DefaultShelfCustomizationLayer {
public:
    bool shouldHideBottomBarWhenRichContentOpen() const override { return true; }
};

class HidingBarSlot : public DefaultCustomizationLayer {
public:
    std::shared_ptr<ShelfCustomizationLayerProtocol> shelfCustomizationLayer() const override { return layer_; }

private:
    std::shared_ptr<ShelfCustomizationLayerProtocol> layer_ = std::make_shared<HidingBarShelfLayer>();
};

class ShelfRichContentHidingBarTest : public ShelfRichContentPanelTest {
protected:
    void SetUp() override {
        ShelfRichContentPanelTest::SetUp();
        CustomizationLayer::set(std::make_shared<HidingBarSlot>());
        shelf = showShelf({"100010", "100011", "100012"});
    }
};

// The bar slides out of sight while the panel is open even with the basket preview closed, the
// basket sits a bar's height lower, and closing brings the bar back.
TEST_F(ShelfRichContentHidingBarTest, TheBottomBarLeavesWhileThePanelIsOpen) {
    const double bar = LayoutConstants::bottomBarHeight();
    ASSERT_DOUBLE_EQ(shelf->bottomBarPosition->constant(), bar);
    request();
    settle();
    ASSERT_EQ(shelf->currentState(), S::richContentViewState);
    EXPECT_DOUBLE_EQ(shelf->bottomBarPosition->constant(), 0);
    EXPECT_DOUBLE_EQ(shelf->cartViewToBottom->constant(), openPosition() - bar);
    request();
    settle();
    EXPECT_DOUBLE_EQ(shelf->bottomBarPosition->constant(), bar);
    EXPECT_DOUBLE_EQ(shelf->cartViewToBottom->constant(), bar);
}


// Open at partial height, the panel lifts the strip: the basket's tab stands on the panel's top
// edge, and the centred tile stays whole between the price above it and the tab (or the panel,
// where the retailer's panel covers the tab) below it, on every phone size.
struct PanelLayoutCase {
    const char* name;
    ui::DeviceProfile device;
    bool hidesBar;
    friend void PrintTo(const PanelLayoutCase& c, std::ostream* out) { *out << c.name; }
};

class ShelfRichContentLayoutTest : public ShelfScreenTest, public ::testing::WithParamInterface<PanelLayoutCase> {};

TEST_P(ShelfRichContentLayoutTest, TheCentredTileStaysClearOfTheBasketTab) {
    const auto& c = GetParam();
    useDevice(c.device);
    if (c.hidesBar) CustomizationLayer::set(std::make_shared<HidingBarSlot>());
    addRichContent(1, "Winter soups", "https://content.brenmoor.example/soups.html", {"100020", "100021", "100022"});
    const auto shelf = showShelf({"100010", "100011", "100012"});
    const auto inWindow = [](const ui::View& v) { return v.convertRectTo(v.bounds(), nullptr); };
    const double closedTileHeight = inWindow(*shelf->getCenterShelfView()).height();
    shelf->showHideRichContent(false, 0, false, true, false);
    settle();
    ASSERT_EQ(shelf->currentState(), S::richContentViewState);
    const auto tile = shelf->getCenterShelfView();
    ASSERT_TRUE(tile);
    const auto tileFrame = inWindow(*tile);
    const auto tab = inWindow(*shelf->cartView.lock());
    const auto panel = inWindow(*shelf->richContentView.lock());
    const auto price = inWindow(*shelf->productPriceContainerView.lock());
    // The tab shows above the panel's edge unless the panel covers it.
    const double coveredFrom = std::min(tab.minY(), panel.minY());
    EXPECT_LE(tileFrame.maxY(), coveredFrom);
    EXPECT_GE(tileFrame.minY(), price.maxY());
    EXPECT_GT(tileFrame.height(), 0.25 * closedTileHeight) << "shorter, but still a product to see";
    png(std::string("rich-content-tab-") + c.name);
    // Closed again, the strip is back in the middle at its full height.
    shelf->showHideRichContent(true, 0, false, true, false);
    settle();
    const auto strip = inWindow(*shelf->shelfView.lock());
    EXPECT_NEAR(strip.midY(), c.device.screenSize.height / 2, 0.5);
    EXPECT_NEAR(strip.height(), shelf->shelfHeightConstants->constant(), 0.5);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, ShelfRichContentLayoutTest,
    ::testing::Values(PanelLayoutCase{"standard", ui::DeviceProfile::standard(), false},
                      PanelLayoutCase{"compact", ui::DeviceProfile::compact(), false},
                      PanelLayoutCase{"large", ui::DeviceProfile::large(), false},
                      PanelLayoutCase{"standardHidingBar", ui::DeviceProfile::standard(), true},
                      PanelLayoutCase{"compactHidingBar", ui::DeviceProfile::compact(), true},
                      PanelLayoutCase{"largeHidingBar", ui::DeviceProfile::large(), true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kartova::test
