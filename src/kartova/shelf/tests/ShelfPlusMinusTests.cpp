#include "kartova/carts/tests/CartsTest.hpp"
#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/shelf/DefaultShelfCustomizationLayer.hpp"
#include "kartova/shelf/ShelfViewController.hpp"
#include "kartova/shelfparts/strip/ShelfScrollView.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/layers/Layer.hpp"
#include "ui/views/PropertyAnimator.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

// The active basket is whichever stored basket the test names.
class FixedActivationService : public cartstest::TestActivationService {
public:
    std::optional<Cart> findActive() override { return cart; }
    std::optional<Cart> cart;
};

struct PlusMinusLine {
    std::int64_t quantity;
    bool deleted;
};

class ShelfPlusMinusTest : public cartstest::CartsTest {
protected:
    void SetUp() override {
        CartsTest::SetUp();
        fixed = std::make_shared<FixedActivationService>();
        ActivationService::set(fixed);
        product("X", {{"productName", "Oats"}});
        product("P", {{"productName", "Milk"}, {"productIsActive", true}, {"productInventoryAvailable", true}});
        // A fresh shared shelf content for each test.
        ShelfViewControllerDataManager::resetShared();
        shelf = std::make_shared<ShelfViewController>();
        layer = std::make_shared<DefaultShelfCustomizationLayer>();
        shelf->customizationLayer = layer;
        layer->setShelf(shelf);
        strip = std::make_shared<ShelfScrollView>(ui::Rect{0, 0, 375, 200});
        shelf->shelfView = strip;
        plus = std::make_shared<ui::ImageView>(ui::Rect{0, 0, 40, 40});
        minus = std::make_shared<ui::ImageView>(ui::Rect{0, 0, 40, 40});
        shelf->plusImageView = plus;
        shelf->minusImageView = minus;
        // The second product of a fresh shelf is the centred one: "P".
        shelf->dataManager.setProducts(
            shelf->createShelfProvider(ShelfProviderType::Category, std::vector<std::string>{"X", "P"}), false);
        ASSERT_EQ(shelf->getCentralProductID(), "P");
    }

    void basketWith(const std::vector<PlusMinusLine>& lines) {
        const auto cart = storedCart({{"uniqLocalId", ++cartIds}, {"name", "Week"}});
        for (const auto& line : lines) {
            storedLine(cart, {{"uniqLocalID", ++lineIds}, {"productId", "P"}, {"quantity", line.quantity},
                              {"deleted", line.deleted}});
        }
        fixed->cart = cart;
    }

    std::shared_ptr<FixedActivationService> fixed;
    std::shared_ptr<ShelfViewController> shelf;
    std::shared_ptr<DefaultShelfCustomizationLayer> layer;
    std::shared_ptr<ShelfScrollView> strip;
    std::shared_ptr<ui::ImageView> plus;
    std::shared_ptr<ui::ImageView> minus;
    std::int64_t cartIds = 100;
    std::int64_t lineIds = 500;
};

TEST_F(ShelfPlusMinusTest, ButtonStatesFollowTheLiveBasketLinesAndWhetherTheProductMayBeAdded) {
    struct Case {
        const char* name;
        std::vector<PlusMinusLine> lines;
        bool canEdit;    // in stock
        bool inBasket;   // minus enabled, a unit may be removed
        double plusAlpha;
    };
    const std::vector<Case> cases = {
        {"not in the basket", {}, true, false, 1},
        {"in the basket", {{2, false}}, true, true, 1},
        {"only a deleted line", {{3, true}}, true, false, 1},
        {"a deleted line, then a live one", {{3, true}, {1, false}}, true, true, 1},
        {"a live line, then a deleted one", {{2, false}, {5, true}}, true, true, 1},
        {"unaddable, not in the basket", {}, false, false, 0},
        {"unaddable, only a deleted line", {{4, true}}, false, false, 0},
        {"unaddable, in the basket", {{1, false}}, false, true, 1},
    };
    const auto& theme = ResourceManager::shared();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        basketWith(c.lines);
        // Whether the product may be added comes from the catalogue: out of stock or not.
        create("Product", {{"productId", "P"}, {"productInventoryAvailable", c.canEdit}});
        strip->canEditItem = !c.canEdit;
        strip->canDragItem = false;
        plus->setAlpha(0.3);
        shelf->checkMinusButtonState(false);
        drain();

        EXPECT_EQ(strip->removeEnabled, c.inBasket);
        EXPECT_EQ(minus->isUserInteractionEnabled(), c.inBasket);
        EXPECT_EQ(minus->accessibilityValue(), c.inBasket ? "enabled" : "disabled");
        if (!c.inBasket) {
            EXPECT_EQ(minus->tintColor(), theme.UIColorBy(keys::theme::ShelfView::minusButtonColor).withAlpha(0.5));
        }
        EXPECT_EQ(plus->isUserInteractionEnabled(), c.canEdit);
        EXPECT_EQ(plus->accessibilityValue(), c.canEdit ? "enabled" : "disabled");
        EXPECT_DOUBLE_EQ(plus->alpha(), c.plusAlpha);
        EXPECT_EQ(strip->canDragItem, c.canEdit);
        if (!c.canEdit) {
            // The dimmed plus keeps the plus colour, not the minus one.
            EXPECT_EQ(plus->tintColor(), theme.UIColorBy(keys::theme::ShelfView::plusButtonColor).withAlpha(0.5));
        }
    }
}

