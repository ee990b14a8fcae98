// The rich content pages as the running shelf serves them: refreshing them when the panel opens
// or closes, sharing a content item, and the roads from elsewhere (a word search, a link, a
// promotion, an add from a full-size page, a spoken content title) that fold a full-size page.
#include "ShelfCatalogueEdits.hpp"
#include "ShelfScreenTest.hpp"

#include "CatalogGenerator.hpp"
#include "kartova/shelfparts/ShelfViewControllerDataManager.hpp"

#include "kartova/launch/HandWalkThrough.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"

#include "kartova/basket/BasketView.hpp"
#include "kartova/carts/Cart.hpp"
#include "kartova/categories/CategoryController.hpp"
#include "kartova/categories/views/CategoriesView.hpp"
#include "kartova/storage/DataCustomizationLayerProtocol.hpp"
#include "kartova/elements/widgets/LayoutConstants.hpp"
#include "kartova/carts/CartsManagerProtocol.hpp"
#include "kartova/customization/KartovaService.hpp"
#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "kartova/richcontent/RichContentViewController.hpp"
#include "kartova/elements/widgets/ShelfViewControllerSearchTextField.hpp"
#include "kartova/storage/ContentManager.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"

#include "support/LoopbackServer.hpp"
#include "support/SharedCatalogue.hpp"
#include "foundation/NotificationCenter.hpp"
#include "ui/app/Application.hpp"
#include "ui/app/Window.hpp"
#include "ui/layout/LayoutConstraint.hpp"
#include "ui/components/InAppBanner.hpp"
#include "ui/components/MessageView.hpp"
#include "ui/controllers/ActivityViewController.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controls/Button.hpp"
#include "ui/images/Image.hpp"
#include "kartova/slots/CustomizationLayer.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace kartova::test {
namespace {

using RS = ShelfViewControllerState;

class ShelfRichContentRoads : public ShelfScreenTest {
protected:
    void SetUp() override {
        ShelfScreenTest::SetUp();
        // These tests keep the shelf up past the hand hint's ten seconds; the hint is not theirs.
        Manager::defaultsSave(Json(HandWalkThroughShelfViewModel::maximumShowinTimes),
                              HandWalkThroughShelfViewModel::kCounterKey, DataStorageIdentificators::data);
        ASSERT_NO_FATAL_FAILURE(showShelfWithTwoArticles());
    }

    /// The two articles in the catalogue and a category's shelf on screen with its rich content
    /// pages; the shelf's own smart shelf `smart` when given.
    void showShelfWithTwoArticles(const std::vector<std::string>& smart = {}) {
        addRichContent(1, "Winter soups", "https://content.brenmoor.example/soups.html", {"100020", "100021", "100022"});
        addRichContent(2, "Quick picks", "https://content.brenmoor.example/picks.html", {"100011", "100030", "100031"});
        auto made = std::make_shared<ShelfViewController>();
        made->alreadySet = true;
        if (!smart.empty()) made->smartShelfProductIds = smart;
        made->dataManager.setProducts(made->createShelfProvider(ShelfProviderType::Category,
                                                                std::vector<std::string>{"100010", "100011", "100012"}),
                                      false);
        shelf = show(made, Container::navigation);
        settle();
        ASSERT_TRUE(shelf->richContentVC);
    }

    /// A catalogue whose root holds the top categories, and a shelf on it with the same contents
    /// and the personal smart shelf the backend gave.
    void showBrowsableShelf() {
        catalog_generator::CatalogSpec spec;
        spec.products = 200;
        spec.rootCategory = true;
        test::writeSharedCatalogue(spec, root() / "browsed.kdb");
        Manager::platformRealmConfigurator(root() / "browsed.kdb");
        ShelfViewControllerDataManager::resetShared();
        ASSERT_NO_FATAL_FAILURE(showShelfWithTwoArticles(smartShelf));
    }
    const std::vector<std::string> smartShelf{"100050", "100051", "100052", "100053", "100054"};

    RichContentViewController& pages() { return *shelf->richContentVC; }

