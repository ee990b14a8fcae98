// The checkout's headers: the table header with its logo strip and price card, the section
// titles, the floating bar, the price summary card with its layer, and the summary page's
// header that sizes itself from the card.
#include "CheckoutTest.hpp"

#include "kartova/carts/Cart.hpp"
#include "kartova/checkout/DefaultCheckoutDataModel.hpp"
#include "kartova/checkout/DefaultCheckoutManager.hpp"
#include "kartova/checkout/DefaultCheckoutPriceObject.hpp"
#include "kartova/checkout/DefaultCheckoutProduct.hpp"
#include "kartova/checkout/DefaultCheckoutViewCustomLayer.hpp"
#include "kartova/checkout/DefaultPurchaseHeaderSummuryViewCustomLayer.hpp"
#include "kartova/checkout/views/CheckoutAmountsView.hpp"
#include "kartova/checkout/views/CheckoutHeaderScreens.hpp"
#include "kartova/checkout/views/DefaultCheckoutAmountsView.hpp"
#include "kartova/checkout/views/DefaultHeaderPurchaseSummury.hpp"
#include "kartova/checkout/views/DefaultPurchaseHeaderSummuryView.hpp"
#include "kartova/checkout/views/DefaultPurchaseHeaderTopView.hpp"
#include "kartova/checkout/views/DefaultPurchaseSectionHeader.hpp"
#include "kartova/checkout/views/DefaultPurchaseSummuryPromoCell.hpp"
#include "kartova/checkout/views/DefaultPurchaseTableViewHeader.hpp"
#include "kartova/checkout/views/PurchaseCheckoutViewController.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/elements/base/DotsIndicatorView.hpp"
#include "kartova/elements/widgets/LabelWithPoints.hpp"
#include "kartova/elements/widgets/LayoutConstants.hpp"
#include "kartova/keys/TextKeysCheckout.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "objectdb/Database.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/ActivityIndicatorView.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/layout/StackView.hpp"
#include "ui/testkit/TouchDriver.hpp"
#include "ui/text/Label.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace kartova {
namespace {

// The price block a retailer library registers for the checkout header, here one that keeps
// what the checkout asked of it (the SDK alone has none).
class NotedAmountsView : public CheckoutAmountsView {
public:
    const char* typeName() const override { return "NotedAmountsView"; }
    void setData() override { calls.push_back("setData"); }
    void showActivityIndicators() override { calls.push_back("show"); }
    void hideActivityIndicators() override { calls.push_back("hide"); }
    std::vector<std::string> calls;
};

class CheckoutHeaderTest : public test::CheckoutTest {
protected:
    void SetUp() override {
        test::CheckoutTest::SetUp();
        ui::ScreenRegistry::shared().registerNib(CheckoutAmountsView::nibName,
                                                 [](std::any&) { return ui::View::make<NotedAmountsView>(); });
    }
    static NotedAmountsView* noted(const std::shared_ptr<DefaultPurchaseTableViewHeader>& header) {
        return header ? dynamic_cast<NotedAmountsView*>(header->summuryView.get()) : nullptr;
    }
    std::shared_ptr<DefaultPurchaseCustomizationLayer> purchaseLayer() {
        return std::dynamic_pointer_cast<DefaultPurchaseCustomizationLayer>(layer->purchaseCustomizationLayer());
    }
    /// A checkout of the active basket made the current one, as the purchase flow does.
    std::shared_ptr<DefaultCheckoutDataModel> currentCheckout() {
        openCheckout();
        DefaultCheckoutManager::manager().purchaseArray = {model};
        purchaseLayer()->checkoutLayer->currentPurchase = model;
        return model;
    }
    static DefaultCheckoutGiftCard giftCard(const std::string& number, double left, double used = 0) {
        DefaultCheckoutGiftCard card;
        card.cardNumber = number;
        card.leftAmount = left;
        card.usedAmount = used;
        return card;
    }
    static DefaultCheckoutPromo promo(const std::string& description, double discount) {
        DefaultCheckoutPromo p;
        p.description = description;
        p.discount = discount;
        return p;
    }
    DefaultPurchaseHeaderSummuryViewCustomLayer& cardLayer() { return *purchaseLayer()->headerSummuryViewCustomLayer; }
};

// --- Price summary layer -------------------------------------------------------------------------

TEST_F(CheckoutHeaderTest, ItemsCountLeavesOutProductsThatCannotBeBought) {
    item("a", 1.0);
    item("b", 1.0);
    item("c", 1.0);
    line("a", 2);
    line("b", 3);
    line("c", 1);
    currentCheckout();
    auto store = model->getCheckoutRealm();
    ASSERT_NE(store, nullptr);
    store->write([&] { model->allProducts->filter("productID == %@", std::string("b")).first()->set("isProblematic", true); });
    EXPECT_EQ(cardLayer().productsQty(), 3);
    // A checkout without a product list counts nothing.
    DefaultCheckoutDataModel empty;
    EXPECT_EQ(DefaultPurchaseHeaderSummuryViewCustomLayer::itemsCount(empty), 0);
    // Without any checkout the layer reads an empty one.
    DefaultCheckoutManager::manager().purchaseArray.clear();
    EXPECT_EQ(cardLayer().productsQty(), 0);
    EXPECT_TRUE(cardLayer().getGiftCards().empty());
}

TEST_F(CheckoutHeaderTest, PromotionsListHasOneFifteenPointRowEachPlusEight) {
    currentCheckout();
    ui::TableView table(ui::Rect{0, 0, 300, 100});
    for (const std::size_t count : {0u, 3u}) {
        model->promos.clear();
        for (std::size_t i = 0; i < count; ++i) model->promos.push_back(promo("Promo " + std::to_string(i), 1.5));
        EXPECT_EQ(cardLayer().numberOfSections(table), 1);
        EXPECT_EQ(cardLayer().numberOfRowsInSection(0, table), static_cast<long>(count));
        EXPECT_DOUBLE_EQ(cardLayer().getPromoTableViewContentHeight(), 15.0 * static_cast<double>(count) + 8) << count;
    }
    EXPECT_DOUBLE_EQ(cardLayer().heightForRow(ui::IndexPath::forRow(2, 0)), 15);
    // A table without the promotion row registered gets plain rows; with it, filled ones.
    EXPECT_EQ(std::dynamic_pointer_cast<DefaultPurchaseSummuryPromoCell>(cardLayer().cellForRow(table, ui::IndexPath::forRow(1, 0))),
              nullptr);
    DefaultPurchaseSummuryPromoCell::registerNib();
    table.registerNib(DefaultPurchaseSummuryPromoCell::reuseIdentifier, DefaultPurchaseSummuryPromoCell::reuseIdentifier);
    table.setFrame({0, 0, 300, 100});
    const auto cell =
        std::dynamic_pointer_cast<DefaultPurchaseSummuryPromoCell>(cardLayer().cellForRow(table, ui::IndexPath::forRow(1, 0)));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->promoNameLabel->text(), "Promo 1");
    EXPECT_EQ(cell->promoDiscountLabel->text(), "1.50");
}

