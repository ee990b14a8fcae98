#include "ShelfCatalogueEdits.hpp"
#include "ShelfScreenTest.hpp"

#include "kartova/basket/BasketView.hpp"
#include "kartova/elements/extensions/TransitionAnimators.hpp"
#include "kartova/launch/HandWalkThrough.hpp"
#include "kartova/shelfparts/MultiShelfHelper.hpp"
#include "kartova/multishelf/MultiShelfTableViewCell.hpp"
#include "kartova/multishelf/MultiShelfViewController.hpp"
#include "kartova/productinfo/ProductPanoramicViewController.hpp"
#include "kartova/richcontent/RichContentViewController.hpp"
#include "kartova/shelfparts/ShelfConstants.hpp"
#include "kartova/shelf/ShelfScreens.hpp"
#include "kartova/shelfparts/strip/ShelfScrollView.hpp"
#include "kartova/shelfparts/tile/ProductView.hpp"
#include "kartova/storage/CatalogServices.hpp"
#include "kartova/storage/ManagerCategoryQueries.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/catalog/Categories.hpp"
#include "kartova/storage/catalog/ProductVariant.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"

#include "dispatch/MainQueue.hpp"
#include "support/LoopbackServer.hpp"
#include "ui/components/BannerPresenter.hpp"
#include "ui/components/SharedElementTransition.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controllers/WindowRoot.hpp"
#include "ui/testkit/TouchDriver.hpp"

#include "objectdb/RecordReads.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kartova::test {
namespace {

class ShelfEntryTest : public ShelfScreenTest {
protected:
    void SetUp() override {
        ShelfScreenTest::SetUp();
        registerShelfScreens(ui::ScreenRegistry::shared());
    }

    std::shared_ptr<ShelfViewController> shelfOn(const std::vector<std::string>& ids, int centre,
                                                 Container container = Container::bare) {
        auto shelf = std::make_shared<ShelfViewController>();
        shelf->alreadySet = true;
        shelf->dataManager.setProducts(shelf->createShelfProvider(ShelfProviderType::Category, ids), false);
        show(shelf, container);
        settle();
        if (const auto strip = shelf->shelfView.lock(); strip && centre != strip->centerProductIndex) {
            strip->scrollToIndex(centre, false, false, 0.3);
            settle();
        }
        return shelf;
    }

    static bool hasHeroId(const std::shared_ptr<ProductView>& tile) { return tile && !ui::sharedElementId(*tile).empty(); }

