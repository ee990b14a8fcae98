// The Brenmoor order card's status bar: how many of its points an order's status lights.
#include "retailers/brenmoor/customization/BrenmoorCustomizationLayer.hpp"
#include "retailers/brenmoor/order/BrenmoorOrderCardFrameCell.hpp"
#include "kartova/carts/DefaultOrdersAPILayer.hpp"
#include "kartova/elements/base/SteppedProgressBar.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "support/KartovaTest.hpp"
#include "ui/views/View.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace kartova {
namespace {

class BrenmoorOrderCardTest : public test::KartovaTest {
protected:
    void SetUp() override {
        KartovaTest::SetUp();
        CustomizationLayer::set(std::make_shared<BrenmoorCustomizationLayer>());
    }
};

// An order on its way has been received and packed: both points of the two-point bar are lit,
// as its status line says, not the first alone.
TEST_F(BrenmoorOrderCardTest, TheBarLightsThePointsTheStatusHasPassed) {
    struct Case {
        const char* status;
        int points;
        int lit;
    };
    const Case cases[] = {{"NEW", 2, 1}, {"COLLECTION_PROCESS", 2, 2}, {"IN_DELIVERY", 2, 2},
                          {"WAITING_FOR_PICKUP", 2, 2}, {"PROVIDED_TO_CUSTOMER", 2, 2}, {"CANCELED", 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        const Json json = {{"orderId", "501"},
                           {"externalOrderId", "BRN-501"},
                           {"createdAt", "Sat Dec 19 10:00:00 UTC 2026"},
                           {"orderStatusName", c.status}};
        const auto order = DefaultOrdersAPILayer::createOrder(json);
        ASSERT_TRUE(order);
        auto card = ui::View::make<BrenmoorOrderCardFrameCell>(ui::Rect{0, 0, 300, 420});
        card->setData(*order);
        card->layoutIfNeeded();
        ASSERT_TRUE(card->statusBar);
        const auto& bar = *card->statusBar;
        EXPECT_EQ(bar.numberOfPoints(), c.points);
        EXPECT_EQ(std::min(bar.currentIndex() + 1, bar.numberOfPoints()), c.lit);
    }
}

}  // namespace
}  // namespace kartova