TEST_F(CheckoutHeaderTest, GiftCardTextsUseTheFirstCardsKeyNames) {
    currentCheckout();
    const DefaultCheckoutGiftCard keys;
    struct Case {
        Json params;
        std::string title;
        std::string value;
    };
    const std::vector<Case> cases{
        {{{keys.numberKey, "6001"}, {keys.leftAmountKey, 12.5}}, "Gift card 6001 12.5 left", ""},
        // A missing amount is written as nothing.
        {{{keys.numberKey, "6001"}}, "Gift card 6001  left", ""},
        // The used amount shows only when it came as a text.
        {{{keys.numberKey, "7"}, {keys.leftAmountKey, 5}, {keys.usedAmountKey, "2.50"}}, "Gift card 7 5 left", "2.50"},
        {{{keys.numberKey, "7"}, {keys.usedAmountKey, 2.5}}, "Gift card 7  left", ""},
    };
    model->giftCards.push_back(giftCard("6001", 12.5));
    for (const auto& c : cases) {
        EXPECT_EQ(cardLayer().giftCardLabelText(c.params), c.title) << c.params.dump();
        EXPECT_EQ(cardLayer().giftCardValueLabelText(c.params), c.value) << c.params.dump();
    }
    // The parameters of a stored card: its number and its left amount, no value text.
    const auto params = cardLayer().getGiftCards().front();
    EXPECT_EQ(cardLayer().giftCardLabelText(params), "Gift card 6001 12.5 left");
    EXPECT_EQ(cardLayer().giftCardValueLabelText(params), "");
    // No gift card at all: empty texts.
    model->giftCards.clear();
    EXPECT_EQ(cardLayer().giftCardLabelText(cases.front().params), "");
    EXPECT_EQ(cardLayer().giftCardValueLabelText(cases[2].params), "");
}