    void openPanel() {
        shelf->showHideRichContent(false, 0, false, true, false);
        settle();
        ASSERT_EQ(shelf->currentState(), RS::richContentViewState);
    }
    void openFullSize() {
        openPanel();
        shelf->openFullSize();
        settle();
        ASSERT_EQ(shelf->currentState(), RS::richContentFullViewState);
    }
    /// The focused content becomes page `page` (1-based) as a finished swipe leaves it.
    void swipeTo(int page) {
        auto& pager = *pages().viewPager->scrollView;
        pager.setContentOffset({pager.bounds().size.width * page, 0});
        pages().viewPager->scrollViewDidEndDecelerating(pager);
        settle();
    }

    ui::ActivityViewController* shareSheet() const {
        // The shelf's stack presents for it.
        return dynamic_cast<ui::ActivityViewController*>(navigation()->presentedViewController());
    }

    static std::int64_t quantityOf(const std::optional<Cart>& cart, const std::string& id) {
        auto carts = CartsManager::current();
        const auto line = carts ? carts->fetchCartProduct(cart, id, true) : std::nullopt;
        return line ? line->quantity() : 0;
    }

    std::shared_ptr<ShelfViewController> shelf;
};

// ---- Refresh -----------------------------------------------------------------------------------

// With the panel open a refresh only pauses the pages; with it closed the pages are made again
// and the pager comes back to the page it was on; without a focused content nothing happens.
TEST_F(ShelfRichContentRoads, ARefreshRebuildsThePagesOnlyWhileThePanelIsClosed) {
    openPanel();
    swipeTo(2);
    const auto open = pages().vcArray;
    shelf->setRichContentData();
    drain();
    EXPECT_EQ(pages().vcArray, open) << "not reloaded while open";

    shelf->returnToNormalState();
    settle();
    ASSERT_EQ(shelf->currentState(), RS::normalState);
    const auto closed = pages().vcArray;
    shelf->setRichContentData();
    EXPECT_NE(pages().vcArray, closed) << "reloaded";
    drain();
    EXPECT_EQ(pages().viewPager->currentPosition, 2);
    EXPECT_DOUBLE_EQ(pages().viewPager->scrollView->contentOffset().x, 2 * pages().viewPager->scrollView->bounds().size.width);
    EXPECT_EQ(pages().topBar->titleLabel->text(), "Quick picks");

    ContentManager::main().focusedContent.reset();
    const auto unfocused = pages().vcArray;
    shelf->setRichContentData();
    drain();
    EXPECT_EQ(pages().vcArray, unfocused);
}

// ---- Share -------------------------------------------------------------------------------------

class ShelfRichContentShare : public ShelfRichContentRoads {
protected:
    void SetUp() override {
        ShelfRichContentRoads::SetUp();
        const auto data = ui::Image::filled({8, 8}, ui::Color::redColor(), 1)->pngData();
        Reply picture;
        picture.body.assign(data.begin(), data.end());
        picture.contentType = "image/png";
        server.on("GET", "/soup.png", picture);
        server.on("GET", "/gone.png", Reply::text("gone", 404));
    }
    static Content content(std::int64_t id, const std::string& title, const std::string& body, const std::string& image) {
        catalogueUpsert("Content", {{"contentId", id},
                                    {"contentType", "article"},
                                    {"contentTitle", title},
                                    {"contentBodyUrl", body},
                                    {"contentImageUrl", image}});
        return *Manager::DBGetRichContentByID(id);
    }

