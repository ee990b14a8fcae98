// The suggested-products row: its strip's geometry, the tiles' contents and the add flow that
// moves a suggestion into the order.
#include "CheckoutTest.hpp"

#include "kartova/checkout/DefaultCheckoutViewCustomLayer.hpp"
#include "kartova/checkout/popups/CheckoutCardScreens.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/checkout/views/DefaultPurchaseSliderCell.hpp"
#include "kartova/checkout/views/PurchaseCheckoutViewController.hpp"
#include "kartova/elements/base/CheckMarkView.hpp"
#include "kartova/elements/widgets/LoadingButton.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/testkit/TouchDriver.hpp"
#include "ui/text/Label.hpp"

#include <string>
#include <string_view>

namespace kartova {
namespace {

TEST(SliderPriceText, FollowsTheReadingDirection) {
    struct Case {
        double price;
        bool rtl;
        const char* text;
    };
    for (const auto& [price, rtl, text] :
         {Case{3.5, false, "3.50€"}, Case{3.5, true, "€3.50"}, Case{12.345, false, "12.35€"}, Case{0, true, "€0.00"}}) {
        EXPECT_EQ(DefaultPurchaseSliderProductCell::priceText(price, "€", rtl), text);
    }
}

/// Records what the row tells the checkout and moves the product into the order with the
/// checkout page's layer.
class AddRecorder : public PurchaseSliderCellDelegate {
public:
    explicit AddRecorder(std::shared_ptr<DefaultCheckoutDataModel> checkout) : checkout_(std::move(checkout)) {
        layer_->currentPurchase = checkout_;
    }
    void add(const DefaultCheckoutProduct& product) override {
        calls.push_back("add " + product.productID());
        layer_->add(product);
    }
    void didTapAddProduct(const std::string& productID, std::int64_t units) override {
        calls.push_back("event " + productID + " x" + std::to_string(units));
    }
    std::vector<std::string> calls;

private:
    std::shared_ptr<DefaultCheckoutDataModel> checkout_;
    std::shared_ptr<DefaultCheckoutViewCustomLayer> layer_ = std::make_shared<DefaultCheckoutViewCustomLayer>();
};

class CheckoutSliderTest : public test::CheckoutTest {
protected:
    void SetUp() override {
        CheckoutTest::SetUp();
        registerCheckoutCardScreens(ui::ScreenRegistry::shared());
        item("a", 10.0);
        line("a", 1);
        openCheckout();
        model->setSliderProductsData();
    }

    void suggest(const std::vector<std::string>& ids) {
        auto store = model->getCheckoutRealm();
        for (const auto& id : ids) {
            const auto product = Manager::DBGetProductByID(id);
            ASSERT_TRUE(product) << id;
            auto suggestion = DefaultCheckoutDataModel::createCheckoutProduct(*product, *store);
            ASSERT_TRUE(suggestion);
            // One clock tick apart, so the strip's order is the order suggested.
            advance(0.01);
            store->write([&] { store->add(*suggestion); });
        }
    }

    /// The row as the checkout table holds it: full width, on a page of the device's size.
    void showRow() {
        auto page = std::make_shared<ui::ViewController>();
        show(page);
        row = ui::View::make<DefaultPurchaseSliderCell>();
        row->setFrame({0, 100, page->view().bounds().size.width, DefaultPurchaseSliderCell::rowHeight});
        page->view().addSubview(row);
        recorder = std::make_shared<AddRecorder>(model);
        row->delegate = recorder;
        row->setProducts(model->sliderProducts);
        settle();
        row->layoutIfNeeded();
        row->collectionView->layoutIfNeeded();
    }

    DefaultPurchaseSliderProductCell* tile(long item) const {
        return dynamic_cast<DefaultPurchaseSliderProductCell*>(row->collectionView->cellForItem(ui::IndexPath::forItem(item, 0)));
    }

    /// A tile's frame in the row's own space.
    ui::Rect tileFrameInRow(long item) const {
        const auto attributes = row->collectionView->layoutAttributesForItem(ui::IndexPath::forItem(item, 0));
        if (!attributes) return {};
        const auto offset = row->collectionView->contentOffset();
        const auto strip = row->collectionView->frame();
        return {attributes->frame.origin.x - offset.x + strip.origin.x, attributes->frame.origin.y - offset.y,
                attributes->frame.size.width, attributes->frame.size.height};
    }

