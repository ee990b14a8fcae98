#include "ShelfStripTest.hpp"

#include "kartova/carts/ActivationServiceProtocol.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/customization/DefaultCustomizationLayer.hpp"
#include "kartova/shelf/DefaultShelfCustomizationLayer.hpp"
#include "kartova/shelf/strip/ShelfStripScreens.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/testkit/Finders.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <thread>

namespace kartova {
namespace {

// A strip of 0.324 of the standard screen's height (667) draws the centre tile at exactly its
// base magnification, which keeps the expected sizes readable.
constexpr ui::Float kNeutralHeight = 0.324 * 667;

class ShelfScrollViewTest : public test::ShelfStripTest {
protected:
    std::set<std::int64_t> liveIndexes() {
        std::set<std::int64_t> indexes;
        for (const auto& tile : strip().visibleProductViews()) indexes.insert(tile->index);
        return indexes;
    }
};

TEST_F(ShelfScrollViewTest, ReloadPlacesTheStripByProductCount) {
    struct Case {
        int products;
        ui::Float contentWidth;  // in tile steps d beyond the strip width W
        ui::Float offsetSteps;   // offset x = W/2 + steps * d
        int centre;
        std::size_t tiles;
    };
    // W = 375: tile 206.25 wide, d = 154.6875.
    const std::vector<Case> cases = {
        {0, 0, 0, 0, 0}, {1, 0, 1, 0, 1}, {2, 1, 1, 1, 2}, {3, 2, 0, 1, 3}, {10, 9, 0, 1, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.products);
        auto& shelf = showStrip(c.products, kNeutralHeight);
        const ui::Float d = shelf.kObjectXDistance();
        EXPECT_DOUBLE_EQ(d, 0.75 * 0.55 * 375);
        EXPECT_DOUBLE_EQ(shelf.contentSize().width, 375 + c.contentWidth * d);
        EXPECT_DOUBLE_EQ(shelf.contentOffset().x, 187.5 + c.offsetSteps * d);
        EXPECT_EQ(shelf.centerProductIndex, c.centre);
        EXPECT_EQ(shelf.visibleProductViews().size(), c.tiles);
    }
}

// A retailer's shelf layer that scales the centre tile's promotion badge away after a scroll.
class ShelfScrollViewScalingShelfLayer : public DefaultShelfCustomizationLayer {
public:
    bool scaleDownPromoContainerOnFinishScroll() const override { return true; }
};

class ShelfScrollViewShelfLayerSlot : public DefaultCustomizationLayer {
public:
    std::shared_ptr<ShelfCustomizationLayerProtocol> shelfCustomizationLayer() const override { return layer; }
    std::shared_ptr<ShelfCustomizationLayerProtocol> layer = std::make_shared<DefaultShelfCustomizationLayer>();
};

TEST_F(ShelfScrollViewTest, TheShelfLayerDecidesWhetherTheCentreBadgeIsScaledAway) {
    for (bool scales : {false, true}) {
        SCOPED_TRACE(scales);
        auto slot = std::make_shared<ShelfScrollViewShelfLayerSlot>();
        if (scales) slot->layer = std::make_shared<ShelfScrollViewScalingShelfLayer>();
        CustomizationLayer::set(slot);
        auto& shelf = showStrip(5, kNeutralHeight);
        centre(2);
        auto tile = shelf.viewFor(2);
        tile->showPromoContainer();
        settle();
        ASSERT_FALSE(tile->promoContainer->isHidden());
        shelf.hidePromoContainer();
        settle();
        EXPECT_EQ(tile->promoContainer->isHidden(), scales);
        EXPECT_EQ(tile->promoContainer->transform() == ui::AffineTransform::scale(0, 0), scales);
    }
}

TEST_F(ShelfScrollViewTest, AtMostSevenTilesLiveAroundTheCentreAndTheCentreIsInFront) {
    auto& shelf = showStrip(40, kNeutralHeight);
    const ui::Float d = shelf.kObjectXDistance();
    for (int step = 0; step <= 40 * 8; ++step) {
        shelf.setContentOffset({step * d / 8, 0});
        const int c = shelf.centerProductIndex;
        // Half-way offsets may round either way in single precision.
        if (step % 8 != 4) {
            ASSERT_EQ(c, std::clamp(static_cast<int>(std::lround(step / 8.0)), 0, 39)) << step;
        }
        const auto live = liveIndexes();
        ASSERT_LE(live.size(), 7u);
        for (int i = std::max(0, c - 2); i <= std::min(39, c + 2); ++i) ASSERT_TRUE(live.count(i)) << step;
        ASSERT_EQ(shelf.subviews().back().get(), shelf.viewFor(c).get()) << "centre tile covered at " << step;
    }
}

TEST_F(ShelfScrollViewTest, MagnificationFallsOffWithDistanceFromTheMiddle) {
    auto& shelf = showStrip(10, kNeutralHeight);
    centre(4);
    const ui::Float w = shelf.viewSize().width;
    const auto scaleOf = [&](int index, bool bigger, std::optional<ui::Float> custom) {
        return shelf.getMaginificationForFrame(shelf.baseFrame(index), bigger, custom).second;
    };
    // R = |W/2 - (w/2 + 0.02 W)| and a neighbour stands d away from the middle.
    const ui::Float reach = std::abs(187.5 - (w / 2 + 7.5));
    const ui::Float neighbour = 1 - 0.17 * shelf.kObjectXDistance() / reach;
    struct Case {
        int index;
        bool bigger;
        std::optional<ui::Float> custom;
        ui::Float scale;
    };
    const std::vector<Case> cases = {
        {4, false, std::nullopt, 1.0}, {4, true, std::nullopt, 1.5}, {4, true, 2.0, 2.5},
        {3, false, std::nullopt, neighbour}, {5, false, std::nullopt, neighbour}, {5, false, 2.0, 2 * neighbour},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_NEAR(scaleOf(c.index, c.bigger, c.custom), c.scale, 1e-9);
        const ui::Rect base = shelf.baseFrame(c.index);
        const ui::Rect drawn = shelf.getMaginificationForFrame(base, c.bigger, c.custom).first;
        EXPECT_NEAR(drawn.size.width, c.scale * w, 1e-9);
        EXPECT_NEAR(drawn.midX(), base.midX(), 1e-9);
    }
    EXPECT_NEAR(neighbour, 0.658, 0.001);
    // Wholly outside the visible area a tile keeps its base frame.
    const ui::Rect far = shelf.baseFrame(8);
    EXPECT_EQ(shelf.getMaginificationForFrame(far, false, std::nullopt).first, far);
    // The live centre tile is drawn at the base size, its neighbours smaller.
    EXPECT_NEAR(shelf.viewFor(4)->frame().size.width, w, 1e-9);
    EXPECT_NEAR(shelf.viewFor(5)->frame().size.width, neighbour * w, 1e-9);
}

TEST_F(ShelfScrollViewTest, AShorterStripDrawsEveryTileSmaller) {
    auto& shelf = showStrip(5, kNeutralHeight / 2);
    centre(2);
    // The height term lowers every scale by 1 - H/(0.324 Hm) = 0.5.
    EXPECT_NEAR(shelf.getMaginificationForFrame(shelf.baseFrame(2), false, std::nullopt).second, 0.5, 1e-9);
}

TEST_F(ShelfScrollViewTest, ReleaseSnapsToATileByTheProjectedRestingPoint) {
    auto& shelf = showStrip(10, kNeutralHeight);
    centre(3);
    const ui::Float d = shelf.kObjectXDistance();
    struct Case {
        ui::Float velocity;
        ui::Float restInSteps;  // the projected resting offset, in tile steps
        int tile;
    };
    // The target tile is round((t + W/2) / d) - 1, at most n - 1; W/2 is 1.21 steps.
    const std::vector<Case> cases = {
        {0, 6.0, 3},    // no speed: the centre of the moment of release
        {1, 6.0, 6},    {1, 6.28, 6}, {1, 6.30, 7}, {-1, 0.0, 0}, {-1, -0.4, 0},
        {1, 12.0, 9},  // past the last tile
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.restInSteps);
        ui::Point target{c.restInSteps * d, 0};
        shelf.scrollViewWillEndDragging(shelf, {c.velocity, 0}, target);
        EXPECT_EQ(shelf.featureCenter(), c.tile);
        EXPECT_DOUBLE_EQ(target.x, c.tile * d);
        EXPECT_DOUBLE_EQ(target.y, 0);
    }
    // The host reads where the strip is heading while it moves.
    EXPECT_EQ(shelf.futureProductId(), "p9");
}

TEST_F(ShelfScrollViewTest, AFlingComesToRestOnATileAndReportsInOrder) {
    auto& shelf = showStrip(30, kNeutralHeight);
    centre(5);
    const ui::Point from = inWindow({shelf.contentOffset().x + 300, 100});
    touch().fling(from, {from.x - 220, from.y}, 0.1);
    settle(5);
    const ui::Float d = shelf.kObjectXDistance();
    EXPECT_GT(shelf.centerProductIndex, 5);
    EXPECT_DOUBLE_EQ(shelf.contentOffset().x, shelf.centerProductIndex * d);
    EXPECT_EQ(shelf.featureCenter(), shelf.centerProductIndex);
    const auto& lines = recorder().lines;
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines.front(), "didBegin");
    const auto willEnd = std::find(lines.begin(), lines.end(), "willEnd");
    ASSERT_NE(willEnd, lines.end());
    EXPECT_EQ(*(willEnd + 1), "didBegin");  // deceleration
    EXPECT_EQ(lines.back(), "didEnd");
    EXPECT_FALSE(shelf.isScroll());
    EXPECT_TRUE(shelf.tapGesture()->isEnabled());
}

