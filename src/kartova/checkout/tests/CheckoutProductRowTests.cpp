// The checkout's product rows as the shopper sees them: the units over the image, prices, the
// measure word, the home-delivery and digital-ticket notes, and the promotion prompt whose
// button raises the line's quantity and prices the checkout again.
#include "CheckoutTest.hpp"

#include "kartova/checkout/DefaultCheckoutViewCustomLayer.hpp"
#include "kartova/checkout/DefaultPurchaseCustomizationLayer.hpp"
#include "kartova/checkout/views/CheckoutProductCell.hpp"
#include "kartova/checkout/views/PurchaseCheckoutViewController.hpp"
#include "kartova/analytics/CartEvent.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/analytics/tests/AnalyticsTestSupport.hpp"
#include "kartova/storage/catalog/Promotion.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/elements/base/CheckMarkView.hpp"
#include "kartova/elements/widgets/LoadingButton.hpp"
#include "kartova/elements/widgets/PromosLabel.hpp"
#include "kartova/keys/TextKeysShared.hpp"
#include "kartova/keys/ThemeKeysCheckout.hpp"
#include "kartova/productinfo/MetadataManager.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/text/Label.hpp"
#include "ui/testkit/AlertDriver.hpp"
#include "ui/testkit/TouchDriver.hpp"

namespace kartova {
namespace {

constexpr long kRowAvailable = 5;
constexpr long kRowUnavailable = 4;

class CheckoutProductRowTest : public test::CheckoutTest {
protected:
    void SetUp() override {
        CheckoutTest::SetUp();
        Manager::metaData() = MetadataManager::walkMetaData(
            Json::parse(R"([{"DIGITAL_TICKET":["ticket"]},{"homeDeliveryOnly":["homeOnly"]}])"));
    }
    void TearDown() override {
        Manager::metaData().clear();
        CheckoutTest::TearDown();
    }

    std::shared_ptr<PurchaseCheckoutViewController> openScreen() {
        return openCheckoutPage();
    }

    static CheckoutProductCell* row(PurchaseCheckoutViewController& screen, long section, long index = 0) {
        auto& table = *screen.tableView;
        const auto path = ui::IndexPath::forRow(index, section);
        table.scrollToRow(path, 0, false);
        table.layoutIfNeeded();
        return dynamic_cast<CheckoutProductCell*>(table.cellForRow(path));
    }

    /// Attributes naming the aliases, as the catalogue stores them.
    Json attributes(const std::vector<std::pair<std::string, std::string>>& values) {
        Json list = Json::array();
        auto& id = nextAttributeId_;
        for (const auto& [alias, value] : values) {
            list.push_back({{"productAttributeId", id++},
                            {"productAttributeValue", value},
                            {"productAttribute", {{"attributeId", "attr-" + alias}, {"attributeAliasName", alias}, {"attributeName", alias}}}});
        }
        return list;
    }

    /// Gives the product a buy-`units`-for-a-price promotion carried by its own variant.
    void promote(const std::string& id, double price, int units) {
        const Json promo = {{"promotionId", "promo-" + id},
                            {"promotionType", 2},
                            {"promotionDescription", "3 for 10"},
                            {"promotionAttributes", "{\"units\": " + std::to_string(units) + "}"},
                            {"promotionLimit", 5}};
        create("Product", {{"productId", id},
                           {"productVariants", Json::array({{{"productVariantId", id},
                                                             {"productVariantInventoryPrice", price},
                                                             {"productVariantInventoryAvailable", true},
                                                             {"productVariantInventoryPromotions", {promo}}}})}});
    }

    std::int64_t nextAttributeId_ = 1;