TEST_F(ShelfPlusMinusTest, DuringAMinusBurstTheStateWaitsHalfASecond) {
    basketWith({{2, false}});
    strip->removeEnabled = false;
    shelf->minusImageViewIsAnimated = true;
    shelf->checkMinusButtonState(false);
    advance(0.4);
    EXPECT_FALSE(strip->removeEnabled);
    advance(0.2);
    EXPECT_TRUE(strip->removeEnabled);
}

TEST_F(ShelfPlusMinusTest, ShowingForAProductWithOnlyADeletedLineHidesTheButtons) {
    basketWith({{3, true}});
    plus->setAlpha(1);
    minus->setAlpha(1);
    layer->showPlusMinusButtons(true, false);
    advance(1.0);
    EXPECT_TRUE(strip->ignorePlusMinus);
    EXPECT_DOUBLE_EQ(plus->alpha(), 0);
    EXPECT_DOUBLE_EQ(minus->alpha(), 0);
}

TEST_F(ShelfPlusMinusTest, ButtonsShownWithoutAnimationTakeTapsAgain) {
    basketWith({{1, false}});
    layer->hidePlusMinusButtons(false, true);
    EXPECT_TRUE(strip->ignorePlusMinus);
    layer->showPlusMinusButtons(false, true);
    EXPECT_FALSE(strip->ignorePlusMinus);
    EXPECT_DOUBLE_EQ(plus->alpha(), 1);
    EXPECT_DOUBLE_EQ(plus->transform().a, 1);
}

TEST_F(ShelfPlusMinusTest, AHideHalfwayThroughAShowGoesOnFromThereAndASecondHideChangesNothing) {
    basketWith({{1, false}});
    layer->hidePlusMinusButtons(false, false);
    layer->showPlusMinusButtons(true, true);
    advance(0.075);  // 0.3 of the 0.25 s show
    const auto show = layer->showPlusMinusPropertyAnimator();
    ASSERT_NEAR(show->fractionComplete(), 0.3, 0.02);
    layer->hidePlusMinusButtons(true, true);
    const auto hide = layer->hidePlusMinusPropertyAnimator();
    EXPECT_NEAR(hide->fractionComplete(), 0.7, 0.02);
    EXPECT_EQ(show->state(), ui::ViewPropertyAnimator::State::inactive);
    const auto fraction = hide->fractionComplete();
    layer->hidePlusMinusButtons(true, true);
    EXPECT_DOUBLE_EQ(hide->fractionComplete(), fraction);
    advance(1.0);
    EXPECT_TRUE(strip->ignorePlusMinus);
    EXPECT_DOUBLE_EQ(minus->alpha(), 0);
}

TEST_F(ShelfPlusMinusTest, AnInterruptedTapBurstStillClearsItsFlagAndItsCopy) {
    for (bool interrupt : {false, true}) {
        SCOPED_TRACE(interrupt ? "interrupted" : "finished");
        layer->plusButtonTapAnimation();
        EXPECT_TRUE(shelf->plusImageViewIsAnimated);
        ASSERT_EQ(plus->subviews().size(), 1u);
        if (interrupt) plus->subviews().front()->layer().removeAllAnimations();
        advance(0.5);
        EXPECT_FALSE(shelf->plusImageViewIsAnimated);
        EXPECT_TRUE(plus->subviews().empty());
    }
}

TEST_F(ShelfPlusMinusTest, VisibleItemsFollowTheLayersTwoCountsAlongTheProgress) {
    class ThreeToTwo : public DefaultShelfCustomizationLayer {
    public:
        ui::Float shelfVisibleItemsForNormalState() const override { return 3; }
        ui::Float shelfVisibleItemsForShortState() const override { return 2; }
    };
    auto retailer = std::make_shared<ThreeToTwo>();
    retailer->setShelf(shelf);
    for (const auto& [progress, expected] : std::vector<std::pair<double, double>>{{0, 3}, {0.5, 2.5}, {1, 2}}) {
        retailer->setShelfVisibleItems(progress);
        EXPECT_DOUBLE_EQ(strip->visibleItems, expected) << progress;
    }
    layer->setShelfVisibleItems(0.7);
    EXPECT_DOUBLE_EQ(strip->visibleItems, 2.33);
}

}  // namespace
}  // namespace kartova