// --- Price summary card --------------------------------------------------------------------------

TEST_F(CheckoutHeaderTest, FreshCardShowsPlaceholdersAndHidesTheOptionalRows) {
    currentCheckout();
    const auto card = DefaultPurchaseHeaderSummuryView::initView();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(cardLayer().controll.lock(), card);
    for (const auto* value : {&card->priceValueLabel, &card->discountValueLabel, &card->deliveryValueLabel,
                              &card->totalValueLabel, &card->lowVATValueLabel, &card->highVATValueLabel}) {
        EXPECT_EQ((*value)->text(), "0.00");
    }
    EXPECT_EQ(card->loyaltyPointsValueLabel->text(), "0 points");
    for (const ui::View* hidden : std::vector<const ui::View*>{
             card->giftCard1Container.get(), card->giftCard2Container.get(), card->giftCard3Container.get(),
             card->discountInfoView.get(), card->deliveryInfoView.get(), card->discountInfoButton.get(),
             card->priceIndicator.get(), card->totalIndicator.get(), card->deliveryIndicator.get(),
             card->discountIndicator.get(), card->lowVATIndicator.get(), card->highVATIndicator.get()}) {
        EXPECT_TRUE(hidden->isHidden()) << hidden->typeName();
    }
    EXPECT_TRUE(card->isPromoContainerHidden);
    EXPECT_TRUE(card->isDeliveryContainderHidden);
    EXPECT_DOUBLE_EQ(card->getGiftCardsContainerHeight(), 0);
    EXPECT_EQ(card->headerLabel->text(), "Order summary");
    EXPECT_EQ(card->giftCard1DeleteButton->tag(), 0);
    EXPECT_EQ(card->giftCard3DeleteButton->tag(), 2);
    EXPECT_NE(card->giftCard2DeleteButton->imageForState(ui::controlStateNormal), nullptr);
}

TEST_F(CheckoutHeaderTest, FillingShowsThePricesInThePriceStyleAndAtMostThreeGiftCards) {
    item("a", 1.0);
    line("a", 4);
    currentCheckout();
    const auto card = DefaultPurchaseHeaderSummuryView::initView();
    model->prices = DefaultCheckoutPriceObject{};
    model->prices->total = "10.5";
    model->prices->final = "9.0";
    model->prices->delivery = "4";
    model->prices->discount = "5.5";
    model->prices->lowVAT = "0";
    model->prices->highVAT = "1.31";
    model->prices->points = "12";
    for (int i = 0; i < 5; ++i) model->giftCards.push_back(giftCard("c" + std::to_string(i), 1));
    model->promos = {promo("Two for one", 1.5)};
    cardLayer().setData(false);
    drain();
    // Every amount as the checkout page writes one (the sign, a blank, two decimals), whatever
    // the shelf's price views do; the discount taken off.
    EXPECT_EQ(card->priceValueLabel->text(), "$ 10.50");
    EXPECT_EQ(card->totalValueLabel->text(), "$ 9.00");
    EXPECT_EQ(card->deliveryValueLabel->text(), "$ 4.00");
    EXPECT_EQ(card->discountValueLabel->text(), "-$ 5.50");
    EXPECT_EQ(card->lowVATValueLabel->text(), "$ 0.00");
    EXPECT_EQ(card->highVATValueLabel->text(), "$ 1.31");
    EXPECT_EQ(card->totalValueLabel->text(), DefaultCheckoutPriceObject::amountText(model->prices->final));
    EXPECT_EQ(card->loyaltyPointsValueLabel->text(), "12");
    EXPECT_EQ(card->itemsCountLabel->text(), "4 items");
    EXPECT_EQ(cardLayer().getGiftCards().size(), 5u);
    EXPECT_DOUBLE_EQ(card->getGiftCardsContainerHeight(), 84);
    EXPECT_EQ(card->giftCard3Label->text(), "Gift card c2 1.0 left");
    EXPECT_FALSE(card->discountInfoButton->isHidden());
    EXPECT_DOUBLE_EQ(card->membershipButton->alpha(), 1);

    // Two cards left: the third row goes.
    while (model->giftCards.size() > 2) model->giftCards.pop_back();
    cardLayer().setData(false);
    EXPECT_FALSE(card->giftCard2Container->isHidden());
    EXPECT_TRUE(card->giftCard3Container->isHidden());
    EXPECT_DOUBLE_EQ(card->getGiftCardsContainerHeight(), 56);

    // Removing the second: its row empties at once and the checkout loses that card only.
    auto host = show(std::make_shared<ui::ViewController>());
    host->view().addSubview(card);
    card->setFrame({8, 40, 359, 420});
    card->layoutIfNeeded();
    touch().tap(*card->giftCard2DeleteButton);
    EXPECT_TRUE(card->giftCard2Container->isHidden());
    EXPECT_EQ(card->giftCard2Label->text(), "");
    ASSERT_EQ(model->giftCards.size(), 1u);
    EXPECT_EQ(model->giftCards.front().cardNumber, "c0");
    // A stale index removes nothing.
    cardLayer().removeGiftCard(4);
    EXPECT_EQ(model->giftCards.size(), 1u);

    // The summary page's look fades the links, info buttons and VAT rows but keeps them placed.
    cardLayer().setData(true);
    for (const ui::View* faded : std::vector<const ui::View*>{
             card->giftCardButton.get(), card->membershipButton.get(), card->discountInfoButton.get(),
             card->deliveryInfoButton.get(), card->vatContainer.get(), card->additionalInfoContainer.get()}) {
        EXPECT_DOUBLE_EQ(faded->alpha(), 0);
    }
    EXPECT_FALSE(card->discountInfoButton->isHidden());
}

