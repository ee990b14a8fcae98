#include "ShelfScreenTest.hpp"

#include "kartova/carts/Cart.hpp"
#include "kartova/elements/extensions/LabelExtensions.hpp"
#include "kartova/elements/widgets/LinkedLabel.hpp"
#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "kartova/shelf/ShelfScreens.hpp"
#include "kartova/storage/ManagerCategoryQueries.hpp"

#include "ui/text/Label.hpp"

#include <gtest/gtest.h>

namespace kartova::test {
namespace {

class ShelfLabels : public ShelfScreenTest {
protected:
    void setMaximum(const std::string& productId, std::optional<std::int64_t> maximum) {
        auto database = db::Database::open();
        auto product = database->objects<Product>().filter("productId == %@", productId).first();
        ASSERT_TRUE(product);
        database->write([&] {
            if (maximum) {
                product->set("productMaxQuantity", *maximum);
            } else {
                product->set("productMaxQuantity", db::Value());
            }
        });
    }
    static CartProduct line(bool inStock, std::int64_t available) {
        CartProduct made;
        made.set("productInStock", inStock);
        made.set("availableCount", available);
        return made;
    }
};

// With nothing in the basket, a text shows only when the maximum is at most 2; it names the
// maximum, with the prefix unless the maximum is exactly 2.
TEST_F(ShelfLabels, MaximumQuantityText) {
    struct Case {
        std::optional<std::int64_t> maximum;
        std::string text;
    };
    const std::vector<Case> cases{
        {std::nullopt, ""},
        {5, ""},
        {3, ""},
        {2, "Max available quantity"},
        {1, "Max available quantity prefix Max available quantity"},
        {0, "Max available quantity prefix Max available quantity"},
    };
    auto shelf = showShelf({"100001", "100002", "100003"});
    ASSERT_EQ(shelf->getCentralProductID(), "100002");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maximum.value_or(-1));
        setMaximum("100002", c.maximum);
        shelf->maximumQuantityLabel->setText("stale");
        shelf->refreshMaximumQuantityLabelText();
        EXPECT_EQ(shelf->maximumQuantityLabel->text(), c.text);
    }
}

TEST_F(ShelfLabels, AvailabilityOfABasketLine) {
    struct Case {
        const char* name;
        ShelfViewControllerState state;
        ShelfBasketPreviewState preview;
        std::optional<CartProduct> line;
        double alpha;
        std::string text;
    };
    using S = ShelfViewControllerState;
    using P = ShelfBasketPreviewState;
    const std::vector<Case> cases{
        {"few left", S::normalState, P::previewClosed, line(false, 3), 1, "Max available 3"},
        {"none left", S::normalState, P::previewClosed, line(false, 0), 1, "Out of stock"},
        {"in stock", S::normalState, P::previewClosed, line(true, 0), 0, ""},
        {"no line", S::normalState, P::previewClosed, std::nullopt, 0, ""},
        {"basket open", S::cartViewState, P::previewClosed, line(false, 0), 0, ""},
        {"preview open", S::normalState, P::previewForNormalState, line(false, 0), 0, "Out of stock"},
        {"panel open", S::categoryViewState, P::previewClosed, line(false, 0), 0, "Out of stock"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto shelf = showShelf({"100001", "100002", "100003"});
        auto& label = find<LabelFontToHeightDependant>("ShelfViewController_productAvailabilityLabel");
        label.setText("");
        shelf->setCurrentState(c.state);
        shelf->currentPreviewState = c.preview;
        shelf->checkForOutOfStock(c.line, true);
        settle();
        EXPECT_EQ(label.alpha(), c.alpha);
        if (!c.text.empty()) { EXPECT_EQ(label.text(), c.text); }
    }
}

TEST_F(ShelfLabels, ShowingAvailabilityHidesTheMaximum) {
    auto shelf = showShelf({"100001", "100002", "100003"});
    shelf->maximumQuantityLabel->setAlpha(1);
    shelf->checkForOutOfStock(line(false, 0), true);
    settle();
    EXPECT_EQ(shelf->maximumQuantityLabel->alpha(), 0);
    shelf->hideOutOfStockLabel(true);
    settle();
    EXPECT_EQ(shelf->maximumQuantityLabel->alpha(), 0) << "hiding does not bring the maximum back";
    shelf->refreshMaxQuantityLabelVisibility();
    settle();
    EXPECT_EQ(shelf->maximumQuantityLabel->alpha(), 1);
}

TEST_F(ShelfLabels, ProvidersTakeTheScreensTitleAndSearchText) {
    auto shelf = showShelf({"100001", "100002"});
    shelf->setTitleText("Milk");
    auto provider = shelf->createShelfProvider(ShelfProviderType::Search, std::vector<std::string>{"100001"});
    EXPECT_EQ(provider->title, "Milk");
    EXPECT_EQ(provider->searchText, "");
    EXPECT_EQ(provider->centerIndex, 1);
    EXPECT_EQ(shelf->createShelfProvider(ShelfProviderType::Search, ShelfProducts{}, std::nullopt, nullptr,
                                         std::nullopt, std::string("Dairy"))
                  ->title,
              "Dairy");
}

// A category put on a new shelf names the shelf in both languages, not the bar's first text.
TEST_F(ShelfLabels, ACategoryOnANewShelfIsItsTitle) {
    const auto category = Manager::DBGetCategoryByPrimaryKey(db::Value("c1-1"));
    ASSERT_TRUE(category);
    for (const char* language : {"en", "he"}) {
        SCOPED_TRACE(language);
        speak(language);
        auto shelf = std::make_shared<ShelfViewController>();
        ASSERT_TRUE(showCategoryOnShelf(*shelf, "c1-1"));
        show(shelf);
        settle();
        ASSERT_TRUE(shelf->titleLabel);
        EXPECT_EQ(shelf->titleLabel->text(), category->categoryName());
    }
    auto other = std::make_shared<ShelfViewController>();
    EXPECT_FALSE(showCategoryOnShelf(*other, "no-such-category"));
}

}  // namespace
}  // namespace kartova::test
