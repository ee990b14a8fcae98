#include "kartova/shelf/search/tests/ShelfSearchInputTest.hpp"

#include "kartova/analytics/EventCustomizationLayer.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/categories/CategoryController.hpp"
#include "kartova/customization/DefaultCustomizationLayer.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/util/tests/LogCapture.hpp"
#include "kartova/query/ProductManager.hpp"
#include "kartova/shelf/search/BarcodeReaderView.hpp"
#include "kartova/shelf/tests/ShelfTestCategory.hpp"

#include "capture/CaptureDevice.hpp"
#include "dispatch/Timer.hpp"
#include "media/Authorization.hpp"
#include "ui/components/BannerPresenter.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/testkit/TouchDriver.hpp"

#include <algorithm>

#include <gtest/gtest.h>

namespace kartova {
namespace {

using ShelfBarActionsTest = test::ShelfSearchInputTest;

TEST_F(ShelfBarActionsTest, BackToTheShownShelfFindsTheDeepestPageOfItsCategory) {
    const auto shelf = showFirstShelf();
    ASSERT_NE(shelf->categoriesVC, nullptr);
    auto& browser = *shelf->categoriesVC;
    // A browser page listing the children of one category node.
    struct Page : CategoriesCellProtocol {
        explicit Page(CategoryViewProtocol::Node node) : main(std::move(node)) {}
        CategoryViewProtocol::Node main;
        void removeFromParent() override {}
        void reload() override {}
        void set(const std::vector<CategoryViewProtocol::Node>&) override {}
        CategoryViewProtocol::Node getMainCategory() const override { return main; }
        CategoryViewProtocol::Node getSelectedCategory() const override { return nullptr; }
        void deselectAllCells(bool) override {}
    };
    const auto node = [](const char* id) { return std::make_shared<ShelfTestCategory>(id); };
    const auto page = [&](const char* id) -> CategoryController::Page { return std::make_shared<Page>(node(id)); };
    const auto provider = shelf->dataManager.shelfProvider();
    ASSERT_NE(provider, nullptr);

    struct Case {
        const char* name;
        std::shared_ptr<CategoryViewProtocol> shown;
        std::vector<CategoryController::Page> pages;
        bool found;
        std::size_t pagesLeft;  // after the delayed step
    };
    const std::vector<Case> cases = {
        {"deepest of two matches", node("c2"), {page("c1"), page("c2"), page("c5"), page("c2"), page("c9")}, true, 4},
        {"the last page", node("c9"), {page("c1"), page("c9")}, true, 2},
        {"no page of it", node("c7"), {page("c1"), page("c2")}, false, 2},
        {"a shelf without a category", nullptr, {page("c1")}, false, 1},
        {"no pages", node("c1"), {}, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        provider->categoryViewProtocol = c.shown;
        browser.views = c.pages;
        browser.isOnlyFilters = true;
        ProductManager::main().needFetchFilters = true;
        EXPECT_EQ(shelf->resetToCurrentShelfProvider(), c.found);
        EXPECT_FALSE(ProductManager::main().needFetchFilters);
        advance(0.6);
        EXPECT_EQ(browser.views.size(), c.pagesLeft);
        // The pages end at the deepest page of the shown category.
        if (c.found) { EXPECT_EQ(browser.views.back()->getMainCategory()->categoryId(), c.shown->categoryId()); }
        EXPECT_EQ(browser.isOnlyFilters, !c.found);
    }
}

TEST_F(ShelfBarActionsTest, TheStarPulsesEveryEightTenthsUntilStopped) {
    const auto shelf = showFirstShelf();
    shelf->starBlinkingAnimation();
    ASSERT_NE(shelf->starButtonTimer, nullptr);
    EXPECT_TRUE(shelf->starButtonTimer->isValid());
    EXPECT_TRUE(shelf->starButtonTimer->repeats());
    EXPECT_DOUBLE_EQ(shelf->starButtonTimer->interval(), 0.8);
    const auto first = shelf->starButtonTimer;
    advance(0.85);
    // Each pulse replaces the timer: one at a time.
    EXPECT_NE(shelf->starButtonTimer, first);
    EXPECT_FALSE(first->isValid());
    const auto running = shelf->starButtonTimer;
    shelf->stopBlinkingStar();
    EXPECT_EQ(shelf->starButtonTimer, nullptr);
    EXPECT_FALSE(running->isValid());
}

TEST_F(ShelfBarActionsTest, AutoAddAndTheTorchAreOffAgainInTheNormalState) {
    media::CaptureDevice::setAuthorizationStatus(media::MediaType::video, media::AuthorizationStatus::authorized);
    const auto shelf = showFirstShelf();
    shelf->openCamera();
    settle();
    shelf->addToBasket();
    shelf->flash();
    ASSERT_TRUE(shelf->isAddToCartFromBarCode);
    ASSERT_TRUE(shelf->barCodeView->flashStatus);
    shelf->returnToNormalState();
    settle();
    EXPECT_FALSE(shelf->isAddToCartFromBarCode);
    EXPECT_FALSE(shelf->barCodeView->flashStatus);
}

/// The scanner's torch reports, as the event manager gets them.
class TorchEvents : public KovaEventManager {
public:
    void scanflashOn() override { torch.emplace_back("on"); }
    void scanflashOff() override { torch.emplace_back("off"); }
    std::vector<std::string> torch;
};

class TorchEventsLayer : public DefaultCustomizationLayer {
public:
    class Events : public EventCustomizationLayerProtocol {
    public:
        explicit Events(std::shared_ptr<TorchEvents> manager) : manager_(std::move(manager)) {}
        std::string getPrefixForUserId() const override { return {}; }
        std::shared_ptr<KovaEventManager> getCustomEventManager() const override { return manager_; }

    private:
        std::shared_ptr<TorchEvents> manager_;
    };
    std::shared_ptr<EventCustomizationLayerProtocol> eventMangerCustomizationLayer() const override { return slot_; }
    std::shared_ptr<TorchEvents> events = std::make_shared<TorchEvents>();

private:
    std::shared_ptr<Events> slot_ = std::make_shared<Events>(events);
};

TEST_F(ShelfBarActionsTest, TwoTorchTapsReportOnThenOffAndTheNormalStatesSwitchOffReportsOffToo) {
    const auto layer = std::make_shared<TorchEventsLayer>();
    CustomizationLayer::set(layer);
    ASSERT_EQ(KovaEventManager::current(), layer->events);
    media::CaptureDevice::setAuthorizationStatus(media::MediaType::video, media::AuthorizationStatus::authorized);
    const auto shelf = showFirstShelf();
    shelf->openCamera();
    settle();
    ASSERT_EQ(shelf->currentBottomBarState(), BottomBarState::cameraOpenState);
    // (Every arrival in the normal state reports the torch off, the first one included.)
    layer->events->torch.clear();
    shelf->flash();
    EXPECT_TRUE(shelf->barCodeView->flashStatus);
    shelf->flash();
    EXPECT_FALSE(shelf->barCodeView->flashStatus);
    EXPECT_EQ(layer->events->torch, (std::vector<std::string>{"on", "off"}));
    shelf->flash();
    shelf->returnToNormalState();
    settle();
    EXPECT_FALSE(shelf->barCodeView->flashStatus);
    EXPECT_EQ(layer->events->torch, (std::vector<std::string>{"on", "off", "on", "off"}));
}

// Opened from the search, the category browser waits for the search to close (0.45 s); from the
// normal state it opens at once.
TEST_F(ShelfBarActionsTest, TheCategoriesOpenAfterTheSearchHasClosed) {
    const auto shelf = showFirstShelf();
    shelf->openCats();
    drain();
    EXPECT_EQ(shelf->currentState(), ShelfViewControllerState::categoryViewState) << "at once from the normal state";
    settle(1);
    shelf->returnToNormalState();
    settle(1);
    ASSERT_EQ(shelf->currentState(), ShelfViewControllerState::normalState);

    shelf->search();
    settle(1);
    ASSERT_EQ(shelf->currentState(), ShelfViewControllerState::keyboardState);
    shelf->openCats();
    advance(0.44);
    EXPECT_NE(shelf->currentState(), ShelfViewControllerState::categoryViewState);
    advance(0.02);
    EXPECT_EQ(shelf->currentState(), ShelfViewControllerState::categoryViewState);
    settle(1);
    EXPECT_EQ(shelf->currentBottomBarState(), BottomBarState::categoriesOpenState);
}

// A long press on home takes the shelf back to its root shelf once, as the press begins: a
// banner goes, and no home page is pushed.
TEST_F(ShelfBarActionsTest, ALongPressOnHomeGoesBackToTheRootShelfOnceAsItBegins) {
    // The first shelf in a navigation stack, where the home page would be pushed.
    auto shelf = std::make_shared<ShelfViewController>();
    shelf->alreadySet = true;
    std::vector<std::string> ids;
    for (int i = 0; i < 12; ++i) ids.push_back(catalog.products[static_cast<std::size_t>(i)].id);
    shelf->dataManager.setProducts(shelf->createShelfProvider(ShelfProviderType::Category, ids), false);
    show(shelf, Container::navigation);
    settle();
    const auto bar = shelf->shelfBottomBar();
    ASSERT_TRUE(bar && bar->homeButton);
    ASSERT_FALSE(shelf->dataManager.shelfProvider()->isRootShelf());
    ui::BannerPresenter::Config config;
    config.duration = ui::BannerPresenter::Duration::forever();
    ui::BannerPresenter::shared().show(config, ui::View::make<ui::View>(ui::Rect{0, 0, 375, 80}));
    settle(1);
    ASSERT_NE(ui::BannerPresenter::shared().current(), nullptr);

    test::LogCapture log;
    touch().longPress(*bar->homeButton, 1.5);
    settle(1);
    EXPECT_EQ(shelf->currentState(), ShelfViewControllerState::normalState);
    EXPECT_TRUE(shelf->dataManager.shelfProvider()->isRootShelf()) << "the root shelf";
    EXPECT_EQ(ui::BannerPresenter::shared().current(), nullptr) << "the banner is gone";
    const auto lines = log.lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("Return to home page") != std::string::npos; }),
              1)
        << "once, not again on release";
    EXPECT_EQ(navigation()->topViewController(), shelf.get()) << "no home page";
}

}  // namespace
}  // namespace kartova
