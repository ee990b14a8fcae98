#include "kartova/shelf/search/tests/ShelfSearchInputTest.hpp"

#include "kartova/categories/CategoryController.hpp"
#include "kartova/query/ProductManager.hpp"
#include "kartova/shelf/search/BarcodeReaderView.hpp"
#include "kartova/shelf/tests/ShelfTestCategory.hpp"

#include "capture/CaptureDevice.hpp"
#include "dispatch/Timer.hpp"
#include "media/Authorization.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

using ShelfBarActionsTest = test::ShelfSearchInputTest;

TEST_F(ShelfBarActionsTest, BackToTheShownShelfFindsTheDeepestPageOfItsCategory) {
    const auto shelf = showFirstShelf();
    ASSERT_NE(shelf->categoriesVC, nullptr);
    auto& browser = *shelf->categoriesVC;
    // A browser page listing the children of one category node.
    struct Page : CategoriesCellProtocol {
        explicit Page(CategoryViewProtocol::Node node) : main(std::move(node)) {}
        CategoryViewProtocol::Node main;
        void removeFromParent() override {}
        void reload() override {}
        void set(const std::vector<CategoryViewProtocol::Node>&) override {}
        CategoryViewProtocol::Node getMainCategory() const override { return main; }
        CategoryViewProtocol::Node getSelectedCategory() const override { return nullptr; }
        void deselectAllCells(bool) override {}
    };
    const auto node = [](const char* id) { return std::make_shared<ShelfTestCategory>(id); };
    const auto page = [&](const char* id) -> CategoryController::Page { return std::make_shared<Page>(node(id)); };
    const auto provider = shelf->dataManager.shelfProvider();
    ASSERT_NE(provider, nullptr);

    struct Case {
        const char* name;
        std::shared_ptr<CategoryViewProtocol> shown;
        std::vector<CategoryController::Page> pages;
        bool found;
        std::size_t pagesLeft;  // after the delayed step
    };
    const std::vector<Case> cases = {
        {"deepest of two matches", node("c2"), {page("c1"), page("c2"), page("c5"), page("c2"), page("c9")}, true, 4},
        {"the last page", node("c9"), {page("c1"), page("c9")}, true, 2},
        {"no page of it", node("c7"), {page("c1"), page("c2")}, false, 2},
        {"a shelf without a category", nullptr, {page("c1")}, false, 1},
        {"no pages", node("c1"), {}, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        provider->categoryViewProtocol = c.shown;
        browser.views = c.pages;
        browser.isOnlyFilters = true;
        ProductManager::main().needFetchFilters = true;
        EXPECT_EQ(shelf->resetToCurrentShelfProvider(), c.found);
        EXPECT_FALSE(ProductManager::main().needFetchFilters);
        advance(0.6);
        EXPECT_EQ(browser.views.size(), c.pagesLeft);
        // The pages end at the deepest page of the shown category.
        if (c.found) { EXPECT_EQ(browser.views.back()->getMainCategory()->categoryId(), c.shown->categoryId()); }
        EXPECT_EQ(browser.isOnlyFilters, !c.found);
    }
}

TEST_F(ShelfBarActionsTest, TheStarPulsesEveryEightTenthsUntilStopped) {
    const auto shelf = showFirstShelf();
    shelf->starBlinkingAnimation();
    ASSERT_NE(shelf->starButtonTimer, nullptr);
    EXPECT_TRUE(shelf->starButtonTimer->isValid());
    EXPECT_TRUE(shelf->starButtonTimer->repeats());
    EXPECT_DOUBLE_EQ(shelf->starButtonTimer->interval(), 0.8);
    const auto first = shelf->starButtonTimer;
    advance(0.85);
    // Each pulse replaces the timer: one at a time.
    EXPECT_NE(shelf->starButtonTimer, first);
    EXPECT_FALSE(first->isValid());
    const auto running = shelf->starButtonTimer;
    shelf->stopBlinkingStar();
    EXPECT_EQ(shelf->starButtonTimer, nullptr);
    EXPECT_FALSE(running->isValid());
}

TEST_F(ShelfBarActionsTest, AutoAddAndTheTorchAreOffAgainInTheNormalState) {
    media::CaptureDevice::setAuthorizationStatus(media::MediaType::video, media::AuthorizationStatus::authorized);
    const auto shelf = showFirstShelf();
    shelf->openCamera();
    settle();
    shelf->addToBasket();
    shelf->flash();
    ASSERT_TRUE(shelf->isAddToCartFromBarCode);
    ASSERT_TRUE(shelf->barCodeView->flashStatus);
    shelf->returnToNormalState();
    settle();
    EXPECT_FALSE(shelf->isAddToCartFromBarCode);
    EXPECT_FALSE(shelf->barCodeView->flashStatus);
}

}  // namespace
}  // namespace kartova
