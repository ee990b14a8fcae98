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

}  // namespace
}  // namespace kartova
