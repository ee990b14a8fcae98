// Brenmoor's purchase flow on the real checkout page against the demo backend: the price card
// in the checkout's header, a checkout that starts without a card, a card picked in the card
// popup checked on the card processor's page first, and the summary layer a variant may use.
#include "kartova/checkout/tests/CheckoutTest.hpp"

#include "kartova/carts/ActivationUtility.hpp"
#include "kartova/carts/Cart.hpp"
#include "kartova/checkout/DefaultCheckoutDataModel.hpp"
#include "kartova/checkout/DefaultCheckoutManager.hpp"
#include "kartova/checkout/DefaultCheckoutProduct.hpp"
#include "kartova/checkout/popups/CheckoutCardScreens.hpp"
#include "kartova/checkout/popups/PurchaseCreditCardPopupView.hpp"
#include "kartova/checkout/views/DefaultPurchaseTableViewHeader.hpp"
#include "kartova/checkout/views/PurchaseCheckoutViewController.hpp"
#include "kartova/common/AppearanceDirections.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/elements/base/DotsIndicatorView.hpp"
#include "kartova/profile/CreditCardCell.hpp"
#include "kartova/profile/CreditCardViewController.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "objectdb/Database.hpp"
#include "retailers/brenmoor/checkout/BrenmoorPurchaseCustomizationLayer.hpp"
#include "retailers/brenmoor/checkout/BrenmoorPurchaseHeaderSummaryView.hpp"
#include "retailers/brenmoor/profile/BrenmoorCreditCardInfoViewController.hpp"
#include "support/LoopbackClient.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/testkit/TouchDriver.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/TableView.hpp"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kartova {
namespace {

// The SDK's default variant with Brenmoor's purchase layer in its purchase slot.
class BrenmoorPurchaseVariant : public apitest::TestCustomizationLayer {
public:
    BrenmoorPurchaseVariant() { purchaseCustomizationLayer_ = std::make_shared<BrenmoorPurchaseCustomisationLayer>(); }
};

class BrenmoorPurchaseTest : public test::CheckoutTest {
protected:
    void SetUp() override {
        CheckoutTest::SetUp();
        auto variant = std::make_shared<BrenmoorPurchaseVariant>();
        variant->apiCustomizationLayer()->setOrderAPILayer(orders);
        layer = variant;
        CustomizationLayer::set(layer);
        registerCheckoutCardScreens(ui::ScreenRegistry::shared());
        registerBrenmoorCheckoutHeaderScreens(ui::ScreenRegistry::shared());
        account = *backend->state().findUser("ann@example.com");
        // Two saved cards, 77 the shopper's active one, on the server and on the device.
        backend->state().updateUser(account, [](demo::DemoUser& user) {
            user.data["creditCards"] = Json::array({{{"id", 77}, {"lastDigits", "1234"}}, {{"id", 78}, {"lastDigits", "9876"}}});
            user.data["profile"]["active"]["creditCard"] = 77;
        });
        localRealmWriterWithRealm([](db::Database& database) {
            auto user = *Manager::DBGetCurrentUser(false, &database);
            for (const auto& [id, digits] : {std::pair{77, "1234"}, std::pair{78, "9876"}}) {
                user.creditCards().append(UserCreditCard(database.create(
                    "UserCreditCard", {{"id", id}, {"name", "Visa"}, {"lastDigits", digits}}, db::UpdatePolicy::all)));
            }
            user.setLink("active", database.create("ActiveUserSection", {{"creditCard", 77}}));
        });
    }

    std::shared_ptr<DefaultPurchaseCustomizationLayer> purchase() { return DefaultPurchaseCustomizationLayer::current(); }

    /// The checkout page of the active basket pushed on a navigation stack, priced.
    std::shared_ptr<PurchaseCheckoutViewController> openPage(Container container = Container::navigation) {
        enterCheckoutPage();
        std::shared_ptr<PurchaseCheckoutViewController> page;
        if (container == Container::navigation) {
            show(std::make_shared<ui::ViewController>(), Container::navigation);
            page = std::make_shared<PurchaseCheckoutViewController>();
            navigation()->pushViewController(page, false);
        } else {
            page = show(std::make_shared<PurchaseCheckoutViewController>());
        }
        EXPECT_TRUE(runUntil([&] { return !model->isCalculating() && model->prices.has_value(); }, 10));
        EXPECT_TRUE(runUntil([&] { return *orders->answered == orders->asked; }, 10));
        settle();
        return page;
    }