// In Hebrew the amounts keep the sign (and the discount its minus) in front of the digits, as the
// checkout page shows them: a line of no letters would otherwise read the other way round.
TEST_F(CheckoutHeaderTest, AmountsKeepTheSignInFrontInHebrew) {
    speak("he");
    currentCheckout();
    const auto card = DefaultPurchaseHeaderSummuryView::initView();
    model->prices = DefaultCheckoutPriceObject{};
    model->prices->total = "187.93";
    model->prices->final = "185.58";
    model->prices->discount = "-2.35";
    model->prices->delivery = "";
    cardLayer().setData(true);
    const std::string mark = "\u200E";
    EXPECT_EQ(card->priceValueLabel->text(), mark + "$ 187.93");
    EXPECT_EQ(card->totalValueLabel->text(), mark + "$ 185.58");
    EXPECT_EQ(card->discountValueLabel->text(), mark + "-$ 2.35");
    // No amount from the server: nothing to write, and no mark either.
    EXPECT_EQ(card->deliveryValueLabel->text(), "");
}

TEST_F(CheckoutHeaderTest, InfoPanelsFlipAtTheTapAndFadeOnTheClock) {
    currentCheckout();
    model->promos = {promo("A", 1), promo("B", 2), promo("C", 3)};
    const auto card = DefaultPurchaseHeaderSummuryView::initView();
    cardLayer().setData(false);
    card->tapInfoDiscountButton();
    EXPECT_FALSE(card->isPromoContainerHidden);
    settle();
    EXPECT_FALSE(card->discountInfoView->isHidden());
    EXPECT_DOUBLE_EQ(card->discountInfoView->alpha(), 1);
    card->tapInfoDiscountButton();
    EXPECT_TRUE(card->isPromoContainerHidden);
    settle();
    EXPECT_TRUE(card->discountInfoView->isHidden());
    card->tapInfoDeliveryButton();
    settle();
    EXPECT_FALSE(card->deliveryInfoView->isHidden());
    EXPECT_EQ(card->deliveryInfoView->text(), "Delivery costs depend on the time slot you choose");
}

// --- Summary page header ---------------------------------------------------------------------------

