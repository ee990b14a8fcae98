// The order-history price panel: its look before any data, filling from a purchase, the
// coupon switch on its gift-card link, and the taps it hands to its delegate.
#include "CheckoutTest.hpp"

#include "kartova/carts/Cart.hpp"
#include "kartova/carts/Order.hpp"
#include "kartova/checkout/Purchase.hpp"
#include "kartova/checkout/views/PurchaseHeaderSummuryView.hpp"
#include "kartova/checkout/views/PurchaseSummuryPromoCell.hpp"
#include "kartova/config/Platform.hpp"
#include "ui/controls/ActivityIndicatorView.hpp"
#include "ui/controls/Button.hpp"
#include "ui/layout/StackView.hpp"
#include "ui/text/Label.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace kartova {
namespace {

class TapLog final : public PurchaseHeaderSummuryViewDelegate {
public:
    void didTapInfoDeliveryButton() override { taps.push_back("delivery"); }
    void didTapInfoDiscountButton() override { taps.push_back("discount"); }
    void didTapAttachCardButton() override { taps.push_back("attach"); }
    void didTapDiscountButton() override { taps.push_back("giftCard"); }
    void didRemoveGiftCard(const std::string& tag) override { taps.push_back("remove " + tag); }
    std::vector<std::string> taps;
};

class PurchaseHistoryPanelTest : public test::CheckoutTest {
protected:
    std::shared_ptr<PurchaseHeaderSummuryView> panel() {
        auto made = PurchaseHeaderSummuryView::initSummuryView(AnalyticsContext{AnalyticsEvent::Screen::checkout});
        EXPECT_NE(made, nullptr);
        made->delegate = log;
        drain();
        return made;
    }
    static Purchase purchase(std::size_t giftCards, std::vector<double> promoDiscounts) {
        Purchase p;
        p.currencySymbol = "€";
        CLPObject prices;
        prices.total = 48.75;
        prices.final = 40.2;
        prices.discount = 3.5;
        prices.points = 48;
        p.prices = prices;
        for (std::size_t i = 0; i < giftCards; ++i) {
            GiftCard card;
            card.cardNumber = "g" + std::to_string(i);
            card.usedAmount = 5;
            p.giftCards.push_back(card);
        }
        for (const double discount : promoDiscounts) {
            PurchasePromo promo;
            promo.description = "promo";
            promo.discount = discount;
            p.promos.push_back(promo);
        }
        return p;
    }
    std::shared_ptr<TapLog> log = std::make_shared<TapLog>();
};

TEST_F(PurchaseHistoryPanelTest, FreshPanelShowsPlaceholdersAndTheCouponSwitchDecidesTheGiftCardLink) {
    struct Case {
        std::optional<bool> couponInput;
        double linkAlpha;
    };
    for (const auto& c : {Case{std::nullopt, 0}, Case{false, 0}, Case{true, 1}}) {
        if (c.couponInput) moduleSwitch(Platform::Modules::K_CouponTextInput_Support, *c.couponInput);
        const auto view = panel();
        EXPECT_DOUBLE_EQ(view->giftCardButton->alpha(), c.linkAlpha) << c.couponInput.value_or(false);
        EXPECT_DOUBLE_EQ(view->membershipButton->alpha(), 0);
        EXPECT_EQ(view->itemsCountLabel->text(), "0 items");
        for (const auto* value : {&view->priceValueLabel, &view->totalValueLabel, &view->lowVATValueLabel}) {
            EXPECT_EQ((*value)->text(), "0.00");
        }
        EXPECT_EQ(view->loyaltyPointsValueLabel->text(), "0 points");
        for (const ui::View* hidden : std::vector<const ui::View*>{
                 view->giftCard1Container.get(), view->giftCard2Container.get(), view->giftCard3Container.get(),
                 view->discountInfoView.get(), view->deliveryInfoView.get(), view->discountInfoButton.get(),
                 view->totalIndicator.get(), view->priceIndicator.get()}) {
            EXPECT_TRUE(hidden->isHidden());
        }
    }
}

TEST_F(PurchaseHistoryPanelTest, WithoutAPurchaseTheDiscountInfoDoesNothing) {
    const auto view = panel();
    EXPECT_EQ(view->numberOfRowsInSection(*view->discountInfoTableView, 0), 0);
    view->tapInfoDiscountButton();
    EXPECT_TRUE(view->isPromoContainerHidden);
    EXPECT_TRUE(log->taps.empty());
    // The delivery note opens and closes on its own, telling the delegate each time.
    view->tapInfoDeliveryButton();
    EXPECT_FALSE(view->deliveryInfoView->isHidden());
    view->tapInfoDeliveryButton();
    EXPECT_TRUE(view->deliveryInfoView->isHidden());
    EXPECT_EQ(log->taps, (std::vector<std::string>{"delivery", "delivery"}));
}

TEST_F(PurchaseHistoryPanelTest, FillingFromAPurchaseShowsItsAmountsPromotionsAndGiftCards) {
    const auto view = panel();
    view->setData(purchase(2, {1.5, 3}));
    drain();  // texts taken from the language files land on the next turn of the main queue
    // Amounts as the application writes them, in the purchase's own currency.
    EXPECT_EQ(view->priceValueLabel->text(), "48.75€");
    EXPECT_EQ(view->totalValueLabel->text(), "40.20€");
    EXPECT_EQ(view->discountValueLabel->text(), "-3.50€") << "a discount reads taken off";
    EXPECT_EQ(view->loyaltyPointsValueLabel->text(), "48 points");
    // The points are counted in the shopper's language, as the items are.
    speak("he");
    EXPECT_EQ(view->loyaltyPointsValueLabel->text(), "48 \u05E0\u05E7\u05D5\u05D3\u05D5\u05EA");
    speak("en");
    EXPECT_FALSE(view->discountInfoButton->isHidden());
    EXPECT_DOUBLE_EQ(view->getGiftCardsContainerHeight(), 56);
    // The gift cards' parts are taken off the items, as the discount is: each with its minus.
    EXPECT_EQ(view->giftCard2ValueLabel->text(), "-5.00€");
    auto& table = *view->discountInfoTableView;
    table.setFrame({0, 0, 300, 60});
    ASSERT_EQ(view->numberOfRowsInSection(table, 0), 2);
    for (const auto& [row, text] : {std::pair{0L, "1.5"}, std::pair{1L, "3.0"}}) {
        const auto cell = std::dynamic_pointer_cast<PurchaseSummuryPromoCell>(view->cellForRowAt(table, ui::IndexPath::forRow(row, 0)));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->promoDiscountLabel->text(), text);
    }
    view->tapInfoDiscountButton();
    EXPECT_FALSE(view->discountInfoView->isHidden());