    static BrenmoorPurchaseHeaderSummaryView* card(PurchaseCheckoutViewController& page) {
        return page.tableHeader ? dynamic_cast<BrenmoorPurchaseHeaderSummaryView*>(page.tableHeader->summuryView.get())
                                : nullptr;
    }

    /// The card popup raised on the page, its list loaded.
    std::shared_ptr<PurchaseCreditCardPopupView> openCards(PurchaseCheckoutViewController& page) {
        page.showPopup(DefaultCheckoutPopupState::creditCard);
        settle();
        EXPECT_TRUE(page.isPopUpOpened());
        return std::dynamic_pointer_cast<PurchaseCreditCardPopupView>(page.popupView(DefaultCheckoutPopupState::creditCard));
    }

    /// A tap on the saved card `id` in the popup's carousel, brought to the middle first.
    void tapCard(PurchaseCreditCardPopupView& popup, std::int64_t id) {
        const auto& cards = popup.creditCardVC->creditCards();
        const auto it = std::find_if(cards.begin(), cards.end(), [&](const auto& saved) { return saved.id() == id; });
        ASSERT_NE(it, cards.end()) << id;
        const int index = static_cast<int>(it - cards.begin());
        auto& carousel = *popup.creditCardVC->scalledCollection->collectionView;
        if (carousel.centerIndex != index) {
            carousel.scrollToIndex(index, false, false, false);
            settle(0.5);
        }
        ASSERT_NE(carousel.cell(index), nullptr);
        touch().tap(*carousel.cell(index));
        settle(0.3);
    }

    BrenmoorCreditCardInfoViewController* entryOnTop() {
        return navigation() ? dynamic_cast<BrenmoorCreditCardInfoViewController*>(navigation()->topViewController())
                            : nullptr;
    }