    std::shared_ptr<DefaultPurchaseSliderCell> row;
    std::shared_ptr<AddRecorder> recorder;
};

// A tile's amount is the figures with two decimals and the sign, with nothing between: the sign
// after the figures in English, before them in Hebrew.
TEST_F(CheckoutSliderTest, ATilesPriceIsItsFiguresAndSignInTheReadingOrder) {
    item("s1", 12.5);
    item("s2", 3);
    suggest({"s1", "s2"});
    const auto sign = PlatformCurrencySymbol();
    ASSERT_FALSE(sign.empty());
    struct Case {
        const char* language;
        std::string first;
        std::string second;
    };
    for (const auto& [language, first, second] :
         {Case{"en", "12.50" + sign, "3.00" + sign}, Case{"he", sign + "12.50", sign + "3.00"}}) {
        SCOPED_TRACE(language);
        speak(language);
        showRow();
        ASSERT_NE(tile(0), nullptr);
        ASSERT_NE(tile(1), nullptr);
        EXPECT_EQ(tile(0)->productPriceLabel->text(), first);
        EXPECT_EQ(tile(1)->productPriceLabel->text(), second);
        // Drawn in the order written, while the amount keeps to the tile's reading side.
        EXPECT_EQ(tile(0)->productPriceLabel->effectiveUserInterfaceLayoutDirection(), ui::LayoutDirection::leftToRight);
        EXPECT_EQ(tile(0)->productPriceLabel->textAlignment(),
                  std::string_view(language) == "he" ? ui::TextAlignment::right : ui::TextAlignment::left);
        row->removeFromSuperview();
    }
}

TEST_F(CheckoutSliderTest, TheStripReachesHalfAScreenBeyondTheRowAndTheNextTilePeeksIn) {
    ASSERT_DOUBLE_EQ(ui::Screen::main().bounds().size.width, 375);
    item("s1", 2.0);
    item("s2", 3.5);
    suggest({"s1", "s2"});
    showRow();
    EXPECT_EQ(row->collectionView->frame(), (ui::Rect{-187.5, 0, 750, DefaultPurchaseSliderCell::rowHeight}));
    const auto first = tileFrameInRow(0);
    EXPECT_DOUBLE_EQ(first.origin.x, 10);
    EXPECT_DOUBLE_EQ(first.size.width, 284);
    EXPECT_DOUBLE_EQ(first.origin.y, 10);
    EXPECT_DOUBLE_EQ(first.size.height, DefaultPurchaseSliderCell::rowHeight - 20);
    EXPECT_DOUBLE_EQ(tileFrameInRow(1).origin.x, 313);
}

TEST_F(CheckoutSliderTest, TilesShowTheCataloguesProductOrStayEmptyWhenItIsGone) {
    item("s1", 3.5, {{"productName", "Oat milk"}});
    item("gone", 1.0);
    suggest({"s1", "gone"});
    // The catalogue loses one suggested product.
    db::Database::open()->write([] { db::Database::open()->objects<Product>().filter("productId == %@", std::string("gone")).deleteAll(); });
    showRow();
    ASSERT_EQ(row->collectionView->numberOfItems(0), 2);
    ASSERT_NE(tile(0), nullptr);
    EXPECT_EQ(tile(0)->productNameLabel->text(), "Oat milk");
    EXPECT_EQ(tile(0)->productPriceLabel->text(), "3.50" + PlatformCurrencySymbol());
    ASSERT_NE(tile(1), nullptr);
    EXPECT_EQ(tile(1)->productNameLabel->text(), "");
}

TEST_F(CheckoutSliderTest, AnAddConfirmsFirstThenMovesTheProductToTheHeadOfTheOrder) {
    item("s1", 2.0);
    item("s2", 3.0);
    suggest({"s1", "s2"});
    showRow();
    ASSERT_NE(tile(0), nullptr);
    touch().tap(*tile(0)->addButton);
    advance(0.1);
    // The check mark shows; the product is still a suggestion until it has finished.
    EXPECT_EQ(tile(0)->addButton->checkMarkView()->state(), CheckMarkState::success);
    EXPECT_TRUE(recorder->calls.empty());
    EXPECT_EQ(model->sliderProducts->count(), 2u);
    settle(1);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"add s1", "event s1 x1"}));
    EXPECT_EQ(idsOf(*model->sliderProducts), std::vector<std::string>{"s2"});
    EXPECT_EQ(idsOf(model->availableProducts()).front(), "s1");
    EXPECT_EQ(row->collectionView->numberOfItems(0), 1);

    // The last suggestion gone: no tiles, and a fresh layout for the next ones.
    const auto layoutBefore = row->collectionView->collectionViewLayout();
    ASSERT_NE(tile(0), nullptr);
    touch().tap(*tile(0)->addButton);
    settle(1);
    EXPECT_TRUE(model->sliderProducts->isEmpty());
    EXPECT_EQ(row->collectionView->numberOfItems(0), 0);
    EXPECT_NE(row->collectionView->collectionViewLayout(), layoutBefore);
}