    LoopbackServer server;
};

// The sheet offers the title, the body's address when it forms one, and the picture once it has
// come; the system's print, contact and copy services are left out.
TEST_F(ShelfRichContentShare, TheSheetCarriesWhatTheContentHas) {
    using Item = ui::ActivityItem;
    struct Case {
        const char* what;
        std::string body, image;
        std::vector<Item::Kind> items;
    };
    const std::vector<Case> cases = {
        {"the title alone", "", "", {Item::Kind::text}},
        {"a body that is no address", "two words", "", {Item::Kind::text}},
        {"title and body", "https://content.brenmoor.example/tea.html", "", {Item::Kind::text, Item::Kind::url}},
        {"title, body and picture", "https://content.brenmoor.example/tea.html", server.url("/soup.png"),
         {Item::Kind::text, Item::Kind::url, Item::Kind::image}},
    };
    std::int64_t id = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        shelf->share(content(++id, "Tea time", c.body, c.image));
        ASSERT_TRUE(runUntil([&] { return shareSheet() != nullptr; }, 5));
        settle();
        auto* sheet = shareSheet();
        std::vector<Item::Kind> kinds;
        for (const auto& item : sheet->activityItems()) kinds.push_back(item.kind);
        EXPECT_EQ(kinds, c.items);
        EXPECT_EQ(sheet->activityItems().front().text, "Tea time");
        if (!c.body.empty() && kinds.size() > 1) {
            EXPECT_EQ(sheet->activityItems()[1].text, c.body);
        }
        if (kinds.size() > 2) {
            ASSERT_TRUE(sheet->activityItems()[2].image);
            EXPECT_EQ(sheet->activityItems()[2].image->pixelWidth(), 8);
        }
        auto excluded = sheet->excludedActivityTypes();
        std::sort(excluded.begin(), excluded.end());
        std::vector<std::string> expected{ui::ActivityType::print, ui::ActivityType::assignToContact,
                                          ui::ActivityType::copyToPasteboard};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(excluded, expected);
        sheet->cancel();
        settle();
        ASSERT_EQ(shareSheet(), nullptr);
    }
}

// A share the shopper carries out through one of the device's services earns the thumbs-up
// banner; one cancelled in the sheet shows nothing.
TEST_F(ShelfRichContentShare, ACompletedShareShowsTheThumbsUpAndACancelledOneNothing) {
    class MessageActivity : public ui::Activity {
    public:
        std::string activityType() const override { return "message"; }
        std::string activityTitle() const override { return "Message"; }
        void perform(const std::vector<ui::ActivityItem>& items) override { sent.push_back(items.front().text); }
        std::vector<std::string> sent;
    };
    auto message = std::make_shared<MessageActivity>();
    ui::ActivityViewController::setDeviceActivities({message});
    // The text of the message card in the banner window on screen, if any.
    const auto bannerText = [] {
        const auto* banner = ui::InAppBanner::current();
        if (!banner) return std::string();
        std::vector<const ui::View*> pending{&banner->window()};
        while (!pending.empty()) {
            const auto* view = pending.back();
            pending.pop_back();
            if (const auto* card = dynamic_cast<const ui::MessageView*>(view)) return card->bodyLabel().text();
            for (const auto& child : view->subviews()) pending.push_back(child.get());
        }
        return std::string();
    };
    std::int64_t id = 30;
    for (const bool completed : {false, true}) {
        SCOPED_TRACE(completed ? "completed" : "cancelled");
        shelf->share(content(++id, "Tea time", "https://content.brenmoor.example/tea.html", ""));
        ASSERT_TRUE(runUntil([&] { return shareSheet() != nullptr; }, 5));
        settle();
        if (completed) {
            ASSERT_TRUE(shareSheet()->chooseActivity("message"));
        } else {
            shareSheet()->cancel();
        }
        settle(0.5);
        ASSERT_EQ(shareSheet(), nullptr);
        EXPECT_EQ(bannerText(), completed ? "\U0001F44D\U0001F44D\U0001F44D" : "");
        EXPECT_EQ(message->sent, completed ? std::vector<std::string>{"Tea time"} : std::vector<std::string>{});
    }
}

// A picture that cannot be fetched ends the share without a sheet.
TEST_F(ShelfRichContentShare, APictureThatCannotBeFetchedOpensNoSheet) {
    shelf->share(content(20, "Tea time", "https://content.brenmoor.example/tea.html", server.url("/gone.png")));
    ASSERT_TRUE(server.waitForCount("/gone.png", 1));
    settle(1);
    EXPECT_EQ(shareSheet(), nullptr);
}

// The page's share button shares the page in front.
TEST_F(ShelfRichContentShare, ThePagesShareButtonSharesThePageInFront) {
    openPanel();
    swipeTo(2);
    pages().topBar->shareButton->sendActionsForControlEvents(ui::touchUpInside);
    ASSERT_TRUE(runUntil([&] { return shareSheet() != nullptr; }, 5));
    const auto& items = shareSheet()->activityItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].text, "Quick picks");
    EXPECT_EQ(items[1].text, "https://content.brenmoor.example/picks.html");
}