    std::int64_t account = 0;
    std::shared_ptr<test::CountingOrdersLayer> orders = std::make_shared<test::CountingOrdersLayer>();
};

// --- The header's price card ---------------------------------------------------------------------

TEST_F(BrenmoorPurchaseTest, TheCardCountsUnitsOfBuyableLinesAndShowsTheAmountsAfterTheSymbol) {
    item("a", 10.0);
    item("b", 20.0);
    item("c", 5.0);
    line("a", 2);
    line("b", 1);
    line("c", 5);
    openCheckout();
    DefaultCheckoutManager::manager().purchaseArray = {model};
    const auto view = BrenmoorPurchaseHeaderSummaryView::initializeView();
    ASSERT_NE(view, nullptr);
    auto store = model->getCheckoutRealm();
    ASSERT_NE(store, nullptr);
    store->write([&] { model->allProducts->filter("productID == %@", std::string("c")).first()->set("isProblematic", true); });
    EXPECT_EQ(view->productsQty(), 3) << "units, the problematic line left out";

    // Before any price: the count, and the amounts keep their placeholders.
    model->prices.reset();
    view->setData();
    drain();
    EXPECT_EQ(view->itemsCountLabel->text(), "3 items");
    for (const auto* amount : {view->priceValueLabel.get(), view->discountValueLabel.get(), view->deliveryValueLabel.get(),
                               view->totalValueLabel.get()}) {
        EXPECT_EQ(amount->text(), "0.00");
    }

    DefaultCheckoutPriceObject prices;
    prices.totalPriceBeforeDiscount = "50.00";
    prices.total = "48.00";
    prices.discount = "7.50";
    prices.delivery = "2.50";
    prices.final = "45.00";
    model->prices = prices;
    view->setData();
    const auto symbol = PlatformCurrencySymbol();
    ASSERT_FALSE(symbol.empty());
    struct Row {
        const ui::Label* label;
        const char* shows;
    };
    for (const auto& [label, shows] : {Row{view->priceValueLabel.get(), "50.00"}, Row{view->discountValueLabel.get(), "7.50"},
                                       Row{view->deliveryValueLabel.get(), "2.50"}, Row{view->totalValueLabel.get(), "45.00"}}) {
        EXPECT_EQ(label->text(), symbol + " " + shows);
    }

    // The price set goes; the amounts keep what they showed, the count follows the lines.
    model->prices.reset();
    store->write([&] { model->allProducts->filter("productID == %@", std::string("a")).first()->set("orderedCount", 4); });
    view->setData();
    drain();
    EXPECT_EQ(view->itemsCountLabel->text(), "5 items");
    EXPECT_EQ(view->totalValueLabel->text(), symbol + " 45.00");

    // A checkout without a product set counts nothing.
    DefaultCheckoutManager::manager().purchaseArray = {std::make_shared<DefaultCheckoutDataModel>()};
    EXPECT_EQ(view->productsQty(), 0);
    DefaultCheckoutManager::manager().purchaseArray.clear();
    EXPECT_EQ(view->productsQty(), 0) << "no checkout reads a fresh empty one";
}

// A packaged line counts its pieces; a weighed line (its ordered count in 0.1 kg sale steps)
// counts once, however much it weighs.
TEST_F(BrenmoorPurchaseTest, TheCardCountsAWeighedLineOnce) {
    expectAWeighedLineCountsOnce([] { return BrenmoorPurchaseHeaderSummaryView::initializeView(); });
}

TEST_F(BrenmoorPurchaseTest, TheCardsTextsFollowTheLanguageAndItsLoadersStartAndStop) {
    item("a", 10.0);
    line("a", 2);
    openCheckout();
    DefaultCheckoutManager::manager().purchaseArray = {model};
    const auto view = BrenmoorPurchaseHeaderSummaryView::initializeView();
    ASSERT_NE(view, nullptr);
    view->setData();
    struct Texts {
        const char* language;
        const char* title;
        const char* items;
        const char* price;
        const char* discount;
        const char* delivery;
        const char* total;
    };
    for (const auto& t : {Texts{"en", "Order summary", "2 items", "Subtotal", "Discount", "Delivery", "Total"},
                          Texts{"he", "סיכום הזמנה", "2 פריטים", "סכום ביניים", "הנחה", "משלוח", "סה\"כ"}}) {
        SCOPED_TRACE(t.language);
        // No new setData: the labels follow the language by themselves.
        speak(t.language);
        EXPECT_EQ(view->titleLabel->text(), t.title);
        EXPECT_EQ(view->itemsCountLabel->text(), t.items);
        EXPECT_EQ(view->priceTitleLabel->text(), t.price);
        EXPECT_EQ(view->discountTitleLabel->text(), t.discount);
        EXPECT_EQ(view->deliveryTitleLabel->text(), t.delivery);
        EXPECT_EQ(view->totalTitleLabel->text(), t.total);
    }
    EXPECT_TRUE(view->discountTotalInfo->isHidden());

    const std::vector<DotsIndicatorView*> dots{view->dotsIndicatorView1.get(), view->dotsIndicatorView2.get(),
                                               view->dotsIndicatorView3.get(), view->dotsIndicatorView4.get()};
    for (auto* loader : dots) {
        ASSERT_NE(loader, nullptr);
        EXPECT_TRUE(loader->isAnimating()) << "a new card waits for its first prices";
    }
    const auto total = view->totalValueLabel->text();
    view->hideActivityIndicators();
    view->showActivityIndicators();
    view->showActivityIndicators();
    for (auto* loader : dots) EXPECT_TRUE(loader->isAnimating());
    view->hideActivityIndicators();
    settle(0.5);
    for (auto* loader : dots) {
        EXPECT_FALSE(loader->isAnimating());
        EXPECT_DOUBLE_EQ(loader->alpha(), 0);
    }
    EXPECT_EQ(view->totalValueLabel->text(), total) << "the loaders leave the amounts alone";
}

// The real checkout page loads the card from the registered nib; its price calculation runs the
// loaders and fills the amounts, which read as written in both languages.
TEST_F(BrenmoorPurchaseTest, TheCheckoutPagesHeaderShowsTheCardFilledByThePriceCalculation) {
    item("a", 12.5);
    item("b", 3.0);
    line("a", 2);
    line("b", 1);
    for (const char* language : {"en", "he"}) {
        SCOPED_TRACE(language);
        speak(language);
        resetAppearanceDirections();
        const bool rtl = std::string(language) == "he";
        auto page = openPage();
        auto* view = card(*page);
        ASSERT_NE(view, nullptr) << "the header holds Brenmoor's card";
        const auto symbol = PlatformCurrencySymbol();
        EXPECT_EQ(view->totalValueLabel->text(), symbol + " " + model->prices->final);
        EXPECT_EQ(view->priceValueLabel->text(), symbol + " " + model->prices->totalPriceBeforeDiscount);
        EXPECT_EQ(view->itemsCountLabel->text(), rtl ? "3 פריטים" : "3 items");
        EXPECT_FALSE(view->dotsIndicatorView4->isAnimating()) << "the result stopped the loaders";
        for (const auto* amount : {view->priceValueLabel.get(), view->deliveryValueLabel.get(), view->totalValueLabel.get()}) {
            EXPECT_EQ(amount->effectiveUserInterfaceLayoutDirection(), ui::LayoutDirection::leftToRight);
        }
        EXPECT_EQ(view->priceTitleLabel->effectiveUserInterfaceLayoutDirection(),
                  rtl ? ui::LayoutDirection::rightToLeft : ui::LayoutDirection::leftToRight);
        // The title at the reading start, the amount at the other end.
        EXPECT_EQ(view->totalTitleLabel->frame().midX() > view->totalValueLabel->frame().midX(), rtl);
        png(std::string("brenmoor-checkout-header-") + language);
        navigation()->popViewController(false);
        settle();
        DefaultCheckoutManager::manager().purchaseArray.clear();
    }
}

// --- The purchase layer --------------------------------------------------------------------------

TEST_F(BrenmoorPurchaseTest, TheLayerReplacesOnlyTheCheckoutLayerAndANewCheckoutHasNoCard) {
    const auto layer = std::dynamic_pointer_cast<BrenmoorPurchaseCustomisationLayer>(purchase());
    ASSERT_NE(layer, nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<BrenmoorCheckoutViewCustomLayer>(layer->checkoutLayer), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<BrenmoorSummuryViewCustomLayer>(layer->summuryLayer), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<BrenmoorPurchaseTableViewHeaderCustomizationLayer>(layer->headerCustomLayer), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<BrenmoorPurchaseHeaderSummuryViewCustomLayer>(layer->headerSummuryViewCustomLayer),
              nullptr);
    ASSERT_TRUE(ActivationUtility::findActive<UserCreditCard>()) << "the shopper has an active card";
    EXPECT_FALSE(layer->defaultCreditCard().has_value());
    item("a", 10.0);
    line("a", 1);
    enterCheckoutPage();
    EXPECT_FALSE(model->creditCard.has_value()) << "a new checkout starts without a card";
}

// No card chosen yet: the pick opens the processor's page for that card (edit mode, the security
// code in focus); the popup waits, and once the page confirms the card the popup's list makes it
// the checkout's and the popup sinks.
TEST_F(BrenmoorPurchaseTest, APickedCardIsCheckedOnTheProcessorsPageBeforeTheCheckoutTakesIt) {
    item("a", 10.0);
    line("a", 1);
    auto page = openPage();
    ASSERT_FALSE(model->creditCard.has_value());
    const auto popup = openCards(*page);
    ASSERT_NE(popup, nullptr);
    tapCard(*popup, 78);
    auto* entry = entryOnTop();
    ASSERT_NE(entry, nullptr) << "the card processor's page is pushed";
    EXPECT_EQ(entry->creditCardId, 78);
    EXPECT_TRUE(entry->isEditMode);
    EXPECT_TRUE(entry->shouldFocusOnCVVField);
    EXPECT_EQ(entry->delegate.lock(), std::static_pointer_cast<CreditCardInfoVCDelegate>(popup->creditCardVC));
    settle(1);
    EXPECT_FALSE(model->creditCard.has_value()) << "the checkout's card waits for the page";
    EXPECT_TRUE(page->isPopUpOpened());

    // The backend's page for card 78, as the web view loads it; the processor confirms.
    ASSERT_TRUE(runUntil([&] {
        drain();
        return entry->webView->webView && !entry->webView->webView->loads().empty();
    }, 10));
    const auto asked = backend->requests("/api/creditCards/validate");
    ASSERT_FALSE(asked.empty());
    EXPECT_NE(asked.back().query.find("cid=78"), std::string::npos) << asked.back().query;
    const auto address = entry->webView->webView->loads().back().request.url.value_or("");
    ASSERT_TRUE(address.starts_with(backend->baseURL() + "/creditCards/page/")) << address;
    auto web = test::loopbackClient(backend->baseURL());
    const auto answer = web.Get(address.substr(backend->baseURL().size()));
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->status, 200);
    auto& view = *entry->webView->webView;
    view.commitNavigation(answer->body);
    view.finishNavigation();
    EXPECT_FALSE(view.navigate(backend->baseURL() + BrenmoorCreditCardInfoViewController::successPath));
    ASSERT_TRUE(runUntil([&] {
        settle(0.2);
        return navigation()->topViewController() == page.get() && model->creditCard.has_value();
    }, 10)) << "the page closes and the checkout takes the card";
    EXPECT_EQ(model->creditCard->id(), 78);
    settle(1);
    EXPECT_FALSE(page->isPopUpOpened()) << "the popup sinks";
    EXPECT_NE(model->notFilledDataView(), DefaultPurchaseDataViews::creditCard);
}

