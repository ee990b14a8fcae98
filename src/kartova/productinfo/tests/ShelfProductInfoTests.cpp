#include "ProductInfoTest.hpp"

#include "kartova/basket/BasketEngineView.hpp"
#include "kartova/basket/BasketView.hpp"
#include "kartova/basket/DefaultBuyButtonView.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/elements/widgets/LayoutConstants.hpp"
#include "kartova/shelfparts/MultiShelfCollectionViewCell.hpp"
#include "kartova/productinfo/AlternativeProductsCell.hpp"
#include "kartova/productinfo/ProductInfoSections.hpp"
#include "kartova/shelf/tests/ShelfCatalogueEdits.hpp"
#include "kartova/shelfparts/tile/ProductView.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/shelf/ShelfViewController.hpp"
#include "kartova/shelfparts/ShelfViewControllerDataManager.hpp"
#include "kartova/shelf/tests/ShelfScreenTest.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"

#include "ui/layers/ShapeLayers.hpp"
#include "ui/layout/LayoutConstraint.hpp"
#include "ui/views/CollectionView.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace kartova {
namespace {

using State = ShelfViewControllerState;

/// The shelf over the generated catalogue, with the recording event manager.
class ShelfProductInfoTest : public test::ShelfScreenTest {
protected:
    void SetUp() override {
        ShelfScreenTest::SetUp();
        layer = std::make_shared<test::ProductInfoRecordingLayer>();
        CustomizationLayer::set(layer);
        shelf = showShelf({"100000", "100001", "100002", "100003"});
        ASSERT_TRUE(shelf->productInfoView);
    }

    Product centred() { return *shelf->getCentralProduct(); }
    double open() const { return LayoutConstants::productInfoViewHeight(); }