    // Removing the second card tells its tag, empties that row only.
    view->setData(purchase(3, {}));
    view->removeGiftCard2();
    EXPECT_EQ(log->taps.back(), "remove 1");
    EXPECT_TRUE(view->isGiftCard2Hidden);
    EXPECT_EQ(view->giftCard2Label->text(), "");
    EXPECT_EQ(view->giftCard2ValueLabel->text(), "");
    EXPECT_FALSE(view->giftCard1Container->isHidden());
    EXPECT_FALSE(view->giftCard3Container->isHidden());
    EXPECT_NE(view->giftCard3Label->text(), "");
    // A purchase without promotions hides the discount button again.
    EXPECT_TRUE(view->discountInfoButton->isHidden());
}

// Packaged lines count their pieces, weighed ones count once: an order line's quantity is its
// weight in kilograms, a basket line's its count of 0.1 kg sale steps.
TEST_F(PurchaseHistoryPanelTest, TheItemsCountCountsAWeighedLineOnceAndNeverDropsIt) {
    item("pack", 2.0);
    item("apples", 9.9, {{"productMeasure", 1}, {"productSaleStep", 0.1}});
    item("pears", 7.5, {{"productMeasure", 1}, {"productSaleStep", 0.1}});
    struct Line {
        std::string id;
        const char* weight;  // as an order carries it
        std::int64_t steps;  // as a basket carries it
    };
    const Line pack{"pack", "3.0", 3}, apples{"apples", "1.5", 15}, pears{"pears", "0.5", 5};
    struct Case {
        std::vector<Line> lines;
        const char* english;
        const char* hebrew;
    };
    const Case cases[] = {
        {{pack}, "3 items", "3 פריטים"},
        {{apples}, "1 items", "1 פריטים"},
        {{pears}, "1 items", "1 פריטים"},
        {{pack, apples, pears}, "5 items", "5 פריטים"},
        // A product the catalogue no longer has: a weight still reads as one item.
        {{{"gone", "0.5", 5}}, "1 items", "1 פריטים"},
    };
    for (const auto& c : cases) {
        Order order;
        Purchase bought = purchase(0, {});
        for (const auto& l : c.lines) {
            OrderProduct ordered;
            ordered.set("productId", l.id);
            ordered.set("quantity", std::string(l.weight));
            order.products().append(ordered);
            CartProduct kept;
            kept.set("productId", l.id);
            kept.set("quantity", l.steps);
            bought.products.push_back(kept);
        }
        auto fromOrder = panel();
        fromOrder->setData(order);
        auto fromPurchase = panel();
        fromPurchase->setData(bought);
        drain();
        EXPECT_EQ(fromOrder->itemsCountLabel->text(), c.english);
        // A basket line of a product the catalogue lost keeps its count of steps.
        if (c.lines.front().id != "gone") {
            EXPECT_EQ(fromPurchase->itemsCountLabel->text(), c.english);
        }
        speak("he");
        drain();
        EXPECT_EQ(fromOrder->itemsCountLabel->text(), c.hebrew);
        speak("en");
    }
}

}  // namespace
}  // namespace kartova