TEST_F(BrenmoorPurchaseTest, PickingTheChosenCardDoesNothingAndAnotherCardOpensItsPageOnly) {
    item("a", 10.0);
    line("a", 1);
    auto page = openPage();
    const auto chosen = *ActivationUtility::findActive<UserCreditCard>();
    model->creditCard = chosen;
    const auto popup = openCards(*page);
    ASSERT_NE(popup, nullptr);
    const auto depth = navigation()->viewControllers().size();

    tapCard(*popup, chosen.id());
    settle(1);
    EXPECT_EQ(navigation()->viewControllers().size(), depth) << "nothing is pushed";
    EXPECT_TRUE(page->isPopUpOpened()) << "the popup stays";
    EXPECT_EQ(model->creditCard->id(), chosen.id());

    const std::int64_t other = chosen.id() == 77 ? 78 : 77;
    tapCard(*popup, other);
    auto* entry = entryOnTop();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->creditCardId, other);
    settle(1);
    EXPECT_EQ(model->creditCard->id(), chosen.id()) << "the chosen card stays until the page reports";
}

TEST_F(BrenmoorPurchaseTest, WithoutANavigationStackAPickShowsNothing) {
    item("a", 10.0);
    line("a", 1);
    auto page = openPage(Container::bare);
    ASSERT_EQ(page->navigationController(), nullptr);
    const auto popup = openCards(*page);
    ASSERT_NE(popup, nullptr);
    tapCard(*popup, 78);
    settle(1);
    EXPECT_EQ(page->presentedViewController(), nullptr);
    EXPECT_FALSE(model->creditCard.has_value());
    EXPECT_TRUE(page->isPopUpOpened());
}

// --- The summary layer a variant may install -----------------------------------------------------

TEST_F(BrenmoorPurchaseTest, TheSummaryLayerHasOneDetailsRowAndNoSectionTitles) {
    BrenmoorSummuryViewCustomLayer summary;
    EXPECT_TRUE(summary.isFloatingNavBar());
    struct Case {
        long section;
        long rows;
    };
    for (const auto& [section, rows] : {Case{0, 1}, Case{1, 0}, Case{2, 0}, Case{-1, 0}}) {
        EXPECT_EQ(summary.numberOfRows(section), rows) << section;
        EXPECT_DOUBLE_EQ(summary.heightForHeader(section), 0.01) << section;
        EXPECT_EQ(summary.viewForHeader(section), nullptr) << section;
    }
    // Without its page the page's operations do nothing.
    summary.initNavBar();
    summary.setupBottomBar();
    EXPECT_EQ(summary.controll(), nullptr);
}

}  // namespace
}  // namespace kartova
