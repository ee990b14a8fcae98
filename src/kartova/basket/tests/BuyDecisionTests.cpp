#include "BasketPanelTest.hpp"

#include "kartova/config/Platform.hpp"
#include "kartova/storage/ManagerStoreQueries.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/storage/catalog/Store.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

class BuyDecisionTest : public test::BasketPanelTest {
protected:
    void SetUp() override {
        BasketPanelTest::SetUp();
        basket_ = cart(1);
        ActivationService::current()->setActive(*basket_);
        showPanel();
        engine_ = std::make_shared<test::ScriptedPriceEngine>();
        page()->cartCalulator = engine_;
    }
    static void platformFlag(std::string_view key, bool on) {
        Manager::defaultsSave(Json(on), key, DataStorageIdentificators::platform);
    }
    static void minimum(double value) {
        Manager::defaultsSave(Json(value), Platform::Config::PriceBlock::price, DataStorageIdentificators::platform);
    }
    /// Prices the basket at `final` and lets the decision run.
    void price(double final, bool canPurchase) {
        panel().calculatePrice(false, nullptr);
        KovaCartPrice summary;
        summary.final = final;
        summary.canPurchase = canPurchase;
        engine_->answer({{1, summary}});
        settle(0.5);
    }
    std::optional<Cart> basket_;
    std::shared_ptr<test::ScriptedPriceEngine> engine_;
};

TEST_F(BuyDecisionTest, TheDecisionTable) {
    using S = BuyButtonViewState;
    struct Case {
        const char* name;
        bool anonymous = false;
        bool maintenance = false;
        bool overload = false;
        double minimum = 0;
        double sum = 20;
        bool canPurchase = true;
        bool lines = true;
        bool outOfStock = false;
        bool unavailableAllowed = false;
        S state;
        const char* shows = nullptr;  // a text the shown state carries
    };
    const std::vector<Case> cases{
        {.name = "anonymous shopper", .anonymous = true, .state = S::userIsAnonymous},
        {.name = "maintenance", .maintenance = true, .state = S::maintenance},
        {.name = "overload", .overload = true, .state = S::maintenance},
        {.name = "below the minimum", .minimum = 50, .sum = 49.99, .state = S::notAllowToPurchase, .shows = "0.01"},
        {.name = "rounded up to the minimum", .minimum = 50, .sum = 49.996, .state = S::allowToPurchase},
        {.name = "exactly the minimum", .minimum = 50, .sum = 50, .state = S::allowToPurchase, .shows = "50.00"},
        {.name = "minimum not checked", .minimum = 50, .sum = 10, .canPurchase = false, .state = S::allowToPurchase},
        {.name = "empty basket", .sum = 0, .lines = false, .state = S::emptyCart},
        {.name = "a product out of stock", .outOfStock = true, .state = S::allowPartially},
        {.name = "out of stock allowed", .outOfStock = true, .unavailableAllowed = true, .state = S::allowToPurchase},
        {.name = "plain basket", .sum = 31.5, .state = S::allowToPurchase, .shows = "31.50"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        localRealmWriterWithRealm([](db::Database& database) { database.objects<CartProduct>().deleteAll(); });
        if (c.lines) {
            add(*basket_, 0, 1);
            if (c.outOfStock) {
                auto line = CartsManager::current()->fetchCartProduct(basket_, ids[0], true);
                localRealmWriter([&] { line->set("productInStock", false); });
            }
        }
        signIn(c.anonymous);
        platformFlag(Platform::Data::Maintenance::enabled, c.maintenance);
        platformFlag(Platform::Data::Overload::enabled, c.overload);
        platformFlag(Platform::Modules::K_UNAVAILABLE_PRODUCTS_IN_PURCHASE, c.unavailableAllowed);
        minimum(c.minimum);
        // Start from a state the case must change.
        buyButton().changeState(c.state == S::inProgress ? S::emptyCart : S::inProgress, nullptr, false);
        if (c.maintenance || c.overload) {
            const int before = engine_->requests;
            panel().calculatePrice(false, nullptr);
            EXPECT_EQ(engine_->requests, before) << "no price is asked";
            settle(0.5);
        } else {
            price(c.sum, c.canPurchase);
        }
        EXPECT_EQ(buyButton().state, c.state) << toString(buyButton().state);
        if (c.shows) {
            std::string texts = buyText();
            if (const auto below = std::dynamic_pointer_cast<BuyButtonViewForNotAllowToPurchaseState>(buyButton().currentView)) {
                texts = below->firstLabelInStackView->text() + "|" + below->secondLabelInStackView->text() + "|" +
                        below->minOrderLabel->text();
                EXPECT_NE(texts.find("49.99"), std::string::npos) << texts;
                EXPECT_NE(texts.find("50.00"), std::string::npos) << texts;
            }
            EXPECT_NE(texts.find(c.shows), std::string::npos) << texts;
        }
    }
}

TEST_F(BuyDecisionTest, TheButtonFollowsThePriceWhateverTheNumberOfSources) {
    add(*basket_, 0, 1);
    for (const int sources : {2, 0}) {
        SCOPED_TRACE(sources);
        auto catalogue = db::Database::open();
        catalogue->write([&] {
            catalogue->objects<Retailer>().deleteAll();
            for (int id = 1; id <= sources; ++id) catalogue->create("Retailer", {{"retailerId", id}}, db::UpdatePolicy::modified);
        });
        Manager::clearSourcesIDs();
        buyButton().changeState(BuyButtonViewState::emptyCart, nullptr, false);
        price(31.5 + sources, true);
        EXPECT_EQ(buyButton().state, BuyButtonViewState::allowToPurchase);
        EXPECT_NE(buyText().find(amount(31.5 + sources)), std::string::npos) << buyText();
    }
}

TEST_F(BuyDecisionTest, MaintenanceAsksForNoPrice) {
    platformFlag(Platform::Data::Maintenance::enabled, true);
    const int before = engine_->requests;
    panel().calculatePrice(false, nullptr);
    EXPECT_EQ(engine_->requests, before);
    EXPECT_EQ(buyButton().state, BuyButtonViewState::maintenance);
}

TEST_F(BuyDecisionTest, ATapWhilePricingNeverActsOnTheOldState) {
    add(*basket_, 0, 1);
    price(20, true);
    ASSERT_EQ(buyButton().state, BuyButtonViewState::allowToPurchase);

    // The basket changes and its price is being computed: the old "buy" must not be acted on.
    minimum(50);
    panel().calculatePrice(false, nullptr);
    ASSERT_TRUE(engine_->pending);
    touch().tap(buyButton());
    settle(0.3);
    EXPECT_EQ(delegate.buys, 0);

    KovaCartPrice summary;
    summary.final = 20;
    summary.canPurchase = true;
    engine_->answer({{1, summary}});
    settle(0.5);
    EXPECT_EQ(buyButton().state, BuyButtonViewState::notAllowToPurchase);
    touch().tap(buyButton());
    settle(0.3);
    EXPECT_EQ(delegate.buys, 0);
    // A tap below the minimum shows the minimum order value again.
    const auto below = std::dynamic_pointer_cast<BuyButtonViewForNotAllowToPurchaseState>(buyButton().currentView);
    ASSERT_TRUE(below);
    EXPECT_NE(below->minOrderLabel->text().find("50.00"), std::string::npos);

    minimum(0);
    price(20, true);
    touch().tap(buyButton());
    settle(0.3);
    EXPECT_EQ(delegate.buys, 1);
}

}  // namespace
}  // namespace kartova