    static std::string text(std::string_view key) { return ResourceManager::shared().LocalizedStringBy(key); }
};

TEST_F(CheckoutProductRowTest, WeighedLineShowsStepsPricesAndTheMeasureWord) {
    item("kg", 12.5, {{"productMeasure", 1}, {"productSaleStep", 0.5}});
    item("each", 2.0);
    line("kg", 3);
    line("each", 2);
    auto screen = openScreen();
    ASSERT_EQ(screen->tableView->numberOfRows(kRowAvailable), 2);
    auto* weighed = row(*screen, kRowAvailable, 0);
    ASSERT_NE(weighed, nullptr);
    settle();
    using General = keys::text::General;
    // 3 steps of 0.5 kg at 12.50 a kilo.
    EXPECT_EQ(weighed->productQtyLabelOnImage->text(), "1.5");
    EXPECT_EQ(weighed->productTotalPriceLabel->text(), PlatformCurrencySymbol() + "18.75");
    EXPECT_EQ(weighed->productPriceLabel->text(), PlatformCurrencySymbol() + "12.50 " + text(General::Prepositions::to) +
                                                      text(General::Measurements::kgShorty));
    EXPECT_FALSE(weighed->productSubLabelOnImage->isHidden());
    EXPECT_EQ(weighed->productSubLabelOnImage->text(), text(General::Measurements::kgShorty));

    auto* each = row(*screen, kRowAvailable, 1);
    ASSERT_NE(each, nullptr);
    settle();
    EXPECT_EQ(each->productQtyLabelOnImage->text(), "2");
    EXPECT_EQ(each->productTotalPriceLabel->text(), PlatformCurrencySymbol() + "4.00");
    EXPECT_TRUE(each->productSubLabelOnImage->isHidden());
    EXPECT_TRUE(each->promoView->isHidden());
    EXPECT_EQ(each->mainView->layer().borderWidth(), 0);
    EXPECT_EQ(screen->heightForRowAt(*screen->tableView, ui::IndexPath::forRow(1, kRowAvailable)),
              CheckoutProductCell::rowHeight);
}

TEST_F(CheckoutProductRowTest, AverageWeightPricesThePieceAndHidesTheMeasureWord) {
    item("melon", 2.0, {{"productMeasure", 1}, {"productAttributes", attributes({{"isAverageWeightAvailable", "1.5"}})}});
    line("melon", 2);
    auto screen = openScreen();
    auto* melon = row(*screen, kRowAvailable);
    ASSERT_NE(melon, nullptr);
    settle();
    using General = keys::text::General;
    const auto to = text(General::Prepositions::to);
    const auto kg = text(General::Measurements::kgShorty);
    // Two pieces of about 1.5 kg at 2.00 a kilo.
    EXPECT_EQ(melon->productTotalPriceLabel->text(), PlatformCurrencySymbol() + "6.00");
    EXPECT_EQ(melon->productPriceLabel->text(), PlatformCurrencySymbol() + "2.00 " + to + kg + " | " + kg + "-1.5 " +
                                                    text(General::Prepositions::As) + " " + to +
                                                    text(General::Measurements::unit));
    EXPECT_TRUE(melon->productSubLabelOnImage->isHidden());
}

TEST_F(CheckoutProductRowTest, NotesAndBordersOfRestrictedLines) {
    item("ticket", 5.0, {{"productAttributes", attributes({{"ticket", "yes"}})}});
    item("home", 5.0);
    line("ticket", 1);
    line("home", 1);
    auto screen = openScreen();
    // Basket lines come in without the restriction; mark both lines as the checkout would.
    auto store = model->getCheckoutRealm();
    ASSERT_NE(store, nullptr);
    store->write([&] {
        for (auto product : *model->allProducts) product.set("isHomeDeliveryOnly", true);
    });
    screen->tableView->reloadData();
    auto* ticket = row(*screen, kRowAvailable, 0);
    ASSERT_NE(ticket, nullptr);
    // A digital ticket names itself, even when it is also for home delivery only.
    const auto ticketColor = ResourceManager::shared().UIColorBy(PurchaseTheme::ProductCell::digitalTicketBorderColor);
    EXPECT_FALSE(ticket->extraInformationLabel->isHidden());
    EXPECT_EQ(ticket->extraInformationLabel->text(), text(PurchaseLocalized::ProductCell::digitalTicket));
    EXPECT_EQ(ticket->digitalTicketImageView->alpha(), 1);
    EXPECT_EQ(ticket->mainView->layer().borderWidth(), 2);
    EXPECT_EQ(ticket->mainView->layer().borderColor(), ticketColor);

    auto* home = row(*screen, kRowAvailable, 1);
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->extraInformationLabel->text(), "Alleen thuisbezorging");
    EXPECT_EQ(home->extraInformationLabel->textColor(), CheckoutProductCell::homeDeliveryOnlyColor());
    EXPECT_EQ(home->mainView->layer().borderColor(), CheckoutProductCell::homeDeliveryOnlyColor());
    EXPECT_EQ(home->digitalTicketImageView->alpha(), 0);
    EXPECT_EQ(screen->heightForRowAt(*screen->tableView, ui::IndexPath::forRow(1, kRowAvailable)),
              CheckoutProductCell::rowHeight + CheckoutProductCell::stripHeight);