TEST_F(CheckoutHeaderTest, SummaryHeaderSizesItselfFromWhatTheCardShows) {
    currentCheckout();
    const auto width = LayoutConstants::mainScreenWidth();
    {
        auto header = ui::View::make<DefaultHeaderPurchaseSummury>(ui::Rect{});
        header->setupHeaderSize(false);
        EXPECT_DOUBLE_EQ(header->frame().size.height, 358);
        EXPECT_DOUBLE_EQ(header->frame().size.width, width);
        EXPECT_TRUE(header->topView->isHidden());
        EXPECT_EQ(header->summuryView->frame(), (ui::Rect{8, 4, width - 16, 354}));
    }
    {
        auto header = ui::View::make<DefaultHeaderPurchaseSummury>(ui::Rect{});
        header->summuryView->tapInfoDeliveryButton();
        header->setupHeaderSize(false);
        EXPECT_DOUBLE_EQ(header->frame().size.height, 396);
    }
    {
        auto header = ui::View::make<DefaultHeaderPurchaseSummury>(ui::Rect{});
        model->promos = {promo("A", 1), promo("B", 2), promo("C", 3)};
        header->summuryView->tapInfoDiscountButton();
        model->giftCards.clear();
        model->giftCards.push_back(giftCard("g", 1));
        cardLayer().setData(true);
        header->setupHeaderSize(true);
        const auto top = header->topView->topViewHeight;
        EXPECT_DOUBLE_EQ(header->frame().size.height, top + (350 + 53 + 28) - 31);
        // The card overlaps the strip by 35 points and is drawn over it.
        EXPECT_DOUBLE_EQ(header->summuryView->frame().minY(), top - 35);
        EXPECT_EQ(header->subviews().back(), header->summuryView);
    }
}

// --- Checkout table header, section titles and floating bar -------------------------------------

TEST_F(CheckoutHeaderTest, TableHeaderLaysOutForEitherBar) {
    currentCheckout();
    auto header = ui::View::make<DefaultPurchaseTableViewHeader>(ui::Rect{});
    header->setupUI();
    EXPECT_EQ(purchaseLayer()->headerCustomLayer->controll.lock(), header);
    const auto width = LayoutConstants::mainScreenWidth();
    ASSERT_DOUBLE_EQ(width, 375);
    header->setupHeaderSize(true);
    EXPECT_NEAR(header->frame().size.height, 375 / 3.5 + 260, 1e-9);
    EXPECT_DOUBLE_EQ(header->summuryView->frame().size.height, 256);
    EXPECT_FALSE(header->topView->isHidden());
    header->setupHeaderSize(false);
    EXPECT_DOUBLE_EQ(header->frame().size.height, 268);
    EXPECT_TRUE(header->topView->isHidden());
    EXPECT_EQ(header->summuryView->frame(), (ui::Rect{8, 4, 359, 264}));
    // Laying out again keeps the chosen layout.
    header->setNeedsLayout();
    header->layoutIfNeeded();
    EXPECT_EQ(header->summuryView->frame(), (ui::Rect{8, 4, 359, 264}));
}

TEST_F(CheckoutHeaderTest, TopStripTitleFollowsTheLogoAddress) {
    currentCheckout();
    const auto top = DefaultPurchaseHeaderTopView::initView();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->topViewLabel->accessibilityIdentifier(), "checkoutSummaryTitle");
    const auto before = top->topViewLabel->text();
    // No address, or one that is not a URL: nothing changes, also on the summary page.
    top->setImageRetailer(std::nullopt, true);
    top->setImageRetailer(std::string("not a url"), true);
    EXPECT_EQ(top->topViewLabel->text(), before);
    top->setImageRetailer(backend->apiURL() + "/logo.png", true);
    EXPECT_EQ(top->topViewLabel->text(), "ORDER SUMMARY") << "the language's text, not the literal";
    // The summary's title is set when filled: a language switch leaves it until the next fill.
    speak("he");
    EXPECT_EQ(top->topViewLabel->text(), "ORDER SUMMARY");
    top->setImageRetailer(backend->apiURL() + "/logo.png", false);
    EXPECT_EQ(top->topViewLabel->text(), "תשלום");
    speak("en");
    EXPECT_EQ(top->topViewLabel->text(), "Checkout");
}

TEST_F(CheckoutHeaderTest, SectionTitleIsPlainOrDotted) {
    const auto header = DefaultPurchaseSectionHeader::initFromNib();
    ASSERT_NE(header, nullptr);
    ASSERT_NE(header->dotsLabel, nullptr);
    header->setFrame({0, 0, 375, 40});
    header->setText(true, "Delivery", 7);
    EXPECT_EQ(header->standardLabel->text(), "");
    EXPECT_EQ(header->standardLabel->accessibilityIdentifier(), "");
    EXPECT_EQ(header->dotsLabel->mainLabel->text(), "Delivery");
    EXPECT_FALSE(header->dotsLabel->leftLabel->text().empty());
    header->setText(false, "Delivery", 7);
    EXPECT_EQ(header->standardLabel->text(), "Delivery");
    EXPECT_EQ(header->standardLabel->accessibilityIdentifier(), "standardLabel_7");
    EXPECT_EQ(header->dotsLabel->mainLabel->text(), "");
    // The dotted label spans the screen and follows the header's height.
    header->setFrame({0, 0, 200, 52});
    header->layoutIfNeeded();
    EXPECT_EQ(header->dotsLabel->frame(), (ui::Rect{0, 0, LayoutConstants::mainScreenWidth(), 52}));
}