// A finger that rests before it lifts lets go without speed: the strip still comes to rest on a
// tile and takes taps again.
TEST_F(ShelfScrollViewTest, AHandDragThatRestsBeforeReleaseSettlesAndTakesTapsAgain) {
    auto& shelf = showStrip(30, kNeutralHeight);
    centre(5);
    const ui::Point from = inWindow({shelf.contentOffset().x + 300, 100});
    touch().pan(from, {from.x - 220, from.y}, 0.4, 0.3);
    settle(3);
    EXPECT_GT(shelf.centerProductIndex, 5);
    EXPECT_DOUBLE_EQ(shelf.contentOffset().x, shelf.centerProductIndex * shelf.kObjectXDistance());
    EXPECT_FALSE(shelf.isScroll());
    EXPECT_TRUE(shelf.tapGesture()->isEnabled());
    const auto& lines = recorder().lines;
    EXPECT_NE(std::find(lines.begin(), lines.end(), "didEnd"), lines.end());
}

TEST_F(ShelfScrollViewTest, AScrollToAProductThatIsNotOnTheShelfIsIgnored) {
    auto& shelf = showStrip(6, kNeutralHeight);
    centre(2);
    const auto stranger = makeProducts(1, 100).front();
    EXPECT_FALSE(shelf.scrollToProduct(stranger, true));
    settle();
    EXPECT_EQ(shelf.centerProductIndex, 2);
    EXPECT_DOUBLE_EQ(shelf.contentOffset().x, 2 * shelf.kObjectXDistance());
    EXPECT_TRUE(recorder().lines.empty());

    EXPECT_TRUE(shelf.scrollToProduct(data().getProduct(4), false));
    EXPECT_EQ(shelf.centerProductIndex, 4);
    EXPECT_FALSE(shelf.scrollToProduct(data().getProduct(4), false));
}

