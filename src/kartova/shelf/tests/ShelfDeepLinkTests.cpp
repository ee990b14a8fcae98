#include "kartova/common/ScreenStates.hpp"
#include "kartova/shelf/ShelfViewController.hpp"
#include "kartova/shelfparts/strip/ShelfScrollView.hpp"
#include "kartova/storage/tests/CatalogTest.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

// Records the played adds and the product centred at each.
class AddRecordingShelf : public ShelfViewController {
public:
    using ShelfViewController::addProduct;
    bool addProduct(const std::optional<CartEvent::Gesture>& gesture) override {
        added.push_back(getCentralProductID());
        gestures.push_back(gesture);
        return true;
    }
    std::vector<std::string> added;
    std::vector<std::optional<CartEvent::Gesture>> gestures;
};

class ShelfDeepLinkTest : public test::CatalogTest {
protected:
    void SetUp() override {
        CatalogTest::SetUp();
        product("X", {{"productName", "Oats"}});
        product("P", {{"productName", "Milk"}});
        // A fresh shared shelf content for each test.
        ShelfViewControllerDataManager::resetShared();
        shelf = std::make_shared<AddRecordingShelf>();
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

    std::shared_ptr<AddRecordingShelf> shelf;
    std::shared_ptr<ShelfScrollView> strip;
};

TEST_F(ShelfDeepLinkTest, ALinkedAddWaitsWithTouchesOffAndAddsTheCentredProductAskedFor) {
    shelf->addProduct(std::string("P"));
    advance(0.5);
    EXPECT_TRUE(shelf->added.empty());
    EXPECT_FALSE(strip->isUserInteractionEnabled());
    advance(0.2);
    EXPECT_EQ(shelf->added, std::vector<std::string>{"P"});
    EXPECT_EQ(shelf->gestures.front(), std::nullopt);
    EXPECT_TRUE(strip->isUserInteractionEnabled());
}

TEST_F(ShelfDeepLinkTest, AScrollDuringTheWaitAddsNothing) {
    shelf->addProduct(std::string("P"));
    advance(0.3);
    showOnShelf({"P", "X"});  // another product came to the middle
    ASSERT_EQ(shelf->getCentralProductID(), "X");
    advance(1.0);
    EXPECT_TRUE(shelf->added.empty());
    EXPECT_TRUE(strip->isUserInteractionEnabled());
}

TEST_F(ShelfDeepLinkTest, ALinkedAddOutsideTheFullSizeRichContentDoesNothing) {
    ShelfViewControllerStates::current() = ShelfViewControllerState::normalState;
    shelf->addProduct(std::string("P"));
    advance(1.0);
    EXPECT_TRUE(shelf->added.empty());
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