TEST_F(CheckoutHeaderTest, FakeBarTitleSitsInTheLowestFortyFourPoints) {
    for (const double height : {64.0, 88.0}) {
        const auto bar = ui::View::make<PurchaseFakeNavigationBar>(ui::Rect{0, 0, 375, height});
        ASSERT_NE(bar->label, nullptr);
        EXPECT_EQ(bar->label->frame(), (ui::Rect{0, height - 44, 375, 44})) << height;
        EXPECT_EQ(bar->label->text(), "Checkout");
        EXPECT_EQ(bar->label->accessibilityIdentifier(), "checkoutSummaryTitle");
        EXPECT_DOUBLE_EQ(bar->layer().shadowOpacity(), 0.5);
    }
    EXPECT_EQ(ui::View::make<PurchaseFakeNavigationBar>()->label, nullptr);
}

TEST_F(CheckoutHeaderTest, CheckoutPageShowsItsHeaderAndTitledSections) {
    item("a", 12.5);
    item("b", 3.0);
    line("a", 2);
    line("b", 1);
    auto screen = pushCheckoutPage();
    auto purchase = purchaseLayer();
    ASSERT_TRUE(runUntil([&] { return !model->isCalculating() && model->prices.has_value(); }, 10));
    settle();
    ASSERT_NE(screen->tableHeader, nullptr);
    EXPECT_EQ(screen->tableView->tableHeaderView(), screen->tableHeader);
    EXPECT_EQ(purchase->checkoutLayer->header, screen->tableHeader);
    EXPECT_NEAR(screen->tableHeader->frame().size.height, 375 / 3.5 + 260, 1e-9);
    // The header's price block is the registered one; each price calculation ran its loaders
    // and had it read the checkout once the result was in.
    const auto* amounts = noted(screen->tableHeader);
    ASSERT_NE(amounts, nullptr);
    const auto& calls = amounts->calls;
    const auto shown = std::count(calls.begin(), calls.end(), "show");
    EXPECT_GE(shown, 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "hide"), shown);
    const auto lastHide = std::find(calls.rbegin(), calls.rend(), "hide");
    const auto lastShow = std::find(calls.rbegin(), calls.rend(), "show");
    EXPECT_LT(lastHide - calls.rbegin(), lastShow - calls.rbegin()) << "the loaders stop after the last start";
    EXPECT_NE(std::find(calls.rbegin(), lastHide, "setData"), lastHide) << "the prices are read after the loaders stop";
    auto& table = *screen->tableView;
    struct Title {
        long section;
        const char* text;
    };
    for (const auto& [section, text] : {Title{3, "Delivery details"}, Title{5, "Your products"}}) {
        const auto view = std::dynamic_pointer_cast<DefaultPurchaseSectionHeader>(screen->viewForHeaderInSection(table, section));
        ASSERT_NE(view, nullptr) << section;
        EXPECT_EQ(view->standardLabel->text(), text);
        EXPECT_EQ(view->standardLabel->accessibilityIdentifier(), "standardLabel_" + std::to_string(section));
    }
    // Closed gift-card, membership and suggestion rows carry no title.
    for (long section = 0; section < 3; ++section) EXPECT_EQ(screen->viewForHeaderInSection(table, section), nullptr);
    png("checkout-header");

    // The gift-card link opens its entry section; the membership link closes it again.
    purchase->headerSummuryViewCustomLayer->tapGiftCardLink();
    settle();
    EXPECT_TRUE(purchase->checkoutLayer->isGiftCardSectionShowed);
    purchase->headerSummuryViewCustomLayer->tapMembershipLink();
    settle();
    EXPECT_FALSE(purchase->checkoutLayer->isGiftCardSectionShowed);
    EXPECT_TRUE(purchase->checkoutLayer->isLoyaltyCardSectionShowed);
}

// On a phone with a notch the title sits low in the strip, leaving the logo no room under it: the
// logo moves onto the title's line, at the end across from the page's cross, in either language.
class CheckoutHeaderOnNotchedPhones : public CheckoutHeaderTest,
                                      public ::testing::WithParamInterface<std::tuple<const char*, const char*>> {};