TEST_F(ShelfScrollViewTest, SwappingToTheSameContentOnlyMovesToTheStartIndex) {
    auto& shelf = showStrip(8, kNeutralHeight);
    centre(3);
    const auto same = data().shelfProvider();
    shelf.makeTransitionToProductsWithScrollIndex(same, 3, ShelfScrollVector::fromLeftToRight, true, false);
    settle();
    EXPECT_EQ(recorder().lines, (std::vector<std::string>{"resetFilters"}));

    recorder().lines.clear();
    shelf.makeTransitionToProductsWithScrollIndex(same, 5, ShelfScrollVector::fromLeftToRight, false, false);
    EXPECT_EQ(recorder().lines, (std::vector<std::string>{"resetFilters"}));
    advance(0.02);
    EXPECT_EQ(recorder().only("willBegin"), (std::vector<std::string>{"willBegin 5"}));
    EXPECT_EQ(shelf.centerProductIndex, 5);
}

TEST_F(ShelfScrollViewTest, AnAnimatedSwapSlidesOneStepIntoTheStartTile) {
    auto& shelf = showStrip(8, kNeutralHeight);
    centre(6);
    struct Case {
        int start;
        ShelfScrollVector vector;
        int placedAt;
    };
    const std::vector<Case> cases = {
        {0, ShelfScrollVector::fromLeftToRight, 1}, {0, ShelfScrollVector::fromRightToLeft, 1},
        {4, ShelfScrollVector::fromLeftToRight, 3}, {4, ShelfScrollVector::fromRightToLeft, 5},
    };
    int first = 200;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        recorder().lines.clear();
        auto fresh = provider(makeProducts(6, first), ShelfProviderType::Search);
        first += 10;
        shelf.makeTransitionToProductsWithScrollIndex(fresh, c.start, c.vector, true, false);
        EXPECT_EQ(recorder().only("willBegin"),
                  (std::vector<std::string>{"willBegin " + std::to_string(c.placedAt),
                                            "willBegin " + std::to_string(c.start)}));
        EXPECT_EQ(recorder().only("reset"), (std::vector<std::string>{"resetFilters", "resetCategories"}));
        settle();
        EXPECT_EQ(shelf.centerProductIndex, c.start);
        EXPECT_DOUBLE_EQ(shelf.contentOffset().x, c.start * shelf.kObjectXDistance());
        EXPECT_EQ(shelf.viewFor(c.start)->prdID, "p" + std::to_string(first - 10 + c.start));
    }
    // One or two products jump without animation.
    recorder().lines.clear();
    shelf.makeTransitionToProductsWithScrollIndex(provider(makeProducts(2, 400)), 5,
                                                  ShelfScrollVector::fromLeftToRight, true, false);
    EXPECT_EQ(recorder().only("willBegin"), (std::vector<std::string>{"willBegin 1"}));
    EXPECT_EQ(shelf.centerProductIndex, 1);
    EXPECT_DOUBLE_EQ(shelf.contentOffset().x, shelf.kObjectXDistance());
}