TEST_F(CheckoutSliderTest, ATileWhoseRowLostItsDelegateChangesNothing) {
    item("s1", 2.0);
    suggest({"s1"});
    showRow();
    row->delegate.reset();
    ASSERT_NE(tile(0), nullptr);
    touch().tap(*tile(0)->addButton);
    settle(1);
    EXPECT_TRUE(recorder->calls.empty());
    EXPECT_EQ(model->sliderProducts->count(), 1u);
}

// --- On the checkout page ------------------------------------------------------------------------

class CheckoutPageSliderTest : public test::CheckoutTest {
protected:
    void SetUp() override {
        CheckoutTest::SetUp();
        registerCheckoutCardScreens(ui::ScreenRegistry::shared());
    }
};

TEST_F(CheckoutPageSliderTest, TheServersSuggestionIsAddedFromTheStripAndPricedWithTheOrder) {
    item("a", 10.0);
    // The demo backend suggests products 100000 and up that are not in the basket.
    item("100000", 2.5, {{"productName", "Rye bread"}});
    item("100001", 4.0, {{"productName", "Goat cheese"}});
    line("a", 1);
    enterCheckoutPage();
    auto screen = show(std::make_shared<PurchaseCheckoutViewController>());
    ASSERT_TRUE(runUntil([&] { return model->sliderProducts && model->sliderProducts->count() == 2; }, 10));
    ASSERT_TRUE(runUntil([&] { return !model->isCalculating(); }, 10));
    settle();
    const auto index = ui::IndexPath::forRow(0, 2);
    screen->tableView->scrollToRow(index, 0, false);
    screen->tableView->layoutIfNeeded();
    auto* strip = dynamic_cast<DefaultPurchaseSliderCell*>(screen->tableView->cellForRow(index));
    ASSERT_NE(strip, nullptr);
    EXPECT_DOUBLE_EQ(strip->frame().size.height, DefaultPurchaseSliderCell::rowHeight);
    strip->collectionView->layoutIfNeeded();
    auto* first = dynamic_cast<DefaultPurchaseSliderProductCell*>(strip->collectionView->cellForItem(ui::IndexPath::forItem(0, 0)));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->productNameLabel->text(), "Rye bread");

    const auto pricedBefore = backend->requests("/api/carts/price").size();
    touch().tap(*first->addButton);
    settle(1);
    EXPECT_EQ(idsOf(model->availableProducts()), (std::vector<std::string>{"100000", "a"}));
    EXPECT_EQ(idsOf(*model->sliderProducts), std::vector<std::string>{"100001"});
    // The order's new line is priced by the server.
    ASSERT_TRUE(runUntil([&] { return backend->requests("/api/carts/price").size() > pricedBefore && !model->isCalculating(); }, 10));
    const auto body = bodiesOf("/api/carts/price").back();
    std::vector<std::string> priced;
    for (const auto& product : body.value("products", Json::array())) priced.push_back(product.value("productId", ""));
    EXPECT_NE(std::find(priced.begin(), priced.end(), "100000"), priced.end());
}

}  // namespace
}  // namespace kartova
