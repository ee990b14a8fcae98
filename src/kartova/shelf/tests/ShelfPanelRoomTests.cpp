// The panels that rise over the strip's foot leave the tiles whole: the basket panel pulled open,
// the barcode scanner, which lifts the bottom bar and the basket's tab on it, and the category panel, which hangs under the bottom bar and shows as the bar rises, with the
// basket's tab on the bar; closed again, the strip is back in the middle at its full height and
// the category panel lies below the screen's edge.
#include "ShelfScreenTest.hpp"

#include "kartova/basket/BasketView.hpp"
#include "kartova/categories/CategoryController.hpp"
#include "kartova/elements/widgets/LayoutConstants.hpp"
#include "kartova/shelfparts/strip/ShelfScrollView.hpp"
#include "kartova/shelfparts/tile/ProductView.hpp"

#include "ui/layout/LayoutConstraint.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace kartova::test {
namespace {

using S = ShelfViewControllerState;

struct PanelRoomCase {
    const char* name;
    ui::DeviceProfile device;
    /// Opens (true) or closes (false) the panel the way the shopper does.
    std::function<void(ShelfViewController& shelf, bool open)> move;
    S openState;
    bool categoryPanel;
    /// The least share of its closed height the centred tile keeps: the scanner on the compact
    /// phone leaves the strip a narrow band between the price and the basket's tab.
    double tileShare = 0.25;
    friend void PrintTo(const PanelRoomCase& c, std::ostream* out) { *out << c.name; }
};

void moveBasket(ShelfViewController& shelf, bool open) { shelf.automaticMoveCart(open); }
void moveCategories(ShelfViewController& shelf, bool open) {
    if (open) {
        shelf.openCats();
    } else {
        shelf.returnToNormalState();
    }
}

void moveScanner(ShelfViewController& shelf, bool open) { shelf.showHideBarCode(!open, 0); }

class ShelfPanelRoomTest : public ShelfScreenTest, public ::testing::WithParamInterface<PanelRoomCase> {};

TEST_P(ShelfPanelRoomTest, TheTilesStandWholeAboveTheRaisedPanel) {
    const auto& c = GetParam();
    useDevice(c.device);
    const auto shelf = showShelf({"100010", "100011", "100012"});
    const auto inWindow = [](const ui::View& v) { return v.convertRectTo(v.bounds(), nullptr); };
    const auto screenHeight = c.device.screenSize.height;
    const auto categories = shelf->categoriesView.lock();
    ASSERT_TRUE(categories);
    const auto hiddenBelowTheEdge = [&] {
        return categories->isHidden() || inWindow(*categories).minY() >= screenHeight - 0.5;
    };
    EXPECT_TRUE(hiddenBelowTheEdge());
    const double closedTileHeight = inWindow(*shelf->getCenterShelfView()).height();

    c.move(*shelf, true);
    settle();
    ASSERT_EQ(shelf->currentState(), c.openState);
    const auto tile = shelf->getCenterShelfView();
    ASSERT_TRUE(tile);
    const auto tileFrame = inWindow(*tile);
    const auto strip = inWindow(*shelf->shelfView.lock());
    const auto basket = inWindow(*shelf->cartView.lock());
    const auto price = inWindow(*shelf->productPriceContainerView.lock());
    EXPECT_LE(strip.maxY(), basket.minY() + 0.5) << "the basket's top covers the strip's foot";
    EXPECT_LE(tileFrame.maxY(), basket.minY() + 0.5);
    EXPECT_GE(tileFrame.minY(), price.maxY() - 0.5);
    EXPECT_GT(tileFrame.height(), c.tileShare * closedTileHeight) << "shorter, but still a product to see";
    if (c.categoryPanel) {
        // The panel shows under the bar, as tall on screen as its partial height.
        const auto panel = inWindow(*categories);
        const auto bar = inWindow(*shelf->bottomBarContainer);
        EXPECT_FALSE(categories->isHidden());
        EXPECT_NEAR(panel.minY(), bar.maxY() - LayoutConstants::bottomBarBottomViewHeight(), 0.5);
        EXPECT_NEAR(screenHeight - panel.minY(), LayoutConstants::categoriesViewPartiallyOpenedHeight(), 0.5);
        EXPECT_LE(basket.maxY(), bar.minY() + 0.5) << "the basket's tab stands on the bar";
        ASSERT_TRUE(shelf->categoriesVC);
        EXPECT_TRUE(shelf->categoriesVC->view().isDescendantOf(categories.get()));
    }

    c.move(*shelf, false);
    settle();
    EXPECT_EQ(shelf->currentState(), S::normalState);
    const auto closed = inWindow(*shelf->shelfView.lock());
    EXPECT_NEAR(closed.height(), shelf->shelfHeightConstants->constant(), 0.5);
    EXPECT_TRUE(hiddenBelowTheEdge());
}

INSTANTIATE_TEST_SUITE_P(
    Panels, ShelfPanelRoomTest,
    ::testing::Values(PanelRoomCase{"basketStandard", ui::DeviceProfile::standard(), moveBasket, S::cartViewState, false},
                      PanelRoomCase{"basketCompact", ui::DeviceProfile::compact(), moveBasket, S::cartViewState, false},
                      PanelRoomCase{"basketLarge", ui::DeviceProfile::large(), moveBasket, S::cartViewState, false},
                      PanelRoomCase{"categoriesStandard", ui::DeviceProfile::standard(), moveCategories,
                                    S::categoryViewState, true},
                      PanelRoomCase{"categoriesCompact", ui::DeviceProfile::compact(), moveCategories,
                                    S::categoryViewState, true},
                      PanelRoomCase{"categoriesLarge", ui::DeviceProfile::large(), moveCategories, S::categoryViewState,
                                    true},
                      PanelRoomCase{"scannerStandard", ui::DeviceProfile::standard(), moveScanner, S::barcodeViewState,
                                    false},
                      PanelRoomCase{"scannerCompact", ui::DeviceProfile::compact(), moveScanner, S::barcodeViewState,
                                    false, 0.2},
                      PanelRoomCase{"scannerLarge", ui::DeviceProfile::large(), moveScanner, S::barcodeViewState, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The product info drawer rises over the strip's foot too: the strip goes up and shortens above
// its top edge, and is back in the middle at its full height once the drawer closes.
class ShelfProductInfoRoomTest : public ShelfScreenTest, public ::testing::WithParamInterface<ui::DeviceProfile> {};

TEST_P(ShelfProductInfoRoomTest, TheTilesStandWholeAboveTheDrawer) {
    useDevice(GetParam());
    const auto shelf = showShelf({"100010", "100011", "100012"});
    const auto inWindow = [](const ui::View& v) { return v.convertRectTo(v.bounds(), nullptr); };
    const double closedTileHeight = inWindow(*shelf->getCenterShelfView()).height();
    const auto product = shelf->getCentralProduct();
    ASSERT_TRUE(product);

    shelf->openProductInfo(*product, std::nullopt, std::nullopt, false, false);
    settle();
    ASSERT_EQ(shelf->currentState(), S::productInfoViewState);
    const auto tile = inWindow(*shelf->getCenterShelfView());
    const auto drawer = inWindow(*shelf->productInfoViewContainer.lock());
    const auto brand = inWindow(*shelf->productBrandLabel.lock());
    EXPECT_LE(inWindow(*shelf->shelfView.lock()).maxY(), drawer.minY() + 0.5) << "the drawer covers the strip's foot";
    EXPECT_LE(tile.maxY(), drawer.minY() + 0.5);
    EXPECT_GE(tile.minY(), brand.maxY() - 0.5) << "the tile rises over the pack's size line";
    EXPECT_GT(tile.height(), 0.25 * closedTileHeight) << "shorter, but still a product to see";

    shelf->returnToNormalState();
    settle();
    EXPECT_EQ(shelf->currentState(), S::normalState);
    EXPECT_NEAR(inWindow(*shelf->shelfView.lock()).height(), shelf->shelfHeightConstants->constant(), 0.5);
}

INSTANTIATE_TEST_SUITE_P(Phones, ShelfProductInfoRoomTest,
                         ::testing::Values(ui::DeviceProfile::standard(), ui::DeviceProfile::compact(),
                                           ui::DeviceProfile::large()));

}  // namespace
}  // namespace kartova::test