// Every binding of a tile to a product asks for the active basket (its quantity caption): the
// asks count the bindings. No basket is active.
class StripBindingCounter : public ActivationServiceProtocol {
public:
    int bindings = 0;
    void setActive(const Cart&) override {}
    std::optional<Cart> findActive() override {
        ++bindings;
        return std::nullopt;
    }
    std::optional<Cart> findDefaultActive(const std::optional<Cart>&) override { return std::nullopt; }
    bool isActive(const UserAddress&) override { return false; }
    bool isActive(const UserCreditCard&) override { return false; }
    bool isActive(const Cart&) override { return false; }
};

TEST_F(ShelfScrollViewTest, AnAnimatedSwapBindsEachTileToTheNewListOnce) {
    auto& shelf = showStrip(12, kNeutralHeight);
    const auto counter = std::make_shared<StripBindingCounter>();
    ActivationService::set(counter);
    struct Case {
        int centre;
        int count;
        int start;
        ShelfScrollVector vector;
    };
    // From far along the old list, near its start, and onto a list shorter than the old centre.
    const std::vector<Case> cases = {
        {9, 20, 0, ShelfScrollVector::fromRightToLeft}, {9, 20, 4, ShelfScrollVector::fromLeftToRight},
        {2, 20, 6, ShelfScrollVector::fromRightToLeft}, {9, 5, 1, ShelfScrollVector::fromRightToLeft},
    };
    int first = 500;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.centre) + " to " + std::to_string(c.start) + " of " + std::to_string(c.count));
        centre(std::min(c.centre, shelf.productCount() - 1));
        auto fresh = provider(makeProducts(c.count, first), ShelfProviderType::Search);
        counter->bindings = 0;
        shelf.makeTransitionToProductsWithScrollIndex(fresh, c.start, c.vector, true, false);
        int shown = 0;
        for (const auto& tile : shelf.visibleProductViews()) {
            if (tile->index >= c.count) continue;
            ++shown;
            EXPECT_EQ(tile->prdID, "p" + std::to_string(first + tile->index)) << "tile " << tile->index;
        }
        EXPECT_GT(shown, 0);
        EXPECT_EQ(counter->bindings, shown);
        settle();
        EXPECT_EQ(shelf.centerProductIndex, c.start);
        EXPECT_EQ(shelf.viewFor(c.start)->prdID, "p" + std::to_string(first + c.start));
        first += 100;
    }
    ActivationService::set(nullptr);
}