    // The same row reused for a plain line keeps nothing of the restricted one.
    home->prepareForReuse();
    EXPECT_TRUE(home->extraInformationLabel->isHidden());
    EXPECT_EQ(home->mainView->layer().borderWidth(), 0);
}

TEST_F(CheckoutProductRowTest, PromotionPromptRaisesTheQuantityToTheNextRealisation) {
    item("p", 4.0);
    promote("p", 4.0, 3);
    line("p", 2);
    auto screen = openScreen();
    auto* promoted = row(*screen, kRowAvailable);
    ASSERT_NE(promoted, nullptr);
    ASSERT_FALSE(promoted->promoView->isHidden());
    EXPECT_FALSE(promoted->promosLabel->isHidden());
    EXPECT_EQ(promoted->mainView->layer().borderColor(),
              ResourceManager::shared().UIColorBy(PurchaseTheme::ProductCell::promotionBorderColor));
    EXPECT_EQ(screen->heightForRowAt(*screen->tableView, ui::IndexPath::forRow(0, kRowAvailable)),
              CheckoutProductCell::rowHeight + CheckoutProductCell::promoHeight);

    const auto pricedBefore = backend->requests("/api/carts/price").size();
    touch().tap(*promoted->promoButton);
    // The check mark shows at once; the line's quantity follows it half a second later.
    EXPECT_EQ(promoted->promoButton->checkMarkView()->state(), CheckMarkState::success);
    EXPECT_EQ(model->getProduct(0)->orderedCount(), 2);
    settle(2);
    ASSERT_TRUE(runUntil([&] { return backend->requests("/api/carts/price").size() > pricedBefore; }, 10));
    // The checkout is priced again for the three units that complete the promotion.
    const auto posted = bodiesOf("/api/carts/price").back();
    ASSERT_EQ(posted["products"].size(), 1u);
    EXPECT_EQ(posted["products"][0]["productId"], "p");
    EXPECT_EQ(posted["products"][0]["quantity"], "3");
}

TEST_F(CheckoutProductRowTest, UnavailableLineOffersNoPromotion) {
    item("gone", 4.0, Json::object(), false);
    promote("gone", 4.0, 3);
    item("a", 1.0);
    line("gone", 2);
    line("a", 1);
    moduleSwitch(Platform::Modules::K_UNAVAILABLE_PRODUCTS_IN_PURCHASE, true);
    auto screen = openScreen();
    ASSERT_GE(screen->tableView->numberOfRows(kRowUnavailable), 1);
    auto* gone = row(*screen, kRowUnavailable);
    ASSERT_NE(gone, nullptr);
    EXPECT_TRUE(gone->promoView->isHidden());
    EXPECT_EQ(gone->checkoutDelegate, nullptr);
}

}  // namespace
}  // namespace kartova