TEST_P(CheckoutHeaderOnNotchedPhones, TheLogoStaysClearOfTheCross) {
    const auto [device, language] = GetParam();
    useDevice(std::string_view(device) == "tall" ? ui::DeviceProfile::tall() : ui::DeviceProfile::medium());
    speak(language);
    Manager::defaultsSave(Json(backend->baseURL() + "/Images/logoLarge@3x.png"), Platform::Images::K_Top_Logo_Url,
                          DataStorageIdentificators::platform);
    item("a", 12.5);
    line("a", 2);
    const auto screen = openCheckoutPage();
    ASSERT_TRUE(screen->backButton && screen->tableHeader && screen->tableHeader->topView);
    const auto& top = *screen->tableHeader->topView;
    ASSERT_NE(top.retailerImageView, nullptr);
    ASSERT_TRUE(runUntil([&] { return top.retailerImageView->displayedImage() != nullptr; }, 10)) << "the logo loads";
    settle();
    const auto logo = top.retailerImageView->convertRectTo(top.retailerImageView->bounds(), nullptr);
    const auto cross = screen->backButton->convertRectTo(screen->backButton->bounds(), nullptr);
    EXPECT_FALSE(logo.intersects(cross)) << "the logo at x " << logo.minX() << " lies under the cross at x " << cross.minX();
    EXPECT_TRUE(top.convertRectTo(top.bounds(), nullptr).contains(logo)) << "the logo stays in its strip";
}

INSTANTIATE_TEST_SUITE_P(Devices, CheckoutHeaderOnNotchedPhones,
                         ::testing::Combine(::testing::Values("tall", "medium"), ::testing::Values("en", "he")),
                         [](const auto& info) { return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param); });

// Started with a retailer layer that brings no price block of its own, the checkout page's
// header shows the SDK's block: the units, and the calculated prices once they are in.
class CheckoutGenericHeaderTest : public test::CheckoutTest {
protected:
    void SetUp() override {
        test::CheckoutTest::SetUp();
        registerCheckoutHeaderScreens(ui::ScreenRegistry::shared());
    }
};

TEST_F(CheckoutGenericHeaderTest, TheCheckoutHeaderShowsTheSdksPriceBlockWithThePrices) {
    item("a", 12.5);
    item("b", 3.0);
    line("a", 2);
    line("b", 1);
    ASSERT_NE(std::dynamic_pointer_cast<DefaultPurchaseCustomizationLayer>(layer->purchaseCustomizationLayer()), nullptr);
    auto screen = pushCheckoutPage();
    ASSERT_TRUE(runUntil([&] { return !model->isCalculating() && model->prices.has_value(); }, 10));
    settle();
    ASSERT_NE(screen->tableHeader, nullptr);
    const auto amounts = std::dynamic_pointer_cast<DefaultCheckoutAmountsView>(screen->tableHeader->summuryView);
    ASSERT_NE(amounts, nullptr);
    EXPECT_EQ(amounts->superview(), screen->tableHeader.get());
    EXPECT_GT(amounts->frame().size.height, 0);
    ASSERT_FALSE(model->prices->final.empty());
    const auto symbol = PlatformCurrencySymbol();
    EXPECT_EQ(amounts->itemsCountLabel->text(), "3 items");
    EXPECT_EQ(amounts->priceValueLabel->text(), symbol + " " + model->prices->totalPriceBeforeDiscount);
    EXPECT_EQ(amounts->totalValueLabel->text(), symbol + " " + model->prices->final);
    EXPECT_EQ(amounts->totalTitleLabel->text(), ResourceManager::shared().LocalizedStringBy(PurchaseLocalized::CheckOutCell::totalLabel));
    for (const auto& loader : amounts->loaders) EXPECT_FALSE(loader->isAnimating());
    png("checkout-header-generic");
}

// A packaged line counts its pieces; a weighed line counts once, however much it weighs (its
// ordered count is in sale steps of 0.1 kg).
TEST_F(CheckoutGenericHeaderTest, TheItemsCountCountsAWeighedLineOnce) {
    expectAWeighedLineCountsOnce(
        [] { return std::dynamic_pointer_cast<DefaultCheckoutAmountsView>(CheckoutAmountsView::loadFromNib()); });
}

}  // namespace
}  // namespace kartova