TEST_F(ShelfScrollViewTest, InsertionKeepsTheOldCentreProductInTheMiddle) {
    struct Case {
        int centreAt;
        ShelfInsertPosition position;
        int insertedAt;
        int newCentre;
    };
    const std::vector<Case> cases = {
        {4, ShelfInsertPosition::right, 5, 4},  // after the last tile: appended
        {0, ShelfInsertPosition::left, 0, 1},   // before the first tile
        {2, ShelfInsertPosition::right, 3, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.insertedAt);
        auto& shelf = showStrip(5, kNeutralHeight);
        centre(c.centreAt);
        const std::string added = "p" + std::to_string(50 + c.insertedAt);
        makeProducts(1, 50 + c.insertedAt);
        EXPECT_EQ(shelf.insertProduct(added, c.position), c.insertedAt);
        EXPECT_FALSE(shelf.tapGesture()->isEnabled());
        settle(2);
        EXPECT_TRUE(shelf.tapGesture()->isEnabled());
        ASSERT_TRUE(data().products);
        ASSERT_EQ(data().products->size(), 6u);
        EXPECT_EQ((*data().products)[static_cast<std::size_t>(c.insertedAt)].productId(), added);
        EXPECT_EQ(shelf.centerProductIndex, c.newCentre);
        EXPECT_EQ(data().getProductID(c.newCentre), "p" + std::to_string(c.centreAt));
        // The new tile has zoomed in to its magnified place.
        const auto tile = shelf.viewFor(c.insertedAt);
        EXPECT_EQ(tile->prdID, added);
        EXPECT_GT(tile->frame().size.width, 0);
    }
}

TEST_F(ShelfScrollViewTest, VectorsComeFromTheirRawValuesOnly) {
    EXPECT_EQ(shelfScrollVectorFromRawValue(0), ShelfScrollVector::fromLeftToRight);
    EXPECT_EQ(shelfScrollVectorFromRawValue(1), ShelfScrollVector::fromRightToLeft);
    EXPECT_EQ(shelfScrollVectorFromRawValue(2), std::nullopt);
    EXPECT_EQ(shelfScrollVectorFromRawValue(-1), std::nullopt);
}

// A shelf over a live result set (the smart shelf's kind): a catalogue update commits on its own
// thread, and before the shelf's reload after it runs the shopper scrolls to the last tiles.
// Nothing throws, the tiles it lays out then are the list's or blank, and after the reload the
// list reads the update; a new layout shows it tile for tile.
TEST_F(ShelfScrollViewTest, ACommitElsewhereBeforeTheReloadNeverThrowsAndTheReloadShowsIt) {
    constexpr int kCount = 60;  // past the first rows a result reads without its ids
    makeProducts(kCount);
    const auto live = db().objects<Product>().filter("productIsActive == true").sorted({{"productRank", true}});
    auto& shelf = showStripWith(std::make_shared<ShelfProvider>(ShelfProviderType::Category, live, std::string("c1"),
                                                                nullptr, std::nullopt, "Shelf", ""),
                                kNeutralHeight);
    ASSERT_EQ(data().itemsCount(), kCount);
    ASSERT_EQ(data().getProductID(1), "p1");

    // The updater's commit: the last products go inactive, one is deleted, one is added in front.
    std::thread updater([] {
        auto catalogue = db::Database::open();
        ASSERT_TRUE(catalogue);
        catalogue->write([&] {
            for (int i = kCount - 8; i < kCount; ++i) {
                catalogue->create("Product", Json{{"productId", "p" + std::to_string(i)}, {"productIsActive", false}},
                                  db::UpdatePolicy::modified);
            }
            auto gone = catalogue->objects<Product>().filter("productId == %@", std::string("p40"));
            ASSERT_TRUE(gone.first());
            catalogue->remove(*gone.first());
            catalogue->create("Product",
                              Json{{"productId", "new"}, {"productName", "New"}, {"productRank", -1.0},
                                   {"productIsActive", true}, {"productInventoryAvailable", true},
                                   {"productVariants", Json::array({{{"productVariantId", "new"}}})}},
                              db::UpdatePolicy::modified);
        });
    });
    updater.join();

    // Frames before the main queue has heard of the commit: the strip goes to its last tiles.
    EXPECT_NO_THROW({
        shelf.scrollToIndex(kCount - 1, false, false, 0.3);
        for (int frame = 0; frame < 30; ++frame) advance(1.0 / 60);
        for (int i = kCount - 4; i < kCount; ++i) (void)data().getProduct(i);
        (void)data().cachedSortedProductsIds();
    });
    EXPECT_EQ(shelf.centerProductIndex, kCount - 1);
    // The tiles around the centre show what the list reads at their index, or are blank where
    // the set shrank: never a record the commit deleted.
    const auto blank = [](const std::string& id) { return id.empty() || id == "-999"; };
    for (const auto& tile : shelf.visibleProductViews()) {
        if (std::abs(tile->index - shelf.centerProductIndex) > 3) continue;
        const auto listed = data().getProductID(tile->index);
        EXPECT_TRUE(blank(tile->prdID) ? blank(listed) : tile->prdID == listed)
            << "tile " << tile->index << " shows '" << tile->prdID << "', the list '" << listed << "'";
        EXPECT_NE(tile->prdID, "p40");
    }

    // The shelf's reload after the update (as didReciveDeltaUpdate refreshes the strip).
    EXPECT_NO_THROW({
        drain();
        if (shelf.needReload) {
            shelf.reloadData(true);
        } else {
            shelf.reloadDataInVisibleViews();
        }
        settle();
    });
    std::vector<std::string> expected;
    for (const auto& product : live) expected.push_back(product.productId());
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(kCount - 8 - 1 + 1));
    EXPECT_EQ(data().itemsCount(), static_cast<std::int64_t>(expected.size()));
    EXPECT_EQ(data().cachedSortedProductsIds(), expected);
    // A new content shows the update's list from its first tile.
    shelf.reloadData(true);
    shelf.scrollToIndex(static_cast<int>(expected.size()) - 1, false, false, 0.3);
    settle();
    for (const auto& tile : shelf.visibleProductViews()) {
        ASSERT_LT(tile->index, static_cast<std::int64_t>(expected.size()));
        EXPECT_EQ(tile->prdID, expected[static_cast<std::size_t>(tile->index)]) << "tile " << tile->index;
    }
}