namespace kartova {
namespace {

/// Keeps the cart events the screen reports.
class CheckoutRowEventRecorder : public EventManagerDelegate {
public:
    void sendEvent(const std::string&, const Json&) override {}
    void sendEvent(const AnalyticsEventProtocol& event) override {
        if (event.name() == removeName) removed.push_back(event.toParameters());
    }
    void sendUserIDToProvider(const std::string&) override {}
    void sendUserProperties(const std::optional<std::string>&, const std::string&) override {}
    void resetAnalyticsData() override {}
    std::string removeName;
    std::vector<Json> removed;
};

// A replacement swiped back is reported as two cart events, in this order and neither with a
// gesture: the replacement removed as an undone replacement, and the line it replaced added
// again on the checkout with its own promotion's id and type.
TEST_F(CheckoutProductRowTest, AReplacementSwipedBackReportsItsRemovalThenTheLineAddedWithItsPromotion) {
    auto events = std::make_shared<analyticstest::RecordingDelegate>();
    KovaEventManager::current()->setDelegate(events);
    item("p", 4.0);
    promote("p", 4.0, 3);
    const auto alternative = item("alt", 5.0);
    line("p", 2);
    auto screen = openScreen();
    const auto purchase =
        std::dynamic_pointer_cast<DefaultPurchaseCustomizationLayer>(layer->purchaseCustomizationLayer());
    ASSERT_TRUE(purchase && purchase->checkoutLayer);
    purchase->checkoutLayer->changeProduct(alternative, *model->getProduct(0), 3);
    advance(0.6);
    settle();
    EXPECT_TRUE(runUntil([&] { return !model->isCalculating(); }, 10));
    settle();
    ASSERT_EQ(idsOf(*model->allProducts), std::vector<std::string>{"alt"});
    ASSERT_EQ(model->getProduct(0)->orderedCount(), 3);
    const auto reportedBefore = events->calls().size();

    auto* replacement = row(*screen, kRowAvailable);
    ASSERT_NE(replacement, nullptr);
    const auto bounds = replacement->bounds();
    const auto middle = replacement->convertPointTo({bounds.size.width / 2, bounds.size.height / 2}, nullptr);
    touch().pan(middle, {middle.x + (Utilities::isRTL() ? -160 : 160), middle.y}, 0.3);
    settle();
    EXPECT_TRUE(runUntil([&] { return !model->isCalculating(); }, 10));
    settle();
    ASSERT_EQ(idsOf(*model->allProducts), std::vector<std::string>{"p"});

    std::vector<std::pair<std::string, Json>> cartEvents;
    const auto calls = events->calls();
    for (std::size_t i = reportedBefore; i < calls.size(); ++i) {
        for (const std::string name : {"add_product_tocart", "remove_product_from_cart"}) {
            const std::string prefix = "typed " + name + " ";
            if (calls[i].starts_with(prefix)) cartEvents.emplace_back(name, Json::parse(calls[i].substr(prefix.size())));
        }
    }
    ASSERT_EQ(cartEvents.size(), 2u);
    EXPECT_EQ(cartEvents[0].first, "remove_product_from_cart");
    const auto& removed = cartEvents[0].second;
    EXPECT_EQ(removed.value("product_id", ""), "alt");
    EXPECT_EQ(removed.value("amount_of_units", 0), 3);
    EXPECT_EQ(removed.value("location", ""), "checkout_replace_undo");
    EXPECT_FALSE(removed.contains("gesture"));
    EXPECT_EQ(cartEvents[1].first, "add_product_tocart");
    const auto& added = cartEvents[1].second;
    EXPECT_EQ(added.value("product_id", ""), "p");
    EXPECT_EQ(added.value("amount_of_units", 0), 2);
    EXPECT_EQ(added.value("location", ""), "checkout");
    EXPECT_EQ(added.value("internal_promo_id", ""), "promo-p");
    EXPECT_EQ(added.value("promo_type", ""), std::string(promoTypeString(PromotionCatalogType::buyXForY)));
    EXPECT_FALSE(added.contains("gesture"));
}

TEST_F(CheckoutProductRowTest, SwipeDeleteRemovesTheLineAndTheLastOneClosesTheCheckout) {
    auto recorder = std::make_shared<CheckoutRowEventRecorder>();
    {
        CartEvent::RemoveEventParams probe;
        recorder->removeName = CartEvent::make(CartEvent::RemoveFromCart{probe}, KovaEventInfo::make(std::nullopt))->name();
    }
    KovaEventManager::current()->setDelegate(recorder);
    item("a", 1.0);
    item("b", 2.0);
    line("a", 2);
    line("b", 1);
    auto screen = openScreen();
    auto& table = *screen->tableView;
    ASSERT_EQ(table.numberOfRows(kRowAvailable), 2);
    // Data rows offer no swipe; product rows one delete action in the theme's colour.
    EXPECT_EQ(screen->trailingSwipeActionsConfigurationForRowAt(table, ui::IndexPath::forRow(0, 3)), nullptr);
    ASSERT_NE(row(*screen, kRowAvailable, 0), nullptr);
    const auto configuration = screen->trailingSwipeActionsConfigurationForRowAt(table, ui::IndexPath::forRow(0, kRowAvailable));
    ASSERT_NE(configuration, nullptr);
    ASSERT_EQ(configuration->actions.size(), 1u);
    const auto& remove = *configuration->actions.front();
    EXPECT_EQ(remove.style, ui::ContextualAction::Style::destructive);
    EXPECT_FALSE(remove.title.has_value());
    EXPECT_EQ(remove.backgroundColor, ResourceManager::shared().UIColorBy(PurchaseTheme::ProductCell::swipeDeleteBackground));

    bool done = false;
    auto* first = row(*screen, kRowAvailable, 0);
    remove.handler(*configuration->actions.front(), *first, [&](bool) { done = true; });
    settle();
    EXPECT_TRUE(done);
    EXPECT_EQ(idsOf(*model->allProducts), std::vector<std::string>{"b"});
    ASSERT_EQ(recorder->removed.size(), 1u);
    EXPECT_EQ(recorder->removed[0]["product_id"], "a");
    EXPECT_EQ(recorder->removed[0]["amount_of_units"], 2);
    EXPECT_EQ(recorder->removed[0]["location"], std::string(toString(CartEvent::Location::checkout)));
    EXPECT_EQ(recorder->removed[0]["gesture"], std::string(toString(CartEvent::Gesture::tapButton)));
    EXPECT_EQ(table.numberOfRows(kRowAvailable), 1);
    EXPECT_TRUE(screen->view().isUserInteractionEnabled());

    // The last line gone, the checkout closes: with the basket changed, leaving asks first.
    ASSERT_NE(row(*screen, kRowAvailable, 0), nullptr);
    screen->removeCell(ui::IndexPath::forRow(0, kRowAvailable));
    EXPECT_TRUE(model->allProducts->isEmpty());
    EXPECT_FALSE(screen->view().isUserInteractionEnabled());
    settle();
    EXPECT_TRUE(screen->view().isUserInteractionEnabled());
    EXPECT_TRUE(alerts().isShowing());
}

// A promoted line replaced by an alternative and swiped back shows its promotion again: the
// promotion text, the prompt for the missing unit, the border, the taller row and its prices.
TEST_F(CheckoutProductRowTest, AReplacementSwipedBackShowsTheLinesPromotionAgain) {
    item("p", 4.0);
    promote("p", 4.0, 3);
    const auto alternative = item("alt", 5.0);
    line("p", 2);
    auto screen = openScreen();
    auto& table = *screen->tableView;
    const auto rowPath = ui::IndexPath::forRow(0, kRowAvailable);
    const auto firstRow = [&] {
        auto* shown = row(*screen, kRowAvailable);
        EXPECT_NE(shown, nullptr);
        return shown;
    };
    auto* promoted = firstRow();
    ASSERT_NE(promoted, nullptr);
    ASSERT_FALSE(promoted->promoView->isHidden());
    ASSERT_FALSE(promoted->promosLabel->isHidden());
    const auto promotionText = promoted->promosLabel->text();
    const auto promptText = promoted->promoLabel->text();
    const auto totalText = promoted->productTotalPriceLabel->text();
    EXPECT_NE(promotionText.find("3 for 10"), std::string::npos) << promotionText;
    EXPECT_FALSE(promptText.empty());
    const auto before = *model->getProduct(0);
    const auto finalBefore = before.finalPrice();
    const auto totalBefore = before.totalPrice();

    const auto purchase =
        std::dynamic_pointer_cast<DefaultPurchaseCustomizationLayer>(layer->purchaseCustomizationLayer());
    ASSERT_TRUE(purchase && purchase->checkoutLayer);
    purchase->checkoutLayer->changeProduct(alternative, before, 1);
    advance(0.6);
    settle();
    EXPECT_TRUE(runUntil([&] { return !model->isCalculating(); }, 10));
    settle();
    ASSERT_EQ(idsOf(*model->allProducts), std::vector<std::string>{"alt"});
    auto* replacement = firstRow();
    ASSERT_NE(replacement, nullptr);
    EXPECT_TRUE(replacement->promoView->isHidden());
    EXPECT_TRUE(replacement->promosLabel->isHidden()) << replacement->promosLabel->text();
    EXPECT_EQ(screen->heightForRowAt(table, rowPath), CheckoutProductCell::rowHeight);

    // The leading side, towards the right in a left-to-right layout, undoes the replacement.
    const auto bounds = replacement->bounds();
    const auto middle = replacement->convertPointTo({bounds.size.width / 2, bounds.size.height / 2}, nullptr);
    const double towards = Utilities::isRTL() ? -160 : 160;
    touch().pan(middle, {middle.x + towards, middle.y}, 0.3);
    settle();
    EXPECT_TRUE(runUntil([&] { return !model->isCalculating(); }, 10));
    settle();
    ASSERT_EQ(idsOf(*model->allProducts), std::vector<std::string>{"p"});
    const auto back = *model->getProduct(0);
    EXPECT_EQ(back.orderedCount(), 2);
    EXPECT_DOUBLE_EQ(back.finalPrice(), finalBefore);
    EXPECT_DOUBLE_EQ(back.totalPrice(), totalBefore);
    auto* restored = firstRow();
    ASSERT_NE(restored, nullptr);
    EXPECT_FALSE(restored->promoView->isHidden());
    EXPECT_FALSE(restored->promosLabel->isHidden());
    EXPECT_EQ(restored->promosLabel->text(), promotionText);
    EXPECT_EQ(restored->promoLabel->text(), promptText);
    EXPECT_EQ(restored->productTotalPriceLabel->text(), totalText);
    EXPECT_EQ(restored->mainView->layer().borderColor(),
              ResourceManager::shared().UIColorBy(PurchaseTheme::ProductCell::promotionBorderColor));
    EXPECT_EQ(screen->heightForRowAt(table, rowPath), CheckoutProductCell::rowHeight + CheckoutProductCell::promoHeight);
}

// The catalogue takes the promotion off a product whose row is on screen: the refreshed row no
// longer shows the promotion's strip.
TEST_F(CheckoutProductRowTest, APromotionTakenOffTheProductLeavesItsRowAtOnce) {
    item("p", 4.0);
    promote("p", 4.0, 3);
    line("p", 3);
    auto screen = openScreen();
    auto* shown = row(*screen, kRowAvailable);
    ASSERT_NE(shown, nullptr);
    ASSERT_FALSE(shown->promosLabel->isHidden());
    ASSERT_NE(shown->promosLabel->text().find("3 for 10"), std::string::npos);

    create("Product", {{"productId", "p"},
                       {"productVariants", Json::array({{{"productVariantId", "p"},
                                                         {"productVariantInventoryPrice", 4.0},
                                                         {"productVariantInventoryAvailable", true},
                                                         {"productVariantInventoryPromotions", Json::array()}}})}});
    settle();
    auto* refreshed = row(*screen, kRowAvailable);
    ASSERT_NE(refreshed, nullptr);
    EXPECT_TRUE(refreshed->promosLabel->isHidden()) << refreshed->promosLabel->text();
    EXPECT_TRUE(refreshed->promoView->isHidden());
}

}  // namespace
}  // namespace kartova