    std::shared_ptr<test::ProductInfoRecordingLayer> layer;
    std::shared_ptr<ShelfViewController> shelf;
};

TEST_F(ShelfProductInfoTest, OpeningShowsTheCentredProductAndAnotherRequestClosesTheDrawer) {
    const auto product = centred();
    shelf->openProductInfo(product, std::nullopt, std::nullopt, false, false);
    EXPECT_EQ(shelf->currentState(), State::normalState);  // the step runs on a later turn
    settle();
    EXPECT_EQ(shelf->currentState(), State::productInfoViewState);
    EXPECT_DOUBLE_EQ(shelf->productInfoRaise(), open());
    auto* drawer = dynamic_cast<ProductInfoView*>(shelf->productInfoView.get());
    ASSERT_NE(drawer, nullptr);
    EXPECT_EQ(drawer->productId, product.productId());
    EXPECT_EQ(layer->events->opened, std::vector<std::string>{product.productId()});

    shelf->openProductInfo(product, std::nullopt, std::nullopt, false, false);
    settle();
    EXPECT_EQ(shelf->currentState(), State::normalState);
    EXPECT_DOUBLE_EQ(shelf->productInfoRaise(), 0);
    EXPECT_EQ(layer->events->closed, std::vector<std::string>{product.productId()});
}

// The open drawer's foot lies under the shelf's bottom row (the basket's tab between the side
// buttons): its list fades out just above the row, so no row of it is drawn under the buttons.
TEST_F(ShelfProductInfoTest, TheOpenDrawerFadesOutAboveTheShelfsBottomRow) {
    shelf->openProductInfo(centred(), std::nullopt, std::nullopt, false, false);
    settle();
    ASSERT_EQ(shelf->currentState(), State::productInfoViewState);
    auto& drawer = *shelf->productInfoView;
    const auto fade = std::dynamic_pointer_cast<ui::GradientLayer>(drawer.layer().mask());
    ASSERT_TRUE(fade);
    const ui::Rect inWindow = drawer.convertRectTo(drawer.bounds(), nullptr);
    // What the mask lets through at a height of the screen, 0 (nothing) to 1 (all).
    const auto shownAt = [&](double y) { return fade->colorAt((y - inWindow.minY()) / inWindow.height()).alpha; };
    ASSERT_TRUE(shelf->multiShelfButton && shelf->voiceButton);
    const auto inWindowOf = [](const ui::View& view) { return view.convertRectTo(view.bounds(), nullptr); };
    const double rowTop = std::min(inWindowOf(*shelf->multiShelfButton).minY(), inWindowOf(*shelf->voiceButton).minY());
    const auto basket = shelf->cartView.lock();
    ASSERT_TRUE(basket);
    EXPECT_GE(inWindowOf(*basket).minY(), rowTop - 0.5) << "the basket's tab stands in the row";
    EXPECT_LT(rowTop, inWindow.maxY());
    for (const double y : {rowTop, rowTop + 10, inWindow.maxY() - 1}) EXPECT_DOUBLE_EQ(shownAt(y), 0) << y;
    for (const double y : {inWindow.minY() + 1, rowTop - 13}) EXPECT_DOUBLE_EQ(shownAt(y), 1) << y;
}

TEST_F(ShelfProductInfoTest, OnlyTheLastOfTwoQuickRequestsRuns) {
    const auto product = centred();
    shelf->showHideProductInfoView(false, 0.6, product, std::nullopt, std::nullopt, false, false);
    advance(0.2);
    shelf->showHideProductInfoView(true, 0, std::nullopt, std::nullopt, std::nullopt, false, false);
    settle();
    EXPECT_EQ(shelf->currentState(), State::normalState);
    EXPECT_TRUE(layer->events->opened.empty());
}

TEST_F(ShelfProductInfoTest, ReleaseSnapsBackOrClosesByHeightAndSpeed) {
    struct Case {
        const char* name;
        double fraction;  // of the open height at release
        double seconds;   // since the drag began
        bool closes;
    };
    const std::vector<Case> cases = {
        {"slow release at 76%", 0.76, 2.0, false},
        {"slow release at 74%", 0.74, 2.0, true},
        {"fast flick at 90%", 0.90, 0.02, true},  // 36 points in 20 ms
        {"slow pull at 90%", 0.90, 1.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shelf->openProductInfo(centred(), std::nullopt, std::nullopt, false, false);
        settle();
        ASSERT_EQ(shelf->currentState(), State::productInfoViewState);
        shelf->productInfoWillBeginDragging();
        shelf->productInfoViewPosition->setConstant(c.fraction * open());
        advance(c.seconds);
        shelf->updateProductInfoAppearanceAfterScrolling();
        settle();
        EXPECT_EQ(shelf->currentState(), c.closes ? State::normalState : State::productInfoViewState);
        EXPECT_DOUBLE_EQ(shelf->productInfoRaise(), c.closes ? 0 : open());
        if (!c.closes) {
            shelf->hideProductInfo();
            settle();
        }
    }
}

TEST_F(ShelfProductInfoTest, TheDrawerFollowsTheListUntilFullyRaised) {
    shelf->openProductInfo(centred(), std::nullopt, std::nullopt, false, false);
    settle();
    auto& list = *shelf->productInfoView->collectionView;
    shelf->productInfoViewPosition->setConstant(open() - 50);
    list.setContentOffset({0, 30});
    shelf->productInfoDidScrollByUser(list);
    EXPECT_DOUBLE_EQ(shelf->productInfoRaise(), open() - 20);
    EXPECT_EQ(list.contentOffset().y, 0);
    // Fully raised, the list scrolls its own content.
    shelf->productInfoViewPosition->setConstant(open());
    list.setContentOffset({0, 30});
    shelf->productInfoDidScrollByUser(list);
    EXPECT_DOUBLE_EQ(shelf->productInfoRaise(), open());
    EXPECT_EQ(list.contentOffset().y, 30);
    // Pulling past the top lowers the drawer.
    list.setContentOffset({0, -40});
    shelf->productInfoDidScrollByUser(list);
    EXPECT_DOUBLE_EQ(shelf->productInfoRaise(), open() - 40);
}

TEST_F(ShelfProductInfoTest, ReportsNameTheProductTheDrawerShows) {
    // A basket tile opens its own product, which is not the centred one.
    const auto other = *Manager::DBGetProductByID("100003");
    ASSERT_NE(other.productId(), centred().productId());
    shelf->openProductInfo(other, std::nullopt, std::nullopt, false, true);
    settle();
    EXPECT_EQ(layer->events->opened, std::vector<std::string>{"100003"});
    shelf->hideProductInfo();
    settle();
    EXPECT_EQ(layer->events->closed, std::vector<std::string>{"100003"});
}

TEST_F(ShelfProductInfoTest, AnOpenBasketPreviewKeepsItsRowUnderTheDrawer) {
    shelf->showCartPreview();
    settle();
    ASSERT_NE(shelf->currentPreviewState, ShelfBasketPreviewState::previewClosed);
    const double lift = shelf->cartPreviewLift();
    ASSERT_GT(lift, 0);
    shelf->openProductInfo(centred(), std::nullopt, std::nullopt, false, false);
    settle();
    ASSERT_EQ(shelf->currentState(), State::productInfoViewState);
    EXPECT_DOUBLE_EQ(shelf->cartViewToBottom->constant(), lift + 12);
}

TEST_F(ShelfProductInfoTest, TheSideButtonsGoUnderTheBasketWhileTheDrawerIsUp) {
    auto& root = shelf->view();
    const auto order = [&root](const ui::View* view) {
        const auto& views = root.subviews();
        for (std::size_t i = 0; i < views.size(); ++i)
            if (views[i].get() == view) return static_cast<long>(i);
        return -1L;
    };
    const auto* basket = shelf->cartView.lock().get();
    const auto* bubbles = shelf->bubblesViewContainer.lock().get();
    const auto* multi = shelf->multiShelfButton.get();
    const auto* voice = shelf->voiceButton.get();
    ASSERT_GE(order(basket), 0);
    ASSERT_GE(order(bubbles), 0);
    shelf->openProductInfo(centred(), std::nullopt, std::nullopt, false, false);
    settle();
    ASSERT_EQ(shelf->currentState(), State::productInfoViewState);
    EXPECT_LT(order(multi), order(voice));
    EXPECT_EQ(order(voice) + 1, order(basket));
    shelf->hideProductInfo();
    settle();
    ASSERT_EQ(shelf->currentState(), State::normalState);
    EXPECT_EQ(order(bubbles) + 1, order(voice));
    EXPECT_EQ(order(voice) + 1, order(multi));
}

TEST_F(ShelfProductInfoTest, OpeningStopsTheBuyButtonsAnimation) {
    const auto basket = shelf->cartView.lock();
    ASSERT_TRUE(basket && basket->basketEngineView && basket->basketEngineView->buyButtonView);
    const auto state = basket->basketEngineView->buyButtonView->currentView;
    ASSERT_TRUE(state);
    state->startAnimationWith([] {});
    ASSERT_TRUE(state->isAnimating);
    shelf->openProductInfo(centred(), std::nullopt, std::nullopt, false, false);
    settle();
    EXPECT_FALSE(state->isAnimating);
}

TEST_F(ShelfProductInfoTest, ARangeTileTapShowsTheRangeOnTheShelf) {
    shelf->openProductInfo(centred(), std::nullopt, std::nullopt, false, false);
    settle();
    const std::vector<std::string> range{"100010", "100011", "100012", "100013"};
    shelf->productInfoView->select(2, RangeProducts(range));
    settle(1);
    ASSERT_TRUE(shelf->dataManager.shelfProvider());
    EXPECT_EQ(shelf->dataManager.shelfProvider()->type, ShelfProviderType::AlternativeProducts);
    EXPECT_EQ(shelf->getCentralProductID(), "100012");
}

// The shopper taps a tile of the range strip in the drawer: the range opens on the shelf, on the
// tapped product.
TEST_F(ShelfProductInfoTest, ATappedTileOfTheRangeStripOpensTheRangeOnTheShelf) {
    Manager::defaultsSave(Json(true), Platform::Modules::K_Alternative_Products_Support, DataStorageIdentificators::platform);
    const auto product = centred();
    for (const auto& id : {product.productId(), std::string("100010"), std::string("100011"), std::string("100012")}) {
        test::catalogueUpsert("Product", {{"productId", id}, {"productRange", "breakfast"}});
    }
    shelf->openProductInfo(product, std::nullopt, std::nullopt, false, false);
    settle(1);
    auto& list = *shelf->productInfoView->collectionView;
    const long section = shelf->productInfoView->getOrderValueForSectionType(ProductInfoSections::products);
    ASSERT_EQ(list.numberOfItems(section), 1);
    const auto path = ui::IndexPath::forItem(0, section);
    list.scrollToItem(path, ui::scrollPositionCenteredVertically, false);
    list.layoutIfNeeded();
    auto* strip = dynamic_cast<AlternativeProductsCell*>(list.cellForItem(path));
    ASSERT_TRUE(strip);
    strip->collectionView->layoutIfNeeded();
    ASSERT_GE(strip->collectionView->numberOfItems(0), 2);
    auto* tile = dynamic_cast<MultiShelfCollectionViewCell*>(strip->collectionView->cellForItem(ui::IndexPath::forItem(1, 0)));
    ASSERT_TRUE(tile && tile->productView);
    const std::string tapped = tile->productView->prdID;
    ASSERT_NE(tapped, emptyStringID);
    touch().tap(*tile);
    settle(1);
    ASSERT_TRUE(shelf->dataManager.shelfProvider());
    EXPECT_EQ(shelf->dataManager.shelfProvider()->type, ShelfProviderType::AlternativeProducts);
    EXPECT_EQ(shelf->getCentralProductID(), tapped);
    EXPECT_EQ(shelf->dataManager.itemsCount(), 4);
}

}  // namespace
}  // namespace kartova