// A commit that changes nothing the shelf shows (a basket's write to the same file) while a tap's
// scroll to the next tile is under way: the tiles reload in place and the scroll still lands,
// instead of the strip being laid out again around the tile it is leaving.
TEST_F(ShelfScrollViewTest, ACommitThatLeavesTheShelfAsItWasDoesNotUndoAScrollUnderWay) {
    makeProducts(20);
    const auto live = db().objects<Product>().filter("productIsActive == true").sorted({{"productRank", true}});
    auto& shelf = showStripWith(std::make_shared<ShelfProvider>(ShelfProviderType::Category, live, std::string("c1"),
                                                                nullptr, std::nullopt, "Shelf", ""),
                                kNeutralHeight);
    const int start = shelf.centerProductIndex;
    shelf.scrollToIndex(start + 1, true, false, 0.3);
    advance(1.0 / 60);
    std::thread writer([] {
        auto catalogue = db::Database::open();
        ASSERT_TRUE(catalogue);
        catalogue->write([&] {
            catalogue->create("Product", Json{{"productId", "elsewhere"}, {"productIsActive", false}},
                              db::UpdatePolicy::modified);
        });
    });
    writer.join();
    shelf.reloadDataInVisibleViews();
    settle();
    EXPECT_EQ(shelf.centerProductIndex, start + 1);
    EXPECT_EQ(data().itemsCount(), 20);
}

TEST_F(ShelfScrollViewTest, RightToLeftMirrorsTheStripWithTheSameIndexes) {
    speak("he");
    auto& shelf = showStrip(5, kNeutralHeight);
    centre(2);
    EXPECT_LT(tileCentre(3).x, tileCentre(2).x);
    EXPECT_GT(tileCentre(1).x, tileCentre(2).x);
    EXPECT_NEAR(tileCentre(2).x, 187.5, 1e-9);
    EXPECT_DOUBLE_EQ(shelf.contentOffset().x, 2 * shelf.kObjectXDistance());
    png("shelf-strip-he");
}

}  // namespace
}  // namespace kartova

namespace kartova {
namespace {

class ShelfStripScreenTest : public test::ShelfStripTest {};

TEST_F(ShelfStripScreenTest, TheRegisteredStripShowsTheFirstProductsByRankInBothDirections) {
    registerShelfStripScreens(ui::ScreenRegistry::shared());
    makeProducts(20);
    for (const std::string language : {"en", "he"}) {
        SCOPED_TRACE(language);
        speak(language);
        auto screen = showRegistered("Shelf/ShelfScrollView");
        auto* preview = ui::finders::firstOfType<ShelfScrollView>(screen->view());
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->productCount(), 12);
        EXPECT_EQ(preview->centerProductIndex, 2);
        EXPECT_EQ(preview->viewFor(2)->prdID, "p2");
        png("shelf-scroll-view-" + language);
    }
}

}  // namespace
}  // namespace kartova