    static std::vector<std::string> shownIds(const ShelfViewController& shelf) {
        std::vector<std::string> ids;
        if (!shelf.dataManager.products) return ids;
        for (const auto& product : *shelf.dataManager.products) ids.push_back(product.productId());
        return ids;
    }
};

// Loaded behind another screen (the home page has it built at launch), the shelf makes its view
// tree in the loading turn and the rest a part per later turn; asked to finish (as appearing
// does), it is whole at once, and the turns left build nothing twice. Either way it ends as the
// screen a whole load makes.
TEST_F(ShelfEntryTest, ALoadInPartsBuildsTheRestInLaterTurnsAndEndsAsAWholeLoad) {
    const auto whole = std::make_shared<ShelfViewController>();
    whole->alreadySet = true;
    whole->loadViewIfNeeded();
    EXPECT_FALSE(whole->isLoadingInParts());
    ASSERT_NE(whole->categoriesVC, nullptr);
    const auto wholeSubviews = whole->view().subviews().size();
    const auto wholeConstraints = whole->view().constraints().size();

    for (const bool finishAtOnce : {false, true}) {
        SCOPED_TRACE(finishAtOnce ? "finished at once" : "built in later turns");
        auto shelf = std::make_shared<ShelfViewController>();
        shelf->alreadySet = true;
        shelf->loadViewInParts();
        ASSERT_TRUE(shelf->isViewLoaded());
        EXPECT_NE(shelf->shelfView.lock(), nullptr) << "the view tree comes in the loading turn";
        EXPECT_TRUE(shelf->isLoadingInParts());
        EXPECT_EQ(shelf->categoriesVC, nullptr);
        EXPECT_EQ(shelf->richContentVC, nullptr);

        // After each turn: which of the browser, the search field, the product panel, the rich
        // content panel's pages, its loaded view and the panel on the screen were built by then.
        // Then whether the strip was set up (its gestures made) and centred (its delegate and
        // indicator given).
        struct Built {
            bool browser, search, productPanel, richContentPages, richContentView, richContent, stripSetUp, stripCentred;
        };
        std::vector<Built> builtByTurn;
        const auto observer = dispatch::MainQueue::shared().addTurnObserver([&] {
            const auto& loading = shelf->richContentLoaded_;
            const auto strip = shelf->shelfView.lock();
            builtByTurn.push_back({shelf->categoriesVC != nullptr, shelf->searchField != nullptr,
                                   shelf->productInfoView != nullptr, loading && loading->vcArray.size() == RichContentViewController::kPoolSize,
                                   loading && loading->isViewLoaded(), shelf->richContentVC != nullptr,
                                   strip && strip->tapGesture() != nullptr,
                                   strip && strip->shelfDelegate != nullptr && shelf->shelfIndicatorView != nullptr});
        });
        if (finishAtOnce) shelf->finishLoadingParts();
        EXPECT_EQ(shelf->isLoadingInParts(), !finishAtOnce);
        const auto* browser = shelf->categoriesVC.get();
        drain();
        dispatch::MainQueue::shared().removeTurnObserver(observer);
        EXPECT_FALSE(shelf->isLoadingInParts());
        ASSERT_NE(shelf->categoriesVC, nullptr);
        EXPECT_NE(shelf->richContentVC, nullptr);
        ASSERT_NE(shelf->searchField, nullptr);
        EXPECT_EQ(shelf->searchField->accessibilityIdentifier(), "searchField");
        EXPECT_EQ(shelf->view().subviews().size(), wholeSubviews);
        EXPECT_EQ(shelf->view().constraints().size(), wholeConstraints);
        const auto someTurn = [&](bool (*apart)(const Built&)) {
            return std::any_of(builtByTurn.begin(), builtByTurn.end(), apart);
        };
        const bool browserBeforePanel = someTurn([](const Built& b) { return b.browser && !b.richContent; });
        const bool browserBeforeSearch = someTurn([](const Built& b) { return b.browser && !b.search; });
        const bool productPanelBeforeRichContent =
            someTurn([](const Built& b) { return b.productPanel && !b.richContentPages && !b.richContent; });
        const bool richContentPagesBeforeItsView =
            someTurn([](const Built& b) { return b.richContentPages && !b.richContentView && !b.richContent; });
        const bool richContentPagesBeforePlacing =
            someTurn([](const Built& b) { return b.richContentPages && b.richContentView && !b.richContent; });
        const bool stripSetUpBeforeCentred = someTurn([](const Built& b) { return b.stripSetUp && !b.stripCentred; });
        if (finishAtOnce) {
            EXPECT_EQ(shelf->categoriesVC.get(), browser) << "the turns left built the browser again";
            EXPECT_FALSE(browserBeforePanel);
            EXPECT_FALSE(productPanelBeforeRichContent);
            EXPECT_FALSE(richContentPagesBeforeItsView);
            EXPECT_FALSE(richContentPagesBeforePlacing);
            EXPECT_FALSE(stripSetUpBeforeCentred);
        } else {
            EXPECT_TRUE(browserBeforePanel) << "the browser and the rich content panel came in one turn";
            EXPECT_TRUE(browserBeforeSearch) << "the browser and the search field came in one turn";
            EXPECT_TRUE(productPanelBeforeRichContent) << "the product panel and the rich content panel came in one turn";
            EXPECT_TRUE(richContentPagesBeforeItsView) << "the rich content pages were made in the turn that loaded its view";
            EXPECT_TRUE(richContentPagesBeforePlacing) << "the rich content panel was loaded in the turn that placed it";
            EXPECT_TRUE(stripSetUpBeforeCentred) << "the strip was set up in the turn that centred it";
        }
    }
}

// Brought forward before its parts are built, the shelf finishes them as it appears: it comes on
// screen whole, with its browser and its search field.
TEST_F(ShelfEntryTest, AShelfShownBeforeItsPartsAreBuiltAppearsWhole) {
    auto shelf = std::make_shared<ShelfViewController>();
    shelf->alreadySet = true;
    shelf->loadViewInParts();
    ASSERT_TRUE(shelf->isLoadingInParts());
    // No turn runs between the load and the appearance.
    ui::setRootViewController(*windowPtr(), shelf);
    EXPECT_FALSE(shelf->isLoadingInParts());
    EXPECT_NE(shelf->categoriesVC, nullptr);
    ASSERT_NE(shelf->searchField, nullptr);
    EXPECT_EQ(shelf->searchField->accessibilityIdentifier(), "searchField");
    settle();
    EXPECT_NE(shelf->richContentVC, nullptr);
}

// The neighbours of the centre take part in the transition only where the shelf and the padded
// list hold the same ids beside the centred one.
TEST_F(ShelfEntryTest, NeighboursTakeTransitionIdsOnlyWhereBothListsAgree) {
    const std::string a = "100010", b = "100011", c = "100012", x = "100013";
    const std::string none(emptyStringID);
    struct Case {
        const char* name;
        std::vector<std::string> shelf;
        int centre;
        std::vector<std::string> padded;
        MultiShelfHeroTargets expected;
    };
    const std::vector<Case> cases{
        {"middle of a, b, c", {a, b, c}, 1, {none, a, b, c, none}, {a, c, b}},
        {"first product: the placeholder on the left", {a, b, c}, 0, {none, a, b, c, none}, {none, b, a}},
        {"a centre missing from the list", {a, x, c}, 1, {none, a, b, c, none}, {none, none, x}},
        {"an empty list", {a, b, c}, 1, {}, {none, none, none}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        auto shelf = shelfOn(test.shelf, test.centre);
        auto strip = shelf->shelfView.lock();
        ASSERT_TRUE(strip);
        for (int i = 0; i < 3; ++i) strip->viewFor(i)->clearHeroIds();
        EXPECT_EQ(shelf->hideDifferentProducts(test.padded, false), test.expected);
        EXPECT_EQ(hasHeroId(strip->viewFor(test.centre - 1)), test.expected.leftProduct != none);
        EXPECT_EQ(hasHeroId(strip->viewFor(test.centre + 1)), test.expected.rightProduct != none);
    }
}

TEST_F(ShelfEntryTest, PaddedListKeepsTheCategoryOrderAndPutsAMissingFocusInTheMiddle) {
    const auto category = Manager::DBGetCategoryByPrimaryKey(db::Value("c1-1"));
    ASSERT_TRUE(category);
    auto ids = category->getAvailableProductsPromoFirstIds();
    ASSERT_GE(ids.size(), 3u);
    auto expected = ids;
    expected.insert(expected.begin(), "-999");
    expected.push_back("-999");
    EXPECT_EQ(ShelfViewController::multiShelfPaddedIds(*category, ids[1]), expected);
    auto withStranger = expected;
    withStranger.insert(withStranger.begin() + static_cast<std::ptrdiff_t>(expected.size() / 2), "stranger");
    EXPECT_EQ(ShelfViewController::multiShelfPaddedIds(*category, "stranger"), withStranger);
}

// Opening the stacked shelves reads none of the category's products on the main thread when its
// row already holds them (the rows are read off it); the padded list is the same.
TEST_F(ShelfEntryTest, PaddedListTakesTheIdsTheCategorysRowHolds) {
    const auto category = Manager::DBGetCategoryByPrimaryKey(db::Value("c1-1"));
    ASSERT_TRUE(category);
    const auto ids = category->getAvailableProductsPromoFirstIds();
    ASSERT_GE(ids.size(), 3u);
    auto expected = ids;
    expected.insert(expected.begin(), "-999");
    expected.push_back("-999");
    MultiShelfHelper::multiShelfType() = MultiShelfType::regularPromotions;
    const auto row = *Manager::DBGetCategoryByPrimaryKey(db::Value("c1-1"));
    row.setCachedIdsForMultiShelf(ids);
    MultiShelfHelper::platformCategories() = {row};
    const auto fresh = *Manager::DBGetCategoryByPrimaryKey(db::Value("c1-1"));
    // The handles' own records loaded: what is counted below is the reading of the products.
    ASSERT_EQ(fresh.categoryId(), "c1-1");
    ASSERT_EQ(row.categoryId(), "c1-1");
    const auto before = db::statementsRunOnThisThread();
    EXPECT_EQ(ShelfViewController::multiShelfPaddedIds(fresh, ids[1]), expected);
    EXPECT_EQ(db::statementsRunOnThisThread() - before, 0u);
    // Another row type holds other ids: the category's own are read then.
    MultiShelfHelper::multiShelfType() = MultiShelfType::promotion;
    row.setCachedIdsForMultiShelf({ids[0]});
    EXPECT_EQ(ShelfViewController::multiShelfPaddedIds(fresh, ids[1]), expected);
}

// The multi-shelf button pushes the stacked shelves on the centred product's category; the shelf
// behind moves to the padded list, and a picked row comes back without its padding.
TEST_F(ShelfEntryTest, MultiShelfOpensOnTheCategoryAndTheChosenRowComesBack) {
    const auto category = Manager::DBGetCategoryByPrimaryKey(db::Value("c1-1"));
    ASSERT_TRUE(category);
    const auto ids = category->getAvailableProductsPromoFirstIds();
    ASSERT_GE(ids.size(), 3u);
    // As start-up wires it: the category queries read the shelf's products by position.
    catalogServices().shelfProductAt = [](std::int64_t index) -> std::optional<Product> {
        const auto& data = ShelfViewControllerDataManager::shared();
        if (index < 0 || index >= data.itemsCount()) return std::nullopt;
        auto found = data.getProduct(index);
        if (!found.isManaged()) return std::nullopt;
        return found;
    };
    auto shelf = shelfOn(ids, 1, Container::navigation);
    const auto categoryId = Manager::DBGetRelatedCategoryForProductInShelf(1);
    ASSERT_FALSE(categoryId.empty());
    ASSERT_NE(categoryId, "-999");
    const auto focused = shelf->getCentralProductID();

    shelf->showHideMultiShelf();
    EXPECT_FALSE(shelf->view().isUserInteractionEnabled()) << "no touches while the screens change";
    ASSERT_TRUE(MultiShelfHelper::catToProdTarget().count(categoryId));
    EXPECT_EQ(MultiShelfHelper::catToProdTarget()[categoryId].centerProduct, focused);
    settle(0.2);
    auto* navigation = shelf->navigationController();
    ASSERT_TRUE(navigation);
    auto* multi = dynamic_cast<MultiShelfViewController*>(navigation->topViewController());
    ASSERT_TRUE(multi) << "the stacked shelves are on top";
    EXPECT_EQ(multi->shelfCategory, std::optional<std::string>(categoryId));
    EXPECT_EQ(multi->focusedPRD, focused);
    EXPECT_EQ(multi->walkThroughViewModel, shelf->walkThroughViewModel) << "one hand-hint count for both screens";
    settle(0.5);
    EXPECT_TRUE(shelf->view().isUserInteractionEnabled());
    const auto padded = ShelfViewController::multiShelfPaddedIds(*Manager::DBGetCategoryByPrimaryKey(db::Value(categoryId)), focused);
    EXPECT_EQ(shelf->dataManager.cachedSortedProductsIds().front(), "-999") << "the shelf behind shows the padded list";

    // The stacked shelves open on the shelf's category, centred on its product.
    const auto& centre = MultiShelfHelper::centerCellIndexPath();
    ASSERT_TRUE(centre);
    auto* row = dynamic_cast<MultiShelfTableViewCell*>(multi->tableView->cellForRow(*centre));
    ASSERT_TRUE(row) << "the centred row is on screen";
    EXPECT_EQ(row->categoryID, categoryId);
    EXPECT_EQ(row->prds(), padded) << "the row shows the shelf's padded list";
    touch().tap(*multi->multiShelfButton);
    settle(1.2);
    EXPECT_EQ(navigation->topViewController(), shelf.get());
    const std::vector<std::string> unpadded(padded.begin() + 1, padded.end() - 1);
    EXPECT_EQ(shownIds(*shelf), unpadded);
    EXPECT_EQ(shelf->dataManager.shelfProvider()->type, ShelfProviderType::MultiShelf);
    EXPECT_EQ(shelf->currentCategoryID, categoryId);
    EXPECT_EQ(shelf->getCentralProductID(), focused) << "back on the product the row was centred on";
}

// Without a category for the centred product the shelf says so and stays, taking touches again.
TEST_F(ShelfEntryTest, NoCategoryShowsTheBannerAndStays) {
    catalogServices().shelfProductAt = [](std::int64_t) -> std::optional<Product> { return std::nullopt; };
    auto shelf = shelfOn({"100010", "100011", "100012"}, 1, Container::navigation);
    ASSERT_EQ(Manager::DBGetRelatedCategoryForProductInShelf(1), "") << "no product to go by, no root category";
    shelf->showHideMultiShelf();
    settle(1);
    EXPECT_TRUE(shelf->view().isUserInteractionEnabled());
    EXPECT_EQ(shelf->navigationController()->topViewController(), shelf.get());
    EXPECT_TRUE(MultiShelfHelper::catToProdTarget().empty());
    ASSERT_TRUE(ui::BannerPresenter::shared().current()) << "the no-category message";
}

// A long press opens the 360-degree viewer only for a real product whose first variant has one.
TEST_F(ShelfEntryTest, LongPressOpensThePanoramaOnlyForProductsThatHaveOne) {
    LoopbackServer videos;
    videos.on("GET", "/panorama/100011/360.mp4", Reply::text("missing", 404));
    Manager::defaultsSave(Json("http://127.0.0.1:" + std::to_string(videos.port()) + "/panorama/"),
                          "product_panorama.videos_url_template", DataStorageIdentificators::platform);
    const auto product = Manager::DBGetProductByID("100011");
    ASSERT_TRUE(product && product->productVariants().count() > 0);
    catalogueUpsert("ProductVariant",
                    {{"productVariantId", product->productVariants()[0].productVariantId()}, {"productVariantHas360", true}});

    struct Case {
        const char* name;
        std::string tileProduct;
        bool presents;
    };
    const std::vector<Case> cases{{"placeholder tile", "-999", false}, {"no panorama", "100012", false}, {"panorama", "100011", true}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        auto shelf = shelfOn({"100010", "100011", "100012"}, 1);
        auto tile = ui::View::make<ProductView>();
        tile->prdID = test.tileProduct;
        shelf->longPressed(*tile);
        settle(1);
        auto* panorama = dynamic_cast<ProductPanoramicViewController*>(shelf->presentedViewController());
        ASSERT_EQ(panorama != nullptr, test.presents);
        if (!panorama) continue;
        EXPECT_EQ(panorama->productId(), test.tileProduct);
        EXPECT_EQ(panorama->interactor, shelf->interactor) << "the swipe drives the shelf's interactor";
        EXPECT_EQ(shelf->currentTransitionState(), ShelfViewControllerTransitionState::productPanoramaTransition);
        auto* transitions = panorama->transitioningDelegate();
        ASSERT_TRUE(transitions);
        EXPECT_TRUE(std::dynamic_pointer_cast<PresentAnimator>(transitions->animationControllerForPresented(*panorama, *shelf, *shelf)));
        auto dismissal = transitions->animationControllerForDismissed(*panorama);
        ASSERT_TRUE(std::dynamic_pointer_cast<DismissAnimator>(dismissal));
        EXPECT_FALSE(transitions->interactionControllerForDismissal(*dismissal)) << "not interactive before a swipe";
        shelf->interactor->hasStarted = true;
        EXPECT_TRUE(transitions->interactionControllerForDismissal(*dismissal));
        shelf->interactor->hasStarted = false;
        auto plain = std::make_shared<ui::ViewController>();
        EXPECT_FALSE(transitions->animationControllerForPresented(*plain, *shelf, *shelf)) << "others get the system's";
        panorama->dismiss(false);
        settle(1);
    }
}

TEST_F(ShelfEntryTest, SmartShelfIdsAreKeptOnlyWhenOneIsNotEmpty) {
    auto shelf = shelfOn({"100010", "100011", "100012"}, 1);
    struct Case {
        const char* name;
        std::vector<std::string> received;
        std::optional<std::vector<std::string>> kept;
    };
    const std::vector<Case> cases{
        {"ids as received, blanks kept", {"100005", "", "100003"}, std::vector<std::string>{"100005", "", "100003"}},
        {"only blanks", {"", ""}, std::nullopt},
        {"nothing", {}, std::nullopt},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        shelf->smartShelfProductIds = std::vector<std::string>{"stale"};
        bool completed = false;
        shelf->updateSmartShelfProducts(test.received).startWithCompleted([&] { completed = true; });
        EXPECT_TRUE(completed);
        EXPECT_EQ(shelf->smartShelfProductIds, test.kept);
    }
}

// The hint counts only shelf time: 6 s, away, back, and it shows 4 s after the return, once,
// over the centred tile and the basket; the showing is counted in the store.
TEST_F(ShelfEntryTest, HandHintCountsShelfTimeAcrossVisitsAndShowsOnce) {
    const double start = clock().uptime();
    auto shelf = shelfOn({"100010", "100011", "100012"}, 1, Container::navigation);
    const auto overlayOn = [&] {
        for (const auto& sub : shelf->view().subviews()) {
            if (std::dynamic_pointer_cast<HandWalkThrough>(sub)) return true;
        }
        return false;
    };
    settle(6 - (clock().uptime() - start));
    auto* navigation = shelf->navigationController();
    ASSERT_TRUE(navigation);
    navigation->pushViewController(std::make_shared<ui::ViewController>(), false);
    settle(30);
    EXPECT_FALSE(overlayOn()) << "time away from the shelf does not count";
    navigation->popViewController(false);
    settle(3.4);
    EXPECT_FALSE(overlayOn());
    settle(1.2);
    EXPECT_TRUE(overlayOn()) << "shown at the fourth second after the return";
    EXPECT_EQ(Manager::defaultsGetInt(HandWalkThroughShelfViewModel::kCounterKey, DataStorageIdentificators::data), 1);
    settle(8);
    EXPECT_FALSE(overlayOn()) << "taken away once it has played";
    navigation->pushViewController(std::make_shared<ui::ViewController>(), false);
    settle(1);
    navigation->popViewController(false);
    settle(20);
    EXPECT_FALSE(overlayOn()) << "once per run";
    EXPECT_EQ(Manager::defaultsGetInt(HandWalkThroughShelfViewModel::kCounterKey, DataStorageIdentificators::data), 1);
}

// The hint may still be playing when it leaves the shelf's view (the shelf going away, the case
// ending): nothing then holds it, its animations included.
TEST_F(ShelfEntryTest, AHintThatLeavesTheShelfWhilePlayingIsReleased) {
    auto shelf = shelfOn({"100010", "100011", "100012"}, 1);
    std::weak_ptr<HandWalkThrough> hint;
    for (int second = 0; second < 15 && hint.expired(); ++second) {
        settle(1);
        for (const auto& sub : shelf->view().subviews()) {
            if (auto overlay = std::dynamic_pointer_cast<HandWalkThrough>(sub)) hint = overlay;
        }
    }
    ASSERT_FALSE(hint.expired()) << "the hint shows after ten seconds on the shelf";
    settle(1);  // into the hand's first pass
    ASSERT_TRUE(hint.lock()->superview()) << "still playing";
    hint.lock()->removeFromSuperview();
    drain();
    EXPECT_TRUE(hint.expired()) << "the playing hint keeps itself alive";
}

// The multi-shelf preparation shares the button ids with the stacked shelves' partners; without
// their filter or microphone the voice button shrinks away instead.
TEST_F(ShelfEntryTest, MultiShelfTransitionIdsFollowTheModuleSwitches) {
    using TM = ui::TransitionModifier;
    for (const bool partner : {false, true}) {
        SCOPED_TRACE(partner ? "filter on" : "both off");
        Manager::defaultsSave(Json(partner), "modules.stage2_filter_support", DataStorageIdentificators::platform);
        auto shelf = shelfOn({"100010", "100011", "100012"}, 1);
        shelf->setCurrentTransitionState(ShelfViewControllerTransitionState::multiShelfTransition);
        EXPECT_EQ(ui::sharedElementId(*shelf->multiShelfButton), "multishelfButton");
        EXPECT_EQ(ui::sharedElementId(*shelf->cartView.lock()), "cartView");
        EXPECT_EQ(ui::sharedElementId(*shelf->bottomBar), "bottomBar");
        EXPECT_EQ(ui::sharedElementId(*shelf->voiceButton), partner ? "voiceButton" : "");
        const auto expectedVoice = partner ? std::vector<TM>{TM::easeOut(), TM::forceNonFade(), TM::durationMatchLongest()}
                                           : std::vector<TM>{TM::translate(0, 44, 0), TM::scale(0.01), TM::forceAnimate(),
                                                             TM::forceNonFade(), TM::durationMatchLongest(), TM::easeInOut()};
        EXPECT_EQ(ui::transitionModifiers(*shelf->voiceButton), expectedVoice) << ui::toString(ui::transitionModifiers(*shelf->voiceButton));
        const double bottomHeight = shelf->heroBottomHeight();
        const std::vector<TM> cart{TM::whenAppearing({TM::delay(0.4), TM::easeOut(), TM::duration(0.3), TM::forceNonFade(),
                                                      TM::translate(0, bottomHeight, 0)}),
                                   TM::whenDisappearing({TM::zPosition(0), TM::forceNonFade(), TM::duration(0.3), TM::easeIn(),
                                                         TM::translate(0, bottomHeight, 0)})};
        EXPECT_EQ(ui::transitionModifiers(*shelf->cartView.lock()), cart);
    }
}

TEST_F(ShelfEntryTest, NavigationIdsSwapWithReversedItemsAndSomeStatesPrepareNothingElse) {
    auto shelf = shelfOn({"100010", "100011", "100012"}, 1);
    for (const auto state : {ShelfViewControllerTransitionState::homePageSelectTransition,
                             ShelfViewControllerTransitionState::selectPlatformTransition,
                             ShelfViewControllerTransitionState::productPanoramaTransition}) {
        ui::setTransitionModifiers(*shelf->multiShelfButton, {});
        ui::setSharedElementId(*shelf->bottomBar, "");
        shelf->setCurrentTransitionState(state);
        EXPECT_EQ(ui::sharedElementId(*shelf->bottomBar), "bottomBar") << "the bar ids are refreshed";
        EXPECT_TRUE(ui::transitionModifiers(*shelf->multiShelfButton).empty()) << "nothing else is prepared";
    }
    if (shelf->userCityLabel) {
        EXPECT_EQ(ui::sharedElementId(*shelf->userCityLabel),
                  ShelfConstants::checkReversedNavigationBarItems() ? "platformButton" : "cityLabel");
    }
}

}  // namespace
}  // namespace kartova::test
