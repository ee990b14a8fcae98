#include "kartova/common/ScreenStates.hpp"
#include "kartova/shelf/ShelfViewController.hpp"
#include "kartova/shelf/strip/ShelfScrollView.hpp"
#include "kartova/storage/tests/CatalogTest.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

class ShelfDeepLinkTest : public test::CatalogTest {
protected:
    void SetUp() override {
        CatalogTest::SetUp();
        product("X", {{"productName", "Oats"}});
        product("P", {{"productName", "Milk"}});
        shelf = std::make_shared<ShelfViewController>();
        strip = std::make_shared<ShelfScrollView>(ui::Rect{0, 0, 375, 200});
        shelf->shelfView = strip;
        showOnShelf({"X", "P"});
        ShelfViewControllerStates::current() = ShelfViewControllerState::richContentFullViewState;
    }
    void TearDown() override {
        ShelfViewControllerStates::current() = ShelfViewControllerState::normalState;
        CatalogTest::TearDown();
    }

    // The second product of a fresh shelf is the centred one.
    void showOnShelf(std::vector<std::string> ids) {
        shelf->dataManager.setProducts(shelf->createShelfProvider(ShelfProviderType::Category, std::move(ids)), false);
    }
    // A played add starts by marking the centred tile as the dragged one.
    bool added() const { return strip->draggedIndex == strip->centerProductIndex; }

    std::shared_ptr<ShelfViewController> shelf;
    std::shared_ptr<ShelfScrollView> strip;
};

TEST_F(ShelfDeepLinkTest, ALinkedAddWaitsWithTouchesOffAndAddsTheCentredProductAskedFor) {
    strip->centerProductIndex = 1;
    strip->draggedIndex = ShelfScrollView::kNoIndex;
    shelf->addProduct(std::string("P"));
    advance(0.5);
    EXPECT_FALSE(added());
    EXPECT_FALSE(strip->isUserInteractionEnabled());
    advance(0.2);
    EXPECT_TRUE(added());
    EXPECT_TRUE(strip->isUserInteractionEnabled());
}

TEST_F(ShelfDeepLinkTest, AScrollDuringTheWaitAddsNothing) {
    strip->centerProductIndex = 1;
    strip->draggedIndex = ShelfScrollView::kNoIndex;
    shelf->addProduct(std::string("P"));
    advance(0.3);
    showOnShelf({"P", "X"});  // another product came to the middle
    ASSERT_EQ(shelf->getCentralProductID(), "X");
    advance(1.0);
    EXPECT_FALSE(added());
    EXPECT_TRUE(strip->isUserInteractionEnabled());
}

TEST_F(ShelfDeepLinkTest, ALinkedAddOutsideTheFullSizeRichContentDoesNothing) {
    ShelfViewControllerStates::current() = ShelfViewControllerState::normalState;
    strip->draggedIndex = ShelfScrollView::kNoIndex;
    shelf->addProduct(std::string("P"));
    advance(1.0);
    EXPECT_EQ(strip->draggedIndex, ShelfScrollView::kNoIndex);
    EXPECT_TRUE(strip->isUserInteractionEnabled());
}

TEST_F(ShelfDeepLinkTest, APromotionLinkWaitsForTheStripButNotForever) {
    shelf->shelfView.reset();
    shelf->showPromotion("no-such-link", {}, true);
    advance(5.0);
    EXPECT_TRUE(static_cast<bool>(shelf->showDelay));  // still waiting for the shelf
    advance(6.0);
    EXPECT_FALSE(static_cast<bool>(shelf->showDelay));
}

}  // namespace
}  // namespace kartova
