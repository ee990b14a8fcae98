// The home page's recent-orders section: the order carousel in its cell, and a tap on a card as
// the home page hears it (its strip-item event), with no details opened off the profile screen.
#include "HomeScreenTest.hpp"

#include "demobackend/OrderHistoryFixtures.hpp"
#include "kartova/carts/DefaultOrdersAPILayer.hpp"
#include "kartova/home/HomePageController.hpp"
#include "kartova/home/cells/KovaPromoCell.hpp"
#include "kartova/orders/OrderCardCells.hpp"
#include "kartova/orders/OrderViewController.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/testkit/Finders.hpp"
#include "ui/text/Label.hpp"

#include <algorithm>

#include <gtest/gtest.h>

namespace kartova {
namespace {

class HomePageOrdersTest : public test::HomeScreenTest {};

TEST_F(HomePageOrdersTest, TheOrdersSectionShowsTheCarouselAndReportsATappedCard) {
    ASSERT_TRUE(Manager::DBGetCurrentUser(true));
    const auto history = demo::sampleOrderHistory({"100001", "100002", "100003"}, 1001, 1766000000);
    DefaultOrdersAPILayer::saveOrders({history[0], history[1]}).start();
    auto home = showHome(R"({"id": "1", "sectionType": "orders", "sectionData": {}})");
    auto& cell = cellOf<HomePageOrderHistoryCell>(*home, 0);
    ASSERT_NE(cell.carousel, nullptr);
    EXPECT_EQ(cell.carousel->numberOfItems(), 2);
    ASSERT_TRUE(cell.carousel->orderList);
    EXPECT_EQ((*cell.carousel->orderList)[0].orderStatusName(), "IN_DELIVERY");
    png("home-orders-section");

    cell.carousel->scaledScrollDidSelectViewAtIndex(1);
    const auto clicks = sent("strip_item_click");
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].at("position_in_strip"), 1);
    EXPECT_EQ(cell.carousel->selectedIndex, 1);
    EXPECT_EQ(home->navigationController()->presentedViewController(), nullptr) << "the details open from the profile only";
    // A tap off the orders does nothing.
    cell.carousel->scaledScrollDidSelectViewAtIndex(7);
    EXPECT_EQ(sent("strip_item_click").size(), 1u);
}

// The card the carousel shows largest: the one in its centre.
template <class Card>
Card* centredCard(HomePageOrderHistoryCell& cell) {
    Card* best = nullptr;
    for (auto* card : ui::finders::allOfType<Card>(cell)) {
        if (card->isHidden() || card->alpha() == 0) continue;
        if (!best || card->containerView->frame().width() > best->containerView->frame().width()) best = card;
    }
    return best;
}

// The section's card is as tall as what it shows: under an order's row of tiles there is room for
// one more row at most before its progress, not an empty half, and the card lies whole in its section.
TEST_F(HomePageOrdersTest, AnOrdersCardHasNoEmptyHalfUnderItsTiles) {
    ASSERT_TRUE(Manager::DBGetCurrentUser(true));
    const auto history = demo::sampleOrderHistory({"100001", "100002", "100003"}, 1001, 1766000000);
    DefaultOrdersAPILayer::saveOrders({history[0]}).start();
    auto home = showHome(R"({"id": "1", "sectionType": "orders", "sectionData": {}})");
    auto& cell = cellOf<HomePageOrderHistoryCell>(*home, 0);
    const auto section = cell.convertRectTo(cell.bounds(), nullptr);
    auto* card = centredCard<DefaultOrderViewFrameCell>(cell);
    ASSERT_NE(card, nullptr);
    const long tiles = card->collectionView->numberOfItemsInSection(0);
    ASSERT_GT(tiles, 0);
    ui::Float tilesEnd = 0, tileHeight = 0;
    for (long i = 0; i < tiles; ++i) {
        const auto tile = card->collectionView->layoutAttributesForItem(ui::IndexPath(i, 0));
        ASSERT_TRUE(tile);
        const auto shown = card->collectionView->convertRectTo(tile->frame, nullptr);
        tilesEnd = std::max(tilesEnd, shown.maxY());
        tileHeight = std::max(tileHeight, shown.height());
    }
    const auto& box = *card->statusOrderViewContainer;
    const auto progress = box.convertRectTo(box.bounds(), nullptr);
    // Room for one more row at most, not an empty half.
    EXPECT_LE(progress.minY() - tilesEnd, 2 * tileHeight) << "blank between the tiles and the progress";
    const auto face = card->containerView->convertRectTo(card->containerView->bounds(), nullptr);
    EXPECT_LE(face.maxY(), section.maxY());
    png("home-orders-card");
}

// Without orders the card is a short box round its one line, not a tall empty one.
TEST_F(HomePageOrdersTest, TheNoOrdersCardIsAShortBoxRoundItsText) {
    ASSERT_TRUE(Manager::DBGetCurrentUser(true));
    auto home = showHome(R"({"id": "1", "sectionType": "orders", "sectionData": {}})");
    auto& cell = cellOf<HomePageOrderHistoryCell>(*home, 0);
    const auto section = cell.convertRectTo(cell.bounds(), nullptr);
    auto* card = centredCard<DefaultOrderViewEmptyFrameCell>(cell);
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->emptyLabel);
    EXPECT_FALSE(card->emptyLabel->text().empty());
    const auto face = card->containerView->convertRectTo(card->containerView->bounds(), nullptr);
    EXPECT_LE(face.height(), 0.6 * section.height()) << "a tall empty box round one line";
    EXPECT_LE(face.maxY(), section.maxY());
    png("home-orders-card-empty");
}

}  // namespace
}  // namespace kartova
