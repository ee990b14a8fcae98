// The checkout's records and data model over the active basket: filling, listing, edits,
// sections, completeness and the bottom bar's texts.
#include "CheckoutTest.hpp"

#include "kartova/checkout/CheckoutEnums.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/keys/ThemeKeysCheckout.hpp"
#include "kartova/resources/ThemeManager.hpp"

namespace kartova {
namespace {

using test::CheckoutTest;

TEST(CheckoutRecords, PriceSummaryFromJsonAgainstItsDefaults) {
    const DefaultCheckoutPriceObject plain;
    EXPECT_EQ(plain.final, "0.0");
    EXPECT_EQ(plain.points, "0");
    EXPECT_TRUE(plain.canPurchase);

    const auto empty = DefaultCheckoutPriceObject::fromJSON(Json::object());
    EXPECT_EQ(empty.total, "");
    EXPECT_EQ(empty.points, "");
    EXPECT_FALSE(empty.canPurchase);

    const auto read = DefaultCheckoutPriceObject::fromJSON(
        {{"totalPrice", "12.50"}, {"finalPrice", 13.5}, {"hight_vat", 3}, {"low_vat", nullptr}, {"canPurchase", true}});
    EXPECT_EQ(read.total, "12.50");
    EXPECT_EQ(read.final, "13.5");
    EXPECT_EQ(read.highVAT, "3");
    EXPECT_EQ(read.lowVAT, "");
    EXPECT_TRUE(read.canPurchase);
}

TEST(CheckoutRecords, EnumerationRawValues) {
    EXPECT_EQ(defaultPurchaseAPIErrorsFromString(""), DefaultPurchaseAPIErrors::none);
    EXPECT_EQ(defaultPurchaseAPIErrorsFromString("Minimal price"), DefaultPurchaseAPIErrors::minimalPrice);
    EXPECT_EQ(defaultPurchaseAPIErrorsFromString("minimal price"), std::nullopt);
    EXPECT_EQ(static_cast<int>(DefaultCheckoutPopupState::creditCard), 6);
    EXPECT_EQ(static_cast<int>(DefaultPurchaseDataViews::none), 6);
    EXPECT_EQ(allDefaultPurchaseDataViews.size(), 7u);
}

TEST_F(CheckoutTest, ReplacementTakesThePlaceAndPriceOfTheAlternative) {
    const auto bare = Product(create("Product", {{"productId", "bare"}, {"productVariants", Json::array()}}));
    DefaultCheckoutProduct replaced;
    replaced.set("order", std::int64_t{4});
    const auto none = DefaultCheckoutProduct::replacement(bare, replaced, 2);
    EXPECT_EQ(none.productID(), "");
    EXPECT_EQ(none.order(), -1);
    EXPECT_EQ(none.orderedCount(), -1);
    EXPECT_FALSE(none.prevProduct());

    const auto good = DefaultCheckoutProduct::replacement(item("alt", 2.25), replaced, 3);
    EXPECT_EQ(good.productID(), "alt");
    EXPECT_EQ(good.order(), 4);
    EXPECT_DOUBLE_EQ(good.totalPrice(), 6.75);
    EXPECT_DOUBLE_EQ(good.finalPrice(), 6.75);
    EXPECT_TRUE(good.isAvailable());
    EXPECT_TRUE(good.isNeedUpdate());
    EXPECT_TRUE(good.prevProduct());
}

TEST_F(CheckoutTest, AvailabilityRules) {
    item("ok", 1);
    item("inactive", 1, {{"productIsActive", false}});
    item("unavailable", 1, {}, false);
    item("outOfStock", 1);
    line("outOfStock", 1, {{"productInStock", false}});
    struct Case {
        const char* id;
        bool available;
    };
    for (const auto& c : {Case{"ok", true}, Case{"missing", false}, Case{"inactive", false},
                          Case{"unavailable", false}, Case{"outOfStock", false}}) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(DefaultCheckoutProduct::checkAvailability(c.id), c.available);
    }
    // Without a user record nothing can be bought.
    localRealmWriterWithRealm([](db::Database& database) { database.deleteAll("KartovaUser"); });
    EXPECT_FALSE(DefaultCheckoutProduct::checkAvailability("ok"));
}

TEST_F(CheckoutTest, FillsFromTheLiveLinesOfTheBasketNumberedWithoutGaps) {
    item("a", 2.0);
    item("b", 3.0);
    item("c", 4.0);
    line("a", 2);
    line("b", 1, {{"deleted", true}});
    line("c", 1);
    line("gone", 1, {{"price", 9.0}});  // not in the catalogue: unavailable, unlisted
    openCheckout();
    EXPECT_EQ(model->basketID, 9);
    EXPECT_EQ(model->name, "Weekly");
    EXPECT_EQ(idsOf(*model->allProducts), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ((*model->allProducts)[1].order(), 1);
    // The running total counts every stored product, the unlisted one at its basket price.
    EXPECT_EQ(model->prices->total, "17.00");

    moduleSwitch(Platform::Modules::K_UNAVAILABLE_PRODUCTS_IN_PURCHASE, true);
    model->setProductsData();
    EXPECT_EQ(idsOf(*model->allProducts), (std::vector<std::string>{"a", "c", "gone"}));
    EXPECT_EQ(idsOf(model->unavailableProducts()), std::vector<std::string>{"gone"});
    EXPECT_EQ(model->numberOfRows(4), 1);
    EXPECT_EQ(model->numberOfRows(5), 2);
    EXPECT_EQ(model->numberOfRows(6), -1);
}

TEST_F(CheckoutTest, QuantityChangesAndDeletions) {
    item("a", 2.0);
    item("alt", 5.0);
    line("a", 2);
    openCheckout();
    EXPECT_FALSE(model->changeProductQty("a", 2));
    const auto changed = model->changeProductQty("a", 3);
    ASSERT_TRUE(changed);
    EXPECT_DOUBLE_EQ(changed->totalPrice(), 6.0);
    EXPECT_DOUBLE_EQ(changed->finalPrice(), 6.0);

    // A replacement is listed in the replaced product's place; deleting it takes the chain.
    auto replaced = *model->getProduct(0);
    const auto alternative = *Manager::DBGetProductByID("alt");
    const auto replacement = model->replace(replaced, alternative, 1);
    ASSERT_TRUE(replacement);
    EXPECT_EQ(idsOf(*model->allProducts), std::vector<std::string>{"alt"});
    model->deleteProduct(*replacement);
    EXPECT_TRUE(model->getCheckoutRealm()->objects<DefaultCheckoutProduct>().isEmpty());
}

TEST_F(CheckoutTest, PriceSumKeepsTwoDecimals) {
    openCheckout();
    model->prices = DefaultCheckoutPriceObject();
    model->prices->total = "10.00";
    model->prices->discount = "2.00";
    model->prices->delivery = "5.00";
    model->prices->final = "0.0";
    model->setPrices();
    EXPECT_EQ(model->prices->final, "13.00");
    model->prices->final = "n/a";
    model->setPrices();
    EXPECT_EQ(model->prices->final, "n/a");
}

class CheckoutCompletenessTest : public CheckoutTest {
protected:
    void SetUp() override {
        CheckoutTest::SetUp();
        item("a", 2.0);
        line("a", 1);
        openCheckout();
    }
    static TimeSlot slot(const std::string& id) {
        return TimeSlot::fromTimeSlotParams({{"slotId", id}, {"startTime", "2027-01-02 10:00:00"},
                                             {"endDate", "2027-01-02 12:00:00"}});
    }
    static UserCreditCard card() {
        UserCreditCard c;
        c.set("id", std::int64_t{77});
        return c;
    }
    static UserAddress address() {
        UserAddress a;
        a.set("addressId", std::int64_t{12});
        return a;
    }
    static FavoriteStore store() {
        FavoriteStore s;
        s.set("favoriteStoreID", std::string("S-3"));
        return s;
    }
    void makeDigital(bool digital) {
        auto products = model->getCheckoutRealm();
        products->write([&] {
            for (auto p : products->objects<DefaultCheckoutProduct>()) p.set("isDigitalProduct", digital);
        });
    }
};

TEST_F(CheckoutCompletenessTest, OneRuleForTheMissingDetailTheBarAndTheStart) {
    using V = DefaultPurchaseDataViews;
    struct Case {
        const char* name;
        DeliveryMethods method = DeliveryMethods::homeDelivery;
        bool address = false, shop = false, slot = false, card = false, prices = true;
        bool slotPicking = true, cards = true;
        V missing;
        const char* bar;
    };
    const std::vector<Case> cases{
        {.name = "nothing chosen", .missing = V::addressView, .bar = "Choose a delivery address"},
        {.name = "no slot", .address = true, .missing = V::timeslotView, .bar = "Choose a delivery time"},
        {.name = "no card", .address = true, .slot = true, .missing = V::creditCard, .bar = "Choose a payment card"},
        {.name = "complete", .address = true, .slot = true, .card = true, .missing = V::none, .bar = "Buy"},
        {.name = "no prices yet", .address = true, .slot = true, .card = true, .prices = false, .missing = V::none,
         .bar = ""},
        {.name = "slots and cards switched off", .address = true, .slotPicking = false, .cards = false,
         .missing = V::none, .bar = "Buy"},
        {.name = "pick-up without a store", .method = DeliveryMethods::pickUpInStore, .missing = V::storeView,
         .bar = "Choose a pick-up store"},
        {.name = "pick-up complete", .method = DeliveryMethods::pickUpInStore, .shop = true, .slot = true,
         .card = true, .missing = V::none, .bar = "Buy"},
        {.name = "no method", .method = DeliveryMethods::none, .missing = V::deliveryMethodView,
         .bar = "Choose how to get your order"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& shipping = *model->shippingDetails;
        shipping.deliveryMethod = c.method;
        shipping.activeAddress = c.address ? std::optional(address()) : std::nullopt;
        shipping.activeShop = c.shop ? std::optional(store()) : std::nullopt;
        shipping.activeTimeslot = c.slot ? std::optional(slot("s1")) : std::nullopt;
        model->creditCard = c.card ? std::optional(card()) : std::nullopt;
        model->prices = c.prices ? std::optional(DefaultCheckoutPriceObject()) : std::nullopt;
        model->isSupportTimeSlotPicking = c.slotPicking;
        model->isSupportCreditCards = c.cards;
        EXPECT_EQ(model->notFilledDataView(), c.missing);
        EXPECT_EQ(model->isPurchaseDetailsFilled(), c.missing == V::none && c.prices);
        EXPECT_EQ(model->textBottomBarNormalState(), c.bar);
    }
    // The server's summary may still refuse the basket (below the minimum order value).
    model->prices->canPurchase = false;
    EXPECT_FALSE(model->isPurchaseDetailsFilled());
}

TEST_F(CheckoutCompletenessTest, DigitalOnlyNeedsNoDeliveryAndAnEmptyCheckoutKeepsItsChoices) {
    using V = DefaultPurchaseDataViews;
    auto& shipping = *model->shippingDetails;
    shipping.activeAddress = address();
    shipping.activeTimeslot = slot("held");
    makeDigital(true);
    EXPECT_EQ(model->getDataSectionCount(), std::vector<V>{V::digitalTicket});
    EXPECT_TRUE(model->isPurchaseDetailsFilled());
    EXPECT_EQ(model->textBottomBarNormalState(), "Buy");
    EXPECT_EQ(model->toOrder().deliveryInfo()->method(), "none");
    // Asking changed nothing: the reserved slot is still there to be released.
    EXPECT_TRUE(shipping.activeTimeslot);
    EXPECT_TRUE(shipping.activeAddress);

    makeDigital(false);
    EXPECT_EQ(model->getDataSectionCount(), (std::vector<V>{V::addressView, V::timeslotView, V::creditCard}));
    model->clearRealm();
    EXPECT_FALSE(model->checkIfOnlyDigitalProducts());
    EXPECT_EQ(model->notFilledDataView(), V::creditCard);
    EXPECT_TRUE(shipping.activeTimeslot);
}

TEST_F(CheckoutCompletenessTest, TimeSlotsAndObjectIds) {
    auto& shipping = *model->shippingDetails;
    shipping.timeslots = {slot("s1"), slot("s2")};
    const auto outside = apitest::runAndWait(model->setActiveTimeslot(2));
    ASSERT_TRUE(outside.error);
    EXPECT_EQ(outside.error->code, 404);
    EXPECT_EQ(outside.error->message, "Time slot is not exist");
    EXPECT_FALSE(shipping.activeTimeslot);
    EXPECT_EQ(apitest::runAndWait(model->setActiveTimeslot(1)).values.size(), 1u);
    EXPECT_EQ(shipping.activeTimeslot->slotId(), "s2");
    model->resetActiveTimeSlot();
    EXPECT_FALSE(shipping.activeTimeslot);

    shipping.deliveryMethod = DeliveryMethods::pickUpInStore;
    EXPECT_EQ(model->shippingMethodObjectId(), "");
    shipping.activeShop = store();
    EXPECT_EQ(model->shippingMethodObjectId(), "S-3");
    shipping.deliveryMethod = DeliveryMethods::homeDelivery;
    shipping.activeAddress = address();
    EXPECT_EQ(model->shippingMethodObjectId(), "12");
}

TEST_F(CheckoutCompletenessTest, BelowTheMinimumMessages) {
    model->prices->final = "120.00";
    model->prices->delivery = "20.00";
    model->prices->minimumPrice = "150.00";
    const auto text = model->getNormalPurchasePriceText();
    ASSERT_FALSE(text.string().empty());
    EXPECT_EQ(text.string(), "Checkout 100.00\nAdd 50.00 to order");
    EXPECT_EQ(model->getMinimalPurchasePrice().string().rfind("Buy button title for no allow 150.00\n", 0), 0u);
}

TEST(CheckoutTexts, TheSmallerFontCoversExactlyTheSecondLine) {
    ui::Font font;
    font.pointSize = 20;
    const auto text = DefaultCheckoutDataModel::formatText("Go 😀", "second", font, 0.7, std::nullopt);
    const auto breakAt = ui::utf16Length("Go 😀");
    ui::TextRange range;
    const auto& second = text.attributesAt(breakAt, &range);
    ASSERT_TRUE(second.font);
    EXPECT_DOUBLE_EQ(second.font->pointSize, 14);
    EXPECT_EQ(range.location, breakAt);
    EXPECT_EQ(range.end(), text.length());
    EXPECT_FALSE(text.attributesAt(breakAt - 1).font);
    ASSERT_TRUE(text.attributesAt(0).paragraphStyle);
    EXPECT_EQ(text.attributesAt(0).paragraphStyle->alignment, ui::TextAlignment::center);
}

TEST_F(CheckoutTest, ReplacingWithAProductAlreadyInTheCheckoutMovesItIntoTheChain) {
    item("a", 2.0);
    item("b", 3.0);
    line("a", 1);
    line("b", 4);
    openCheckout();
    auto first = *model->getProduct(0);
    const auto moved = model->replace(first, *Manager::DBGetProductByID("b"), 9);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->orderedCount(), 4);  // keeps its own count
    EXPECT_EQ(moved->order(), 0);
    EXPECT_EQ(idsOf(*model->allProducts), std::vector<std::string>{"b"});
    EXPECT_EQ(model->getCheckoutRealm()->objects<DefaultCheckoutProduct>().count(), 2u);
    EXPECT_TRUE(model->getDataAlternativeVC(3, 0).empty());
    EXPECT_TRUE(model->getDataAlternativeVC(5, 7).empty());
}

TEST_F(CheckoutTest, TheRetailerLogoFallsBackOnThePlatformLogo) {
    create("Retailer", {{"retailerId", 1}, {"retailerClubLogo", "   "}});
    Manager::defaultsSave(Json("https://img.example/top.png"), Platform::Images::K_Top_Logo_Url,
                          DataStorageIdentificators::platform);
    openCheckout();
    EXPECT_EQ(model->logoURL, "https://img.example/top.png");
    create("Retailer", {{"retailerId", 1}, {"retailerClubLogo", "https://img.example/club.png"}});
    model->setLogoURL();
    EXPECT_EQ(model->logoURL, "https://img.example/club.png");
}

TEST_F(CheckoutTest, ThePurchaseFlowMakesOneCurrentCheckoutAndTurnsPages) {
    item("a", 2.0);
    line("a", 1);
    DefaultPurchaseCustomizationLayer purchase;
    purchase.createPurchaseObject();
    const auto first = purchase.checkoutModel();
    EXPECT_EQ(DefaultCheckoutManager::manager().purchaseArray.size(), 1u);
    EXPECT_EQ(purchase.checkoutLayer->currentPurchase.lock(), first);
    EXPECT_EQ(first->allProducts->count(), 1u);

    using Page = DefaultPurchaseCustomizationLayer::Page;
    std::vector<Page> pages;
    for (int i = 0; i < 3; ++i) {
        purchase.nextPage();
        pages.push_back(purchase.page().value());
    }
    EXPECT_EQ(pages, (std::vector<Page>{Page::checkout, Page::summary, Page::checkout}));

    // Opened again, the checkout holds the basket's products once.
    purchase.createPurchaseObject();
    EXPECT_EQ(purchase.checkoutModel()->allProducts->count(), 1u);
    const auto second = purchase.checkoutModel();
    EXPECT_NE(second, first);

    // Without a retailer in the catalogue the previous checkout stays the current one.
    const auto catalogue = db::Database::open();
    catalogue->write([&] { catalogue->deleteAll("Retailer"); });
    purchase.createPurchaseObject();
    EXPECT_EQ(purchase.checkoutModel(), second);
}

TEST_F(CheckoutTest, AlternativesShareTheMostNameFirstAndLeaveOutWhatTheCheckoutHolds) {
    item("p1", 1, {{"productName", "Soy milk"}, {"productRank", 5.0}});
    item("p2", 1, {{"productName", "Oat milk 2L"}, {"productRank", 4.0}});
    item("p3", 1, {{"productName", "Oat drink"}, {"productRank", 3.0}});
    item("p5", 1, {{"productName", "Oat dessert"}, {"productRank", 2.0}});
    item("p4", 1, {{"productName", "Oat milk 1L extra"}, {"productRank", 1.0}});
    item("milk", 1,
         {{"productName", "Oat milk 1L"},
          {"productMaxQuantity", 6},
          {"productAlternatives",
           Json::array({{{"productId", "p1"}}, {{"productId", "p2"}}, {{"productId", "p3"}}, {{"productId", "p4"}},
                        {{"productId", "p5"}}})}});
    line("milk", 1);
    line("p4", 1);
    openCheckout();
    const auto parameters = model->getDataAlternativeVC(5, 0);
    ASSERT_FALSE(parameters.empty());
    EXPECT_EQ(parameters.product->productID(), "milk");
    std::vector<std::string> offered;
    for (const auto& product : parameters.alternativeProducts) offered.push_back(product.productId());
    // "Oat milk " shared by p2, "Oat " by p3 and p5 (catalogue order kept), nothing by p1.
    EXPECT_EQ(offered, (std::vector<std::string>{"p2", "p3", "p5", "p1"}));
    EXPECT_EQ(parameters.maxQty, 6);
}

}  // namespace
}  // namespace kartova