// ---- Roads that fold a full-size page ----------------------------------------------------------------

// A word search, a product link and a promotion link each take the page out of full size; the
// panel stays open.
TEST_F(ShelfRichContentRoads, SearchesAndLinksFoldAFullSizePage) {
    catalogueUpsert("Promotion", {{"promotionId", "winter-deal"}, {"promotionLink", "winter-deal"},
                                  {"promotionDescription", "Winter deal"}});
    const auto name = Manager::DBGetProductByID("100040")->productName();
    const auto word = name.substr(0, name.find(' '));
    ASSERT_FALSE(word.empty());
    ASSERT_TRUE(KartovaService::main().pushDelegate());
    struct Case {
        const char* what;
        std::function<void()> road;
    };
    const std::vector<Case> cases = {
        {"a word search", [&] { shelf->detectWord(word, false, false, {}, false, false, true, nullptr); }},
        {"a product link", [] { KartovaService::main().showProduct("100007", false, false); }},
        {"a promotion link", [] { KartovaService::main().showPromotion("winter-deal", {}, false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        openFullSize();
        c.road();
        // The search answers from a thread of its own and folds the page a moment later.
        ASSERT_TRUE(runUntil([&] {
            advance(0.05);
            return shelf->currentState() != RS::richContentFullViewState;
        }, 5));
        settle();
        EXPECT_EQ(shelf->currentState(), RS::richContentViewState);
        shelf->returnToNormalState();
        settle();
    }
}

// An add from a full-size page leaves full size, centres the product and adds one unit a little
// later; the same link outside full size does nothing.
TEST_F(ShelfRichContentRoads, AnAddFromAFullSizePageLeavesFullSizeAndAdds) {
    const auto drawer = shelf->cartView.lock();
    ASSERT_TRUE(drawer);
    KartovaService::main().addProduct("100012");
    settle(1);
    EXPECT_EQ(quantityOf(drawer->focusedBasket(), "100012"), 0) << "not in full size";

    openFullSize();
    KartovaService::main().addProduct("100012");
    drain();
    EXPECT_NE(shelf->currentState(), RS::richContentFullViewState);
    settle(2);
    EXPECT_EQ(shelf->getCentralProductID(), "100012");
    EXPECT_EQ(quantityOf(drawer->focusedBasket(), "100012"), 1);
}

// A spoken content title brings its page to the front; an unknown one turns the field red.
TEST_F(ShelfRichContentRoads, ASpokenContentTitleScrollsThePagerToIt) {
    openPanel();
    swipeTo(1);
    shelf->detectRichContent("Quick picks");
    settle();
    EXPECT_EQ(pages().viewPager->currentPosition, 2);
    EXPECT_EQ(ContentManager::main().focusedContent->contentId(), 2);
    ASSERT_TRUE(shelf->searchField);
    EXPECT_EQ(shelf->searchField->text(), "Quick picks");
    EXPECT_EQ(shelf->searchField->textColor(),
              ResourceManager::shared().UIColorBy(keys::theme::BottomBar::searchFieldTextColor));

    shelf->detectRichContent("Summer salads");
    settle();
    EXPECT_EQ(pages().viewPager->currentPosition, 2);
    EXPECT_EQ(shelf->searchField->text(), "Summer salads");
    EXPECT_EQ(shelf->searchField->textColor(), ui::Color::redColor());

    // Dictation's direction marks do not hide a title, as in the rich content bars.
    swipeTo(1);
    shelf->detectRichContent("\u200fQuick picks\u200e");
    settle();
    EXPECT_EQ(pages().viewPager->currentPosition, 2);
}

// ---- Observers and resets ----------------------------------------------------------------------

// What the shelf does when a window is hidden, the status bar changes, it leaves the screen, or
// the shopper comes back from the profile or the checkout after changing the store (or not).
TEST_F(ShelfRichContentRoads, ObserversAndResetsOfTheShelf) {
    ASSERT_NO_FATAL_FAILURE(showBrowsableShelf());
    const auto& smart = smartShelf;
    auto& app = ui::Application::shared();
    const double statusBar = app.statusBarFrame().size.height;
    const auto fakeBarY = [&] { return shelf->fakeNavigationBar ? shelf->fakeNavigationBar->frame().origin.y : -1.0; };
    const auto position = [&] { return shelf->richContentPosition->constant(); };
    const auto browserPages = [&] { return shelf->categoriesVC->views.size(); };
    const auto drillIntoACategory = [&] {
        const auto page = std::dynamic_pointer_cast<CategoriesView>(shelf->categoriesVC->views.back());
        ASSERT_TRUE(page);
        for (const auto& node : page->catArray) {
            if (!node->isSubCategoriesExist()) continue;
            shelf->categoriesVC->didSelect(node, true);
            settle();
            ASSERT_EQ(browserPages(), 2u);
            return;
        }
        FAIL() << "no category with subcategories on the root page";
    };
    // The shelf covered by another screen and shown again, coming back as `from`.
    const auto leaveAndComeBack = [&](ShelfViewControllerTransitionState from) {
        shelf->setCurrentTransitionState(from);
        navigation()->pushViewController(std::make_shared<ui::ViewController>(), false);
        settle();
        navigation()->popViewController(false);
        settle(1);
    };
    const auto dataLayer = [] { return CustomizationLayer::current()->data(); };
    const std::vector<std::string> shown{"100010", "100011", "100012"};

    struct Case {
        const char* what;
        std::function<void()> setUp;
        std::function<void()> event;
        std::function<void()> check;
    };
    double before = 0;
    const std::vector<Case> cases = {
        {"a window hidden in full size places the fake bar by the gap above the page",
         [&] {
             openFullSize();
             ASSERT_DOUBLE_EQ(fakeBarY(), -(statusBar + 44)) << "full size hides the whole bar";
         },
         [&] { foundation::NotificationCenter::defaultCenter().post(ui::Window::didBecomeHiddenNotification, nullptr); },
         [&] {
             settle();
             EXPECT_DOUBLE_EQ(fakeBarY(), std::round(statusBar) - (statusBar + 44));
         }},
        {"a window hidden at partial height moves nothing",
         [&] {
             openPanel();
             before = fakeBarY();
         },
         [&] { foundation::NotificationCenter::defaultCenter().post(ui::Window::didBecomeHiddenNotification, nullptr); },
         [&] {
             settle();
             EXPECT_DOUBLE_EQ(fakeBarY(), before);
         }},
        {"a status bar change in full size fits the page to the new height",
         [&] { openFullSize(); },
         [&] { app.setStatusBarHeight(statusBar + 20); },
         [&] {
             settle();
             EXPECT_DOUBLE_EQ(position(), LayoutConstants::mainScreenHeight() - (statusBar + 20));
             app.setStatusBarHeight(statusBar);
         }},
        {"a status bar change at partial height leaves the page",
         [&] {
             openPanel();
             before = position();
         },
         [&] { app.setStatusBarHeight(statusBar + 20); },
         [&] {
             settle();
             EXPECT_DOUBLE_EQ(position(), before);
             app.setStatusBarHeight(statusBar);
         }},
        {"leaving the shelf takes the category browser back to its root",
         [&] { drillIntoACategory(); },
         [&] {
             navigation()->pushViewController(std::make_shared<ui::ViewController>(), false);
             settle();
         },
         [&] {
             EXPECT_EQ(browserPages(), 1u);
             navigation()->popViewController(false);
             settle(1);
         }},
        {"back from the profile after a store change: the personal shelf, the browser and the contents anew",
         [&] {
             ContentManager::main().loadedContent.reset();
             dataLayer()->setDidChangeStore(true);
         },
         [&] { leaveAndComeBack(ShelfViewControllerTransitionState::profileTransition); },
         [&] {
             EXPECT_FALSE(dataLayer()->didChangeStore());
             EXPECT_EQ(shelf->dataManager.shelfProvider()->type, ShelfProviderType::SmartShelf);
             EXPECT_EQ(shelf->dataManager.itemsCount(), static_cast<std::int64_t>(smart.size()));
             EXPECT_EQ(browserPages(), 1u);
             ASSERT_TRUE(ContentManager::main().loadedContent);
             EXPECT_EQ(ContentManager::main().loadedContent->count(), 2u);
         }},
        {"back from the checkout after a store change: the same",
         [&] {
             ContentManager::main().loadedContent.reset();
             dataLayer()->setDidChangeStore(true);
         },
         [&] { leaveAndComeBack(ShelfViewControllerTransitionState::purchaseTransition); },
         [&] {
             EXPECT_FALSE(dataLayer()->didChangeStore());
             EXPECT_EQ(shelf->dataManager.shelfProvider()->type, ShelfProviderType::SmartShelf);
             ASSERT_TRUE(ContentManager::main().loadedContent);
         }},
        {"back from the profile without a store change: the shelf as it was",
         [&] { ContentManager::main().loadedContent.reset(); },
         [&] { leaveAndComeBack(ShelfViewControllerTransitionState::profileTransition); },
         [&] {
             EXPECT_EQ(shelf->dataManager.shelfProvider()->type, ShelfProviderType::Category);
             EXPECT_EQ(shelf->dataManager.itemsCount(), 3);
             EXPECT_FALSE(ContentManager::main().loadedContent);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        shelf->dataManager.setProducts(shelf->createShelfProvider(ShelfProviderType::Category, shown), false);
        c.setUp();
        c.event();
        c.check();
        // The page is closed for the next case; a shelf mode does not close it.
        if (shelf->currentState() == RS::richContentFullViewState) {
            shelf->closeFullSize();
            settle();
        }
        if (shelf->currentState() == RS::richContentViewState) {
            shelf->showHideRichContent(true, 0, false, true, false);
            settle();
        }
        shelf->returnToNormalState();
        settle();
        ASSERT_EQ(shelf->currentState(), RS::normalState);
    }
}

// Back from the profile after a store change the shelf starts over from its personal shelf, and
// its category browser is built again at the root in its category mode: the filters-only mode the
// shopper left it in (through the bar's filter button) does not outlive the change.
TEST_F(ShelfRichContentRoads, AStoreChangeStartsTheShelfAndItsBrowserOverFromTheRoot) {
    ASSERT_NO_FATAL_FAILURE(showBrowsableShelf());
    auto& browser = *shelf->categoriesVC;
    const auto rootPage = std::dynamic_pointer_cast<CategoriesView>(browser.views.back());
    ASSERT_TRUE(rootPage);
    CategoryViewProtocol::Node chosen;
    for (const auto& node : rootPage->catArray) {
        if (node->isSubCategoriesExist()) chosen = node;
    }
    ASSERT_TRUE(chosen) << "a category with subcategories on the root page";
    shelf->showHideCategories(false, 0);
    settle(1);
    browser.didSelect(chosen, true);
    settle(1);
    ASSERT_EQ(shelf->dataManager.shelfProvider()->type, ShelfProviderType::Category);
    shelf->returnToNormalState();
    settle(1);
    shelf->filterButtonAction();
    settle(1);
    ASSERT_EQ(shelf->currentState(), RS::categoryViewState);
    ASSERT_TRUE(browser.isOnlyFilters) << "the filters of the category's shelf";
    ASSERT_GT(browser.views.size(), 1u);

    CustomizationLayer::current()->data()->setDidChangeStore(true);
    shelf->setCurrentTransitionState(ShelfViewControllerTransitionState::profileTransition);
    navigation()->pushViewController(std::make_shared<ui::ViewController>(), false);
    settle();
    navigation()->popViewController(false);
    settle(1);

    EXPECT_FALSE(CustomizationLayer::current()->data()->didChangeStore());
    EXPECT_EQ(shelf->dataManager.shelfProvider()->type, ShelfProviderType::SmartShelf);
    EXPECT_EQ(browser.views.size(), 1u);
    EXPECT_FALSE(browser.isOnlyFilters) << "back in its category mode";
    EXPECT_EQ(shelf->currentState(), RS::normalState);
}

}  // namespace
}  // namespace kartova::test
