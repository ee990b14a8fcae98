// The alternatives of a checkout product, driven as a shopper would: opened from the product's
// row, the header's stepper and comment, choosing a replacement, closing and deleting, with the
// analytics each step sends, and the layer's heights, rows and scroll behaviour.
#include "CheckoutTest.hpp"

#include "kartova/analytics/EventCustomizationLayer.hpp"
#include "kartova/carts/DefaultOrdersAPILayer.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/checkout/DefaultAlternativeProductsCustomLayer.hpp"
#include "kartova/checkout/DefaultCheckoutViewCustomLayer.hpp"
#include "kartova/checkout/views/AlternativeProductCell.hpp"
#include "kartova/checkout/views/CheckoutProductCell.hpp"
#include "kartova/checkout/views/DefaultPurchaseAltProductsTableViewHeader.hpp"
#include "kartova/checkout/views/PurchaseAltProductsViewController.hpp"
#include "kartova/checkout/views/PurchaseCheckoutViewController.hpp"
#include "kartova/address/MaterialDesignTextField.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/elements/widgets/PromosLabel.hpp"
#include "kartova/keys/ThemeKeysCheckout.hpp"
#include "kartova/productinfo/MetadataManager.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/user/UserRelatedInfo.hpp"
#include "ui/components/SharedElementTransition.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/text/Label.hpp"
#include "ui/testkit/KeyboardDriver.hpp"
#include "ui/testkit/TouchDriver.hpp"

#include <atomic>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace kartova {
namespace {

/// Keeps the checkout's named hooks of the alternatives flow, in order.
class AlternativesEventManager : public KovaEventManager {
public:
    struct Hook {
        std::string name;
        Json data;
    };
    void purchaseAddProduct(const Json& data) override { hooks.push_back({"add", data}); }
    void purchaseRemoveProduct(const Json& data) override { hooks.push_back({"remove", data}); }
    void purchaseReplaceProduct(const Json& data) override { hooks.push_back({"replace", data}); }
    void purchaseZoomOutProduct(const Json& data) override { hooks.push_back({"zoomOut", data}); }
    std::vector<std::string> names() const {
        std::vector<std::string> all;
        for (const auto& hook : hooks) all.push_back(hook.name);
        return all;
    }
    std::vector<Hook> hooks;
};

/// Keeps the cart events the receivers get.
class AlternativesCartRecorder : public EventManagerDelegate {
public:
    void sendEvent(const std::string&, const Json&) override {}
    void sendEvent(const AnalyticsEventProtocol& event) override { events.push_back({event.name(), event.toParameters()}); }
    void sendUserIDToProvider(const std::string&) override {}
    void sendUserProperties(const std::optional<std::string>&, const std::string&) override {}
    void resetAnalyticsData() override {}
    std::vector<std::pair<std::string, Json>> events;
};

class AlternativesEventsLayer : public apitest::TestCustomizationLayer {
public:
    class Events : public EventCustomizationLayerProtocol {
    public:
        explicit Events(std::shared_ptr<AlternativesEventManager> manager) : manager_(std::move(manager)) {}
        std::string getPrefixForUserId() const override { return {}; }
        std::shared_ptr<KovaEventManager> getCustomEventManager() const override { return manager_; }

    private:
        std::shared_ptr<AlternativesEventManager> manager_;
    };
    AlternativesEventsLayer() { eventMangerCustomizationLayer_ = std::make_shared<Events>(events); }
    std::shared_ptr<AlternativesEventManager> events = std::make_shared<AlternativesEventManager>();
};

constexpr long kAltAvailableSection = 5;

class CheckoutAlternativesTest : public test::CheckoutTest {
protected:
    void SetUp() override {
        CheckoutTest::SetUp();
        auto withEvents = std::make_shared<AlternativesEventsLayer>();
        hooks = withEvents->events;
        // Requests the set-up started still answer into the first layer's services.
        firstLayer_ = layer;
        layer = withEvents;
        CustomizationLayer::set(layer);
        ASSERT_EQ(KovaEventManager::current(), hooks);
        layer->apiCustomizationLayer()->setOrderAPILayer(orders);
        carts = std::make_shared<AlternativesCartRecorder>();
        hooks->setDelegate(carts);
        registerCheckoutScreens(ui::ScreenRegistry::shared());
        Manager::metaData() = MetadataManager::walkMetaData(Json::parse(R"([{"DIGITAL_TICKET":["ticket"]}])"));
    }
    void TearDown() override {
        Manager::metaData().clear();
        CheckoutTest::TearDown();
        firstLayer_.reset();
    }

    std::shared_ptr<DefaultPurchaseCustomizationLayer> purchaseLayer() {
        return std::dynamic_pointer_cast<DefaultPurchaseCustomizationLayer>(layer->purchaseCustomizationLayer());
    }
    DefaultAlternativeProductsCustomLayer& alternatives() { return *purchaseLayer()->alternativeProductLayer; }

    /// Oat milk (2 in the basket, at most `maxQty`) with two alternatives, and bread without any.
    void stock(std::optional<std::int64_t> maxQty = 5, std::int64_t milkInBasket = 2) {
        Json milkFields = Json::object();
        item("soy", 2.10, {{"productName", "Soy drink"}, {"productRank", 2.0}});
        item("oat2", 1.95, {{"productName", "Oat milk 2L"}, {"productRank", 1.0}});
        milkFields["productName"] = "Oat milk 1L";
        if (maxQty) milkFields["productMaxQuantity"] = *maxQty;
        milkFields["productAlternatives"] = Json::array({{{"productId", "soy"}}, {{"productId", "oat2"}}});
        item("milk", 1.50, milkFields);
        item("bread", 2.40, {{"productName", "Rye bread"}});
        line("milk", milkInBasket);
        line("bread", 1);
    }

    std::shared_ptr<PurchaseCheckoutViewController> openCheckoutScreen() {
        return openCheckoutPage();
    }

    CheckoutProductCell* checkoutRow(PurchaseCheckoutViewController& screen, const std::string& productId) {
        auto& table = *screen.tableView;
        for (long row = 0; row < table.numberOfRows(kAltAvailableSection); ++row) {
            if (model->getProduct(row)->productID() != productId) continue;
            const auto path = ui::IndexPath::forRow(row, kAltAvailableSection);
            table.scrollToRow(path, 0, false);
            table.layoutIfNeeded();
            return dynamic_cast<CheckoutProductCell*>(table.cellForRow(path));
        }
        return nullptr;
    }

    /// Taps the product's row on the checkout and lets the alternatives slide in.
    std::shared_ptr<PurchaseAltProductsViewController> openAlternatives(PurchaseCheckoutViewController& screen,
                                                                        const std::string& productId) {
        awaitSuggestions();
        auto* row = checkoutRow(screen, productId);
        EXPECT_NE(row, nullptr);
        if (!row) return nullptr;
        touch().tap(*row);
        settle();
        auto top = navigation()->viewControllers().back();
        return std::dynamic_pointer_cast<PurchaseAltProductsViewController>(top);
    }

    AlternativeProductCell* alternativeRow(PurchaseAltProductsViewController& screen, long row) {
        screen.tableView->layoutIfNeeded();
        return dynamic_cast<AlternativeProductCell*>(screen.tableView->cellForRow(ui::IndexPath::forRow(row, 0)));
    }

    void tapPlus(PurchaseAltProductsViewController& screen) {
        touch().tap(*screen.header->containerPlusButton);
        settle(0.1);
    }
    void tapMinus(PurchaseAltProductsViewController& screen) {
        touch().tap(*screen.header->containerMinusButton);
        settle(0.1);
    }

    std::vector<Json> cartEvents(bool added) const {
        CartEvent::RemoveEventParams probe;
        const auto removeName =
            CartEvent::make(CartEvent::RemoveFromCart{probe}, KovaEventInfo::make(std::nullopt))->name();
        std::vector<Json> found;
        for (const auto& [name, parameters] : carts->events) {
            if ((name == removeName) != added) found.push_back(parameters);
        }
        return found;
    }

    /// Lets the suggestion replies the page asked for arrive and reload their sections.
    void awaitSuggestions() {
        EXPECT_GT(orders->asked.load(), 0);  // the page asks for them through this layer
        EXPECT_TRUE(runUntil([&] { return *orders->answered == orders->asked; }, 10));
        settle();
    }

    std::shared_ptr<AlternativesEventManager> hooks;
    std::shared_ptr<AlternativesCartRecorder> carts;
    std::shared_ptr<test::CountingOrdersLayer> orders = std::make_shared<test::CountingOrdersLayer>();

private:
    std::shared_ptr<apitest::TestCustomizationLayer> firstLayer_;
};

TEST_F(CheckoutAlternativesTest, AProductWithAlternativesOpensTheScreenOneWithoutShakesItsRow) {
    stock();
    auto screen = openCheckoutScreen();
    auto alternativesScreen = openAlternatives(*screen, "milk");
    ASSERT_NE(alternativesScreen, nullptr);
    EXPECT_EQ(screen->currentTransitionState, VelmstadPurchaseCardControllerTransitionState::alternativeProducts);
    ASSERT_TRUE(screen->customLayer->selectedProductIndexPath);
    EXPECT_EQ(screen->customLayer->selectedProductIndexPath->section, kAltAvailableSection);
    // The header shows the tapped product at its ordered quantity; the rows its alternatives,
    // ordered by the name they share with it, each at that quantity.
    ASSERT_NE(alternativesScreen->header, nullptr);
    EXPECT_EQ(ui::sharedElementId(*alternativesScreen->header), "header");
    EXPECT_EQ(alternativesScreen->header->productNameLabel->text(), "Oat milk 1L");
    EXPECT_EQ(alternativesScreen->header->productQtyLabelOnImage->text(), "2");
    EXPECT_EQ(alternativesScreen->header->totalPriceLabel->text(), PlatformCurrencySymbol() + "3.00");
    ASSERT_EQ(alternativesScreen->tableView->numberOfRows(0), 2);
    auto* first = alternativeRow(*alternativesScreen, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->productNameLabel->text(), "Oat milk 2L");
    EXPECT_EQ(first->productQtyLabelOnImage->text(), "2");
    EXPECT_EQ(find<ui::Label>("PurchaseAltProductsViewController_fakeNavBarLabel").text(),
              ResourceManager::shared().LocalizedStringBy(PurchaseLocalized::alternativeProducts));
    png("alternatives-opened");

    // Back without changes: the checkout again, untouched and not priced again, with one
    // zoom-out report.
    const auto priced = backend->requests("/api/carts/price").size();
    touch().tap(*alternativesScreen->backBtn);
    settle();
    EXPECT_EQ(backend->requests("/api/carts/price").size(), priced);
    EXPECT_EQ(navigation()->viewControllers().back(), screen);
    EXPECT_EQ(hooks->names(), std::vector<std::string>{"zoomOut"});
    EXPECT_EQ(hooks->hooks[0].data, (Json{{"product_id", "milk"}}));
    EXPECT_EQ(model->getProduct(0)->orderedCount(), 2);

    // Bread has neither alternatives nor a category: its row shakes and nothing opens.
    awaitSuggestions();
    auto* bread = checkoutRow(*screen, "bread");
    ASSERT_NE(bread, nullptr);
    touch().tap(*bread);
    EXPECT_FALSE(bread->layer().animationKeys().empty());
    settle();
    EXPECT_EQ(navigation()->viewControllers().back(), screen);
}

TEST_F(CheckoutAlternativesTest, StepperMovesWithinItsLimitsAndReportsEveryTap) {
    struct Case {
        const char* name;
        std::optional<std::int64_t> maxQty;
        std::string taps;
        std::int64_t quantity;
        std::vector<std::string> hooks;
        bool plusFaded;
    };
    const std::vector<Case> cases{
        {"up to the maximum and past it", 3, "++", 3, {"add", "add"}, true},
        {"no maximum", std::nullopt, "+++", 5, {"add", "add", "add"}, false},
        {"down to one", 5, "-", 1, {"remove"}, false},
        {"up and down", 4, "+-+", 3, {"add", "remove", "add"}, false},
    };
    stock();
    auto screen = openCheckoutScreen();
    const auto plusColour =
        ResourceManager::shared().UIColorBy(PurchaseTheme::AlternativeProducts::plusButtonImageColor);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hooks->hooks.clear();
        carts->events.clear();
        auto alternativesScreen = openAlternatives(*screen, "milk");
        ASSERT_NE(alternativesScreen, nullptr);
        auto& header = *alternativesScreen->header;
        header.productMaxQty = c.maxQty;
        for (const char tap : c.taps) {
            if (tap == '+') tapPlus(*alternativesScreen);
            else tapMinus(*alternativesScreen);
        }
        EXPECT_EQ(header.productQty, c.quantity);
        EXPECT_EQ(alternatives().getMainProductCount(), c.quantity);
        EXPECT_EQ(header.productQtyLabelOnImage->text(), std::to_string(c.quantity));
        // The alternatives follow: a replacement would order the header's quantity.
        EXPECT_EQ(alternativeRow(*alternativesScreen, 0)->productQtyLabelOnImage->text(), std::to_string(c.quantity));
        EXPECT_EQ(hooks->names(), c.hooks);
        EXPECT_EQ(header.plusButtonImageView->tintColor() == plusColour.withAlpha(0.5), c.plusFaded);
        // Each plus is an add at the checkout by a tap on plus, each minus a removal while
        // choosing a replacement.
        std::size_t plusTaps = 0;
        for (const char tap : c.taps) plusTaps += tap == '+';
        const auto adds = cartEvents(true);
        const auto removes = cartEvents(false);
        ASSERT_EQ(adds.size(), plusTaps);
        ASSERT_EQ(removes.size(), c.taps.size() - plusTaps);
        for (const auto& add : adds) {
            EXPECT_EQ(add["product_id"], "milk");
            EXPECT_EQ(add["location"], std::string(toString(CartEvent::Location::checkout)));
            EXPECT_EQ(add["gesture"], std::string(toString(CartEvent::Gesture::tapPlus)));
        }
        for (const auto& remove : removes) {
            EXPECT_EQ(remove["location"], std::string(toString(CartEvent::Location::checkoutReplace)));
            EXPECT_EQ(remove["gesture"], std::string(toString(CartEvent::Gesture::tapMinus)));
            EXPECT_EQ(remove["amount_of_units"], 2);  // the basket's quantity
        }
        // Closing hands the quantity to the checkout half a second later, which prices it.
        const auto priced = backend->requests("/api/carts/price").size();
        alternativesScreen->close();
        settle(0.2);
        EXPECT_EQ(model->getProduct(0)->orderedCount(), 2);
        settle(0.5);
        ASSERT_TRUE(runUntil([&] { return backend->requests("/api/carts/price").size() > priced && !model->isCalculating(); }, 10));
        const auto posted = bodiesOf("/api/carts/price").back();
        ASSERT_FALSE(posted["products"].empty());
        EXPECT_EQ(posted["products"][0]["productId"], "milk");
        EXPECT_EQ(posted["products"][0]["quantity"], std::to_string(c.quantity));
        EXPECT_EQ(hooks->names().size(), c.hooks.size() + 1);  // and one zoom-out
        model->changeProductQty("milk", 2);
        settle();
    }
}

TEST_F(CheckoutAlternativesTest, MinusAtOneOpensTheRowsDeleteActionOnTheCheckout) {
    stock();
    auto screen = openCheckoutScreen();
    model->changeProductQty("milk", 1);
    settle();
    auto alternativesScreen = openAlternatives(*screen, "milk");
    ASSERT_NE(alternativesScreen, nullptr);
    tapMinus(*alternativesScreen);
    EXPECT_EQ(alternativesScreen->header->productQty, 1);
    settle();
    EXPECT_EQ(navigation()->viewControllers().back(), screen);
    EXPECT_TRUE(hooks->hooks.empty());
    EXPECT_TRUE(carts->events.empty());
    ASSERT_TRUE(screen->tableView->swipedRow());
    EXPECT_EQ(model->getProduct(screen->tableView->swipedRow()->row())->productID(), "milk");
    EXPECT_EQ(model->getProduct(0)->orderedCount(), 1);
}

TEST_F(CheckoutAlternativesTest, ChoosingAnAlternativeReplacesTheProductAtTheHeadersQuantity) {
    stock();
    auto screen = openCheckoutScreen();
    auto alternativesScreen = openAlternatives(*screen, "milk");
    ASSERT_NE(alternativesScreen, nullptr);
    tapPlus(*alternativesScreen);
    hooks->hooks.clear();
    carts->events.clear();
    const auto pricesAsked = backend->requests("/api/carts/price").size();

    auto* oat = alternativeRow(*alternativesScreen, 0);
    ASSERT_NE(oat, nullptr);
    touch().tap(*oat);
    settle(0.1);
    // Back on the checkout at once; the replacement follows half a second later.
    EXPECT_EQ(navigation()->topViewController(), screen.get());
    ASSERT_EQ(hooks->names(), std::vector<std::string>{"replace"});
    EXPECT_EQ(hooks->hooks[0].data, (Json{{"focused_product_id", "milk"}, {"new_product_id", "oat2"}}));
    const auto removes = cartEvents(false);
    const auto adds = cartEvents(true);
    ASSERT_EQ(removes.size(), 1u);
    EXPECT_EQ(removes[0]["product_id"], "milk");
    EXPECT_EQ(removes[0]["amount_of_units"], 2);
    EXPECT_EQ(removes[0]["location"], std::string(toString(CartEvent::Location::checkoutReplace)));
    EXPECT_FALSE(removes[0].contains("gesture") && !removes[0]["gesture"].is_null());
    ASSERT_EQ(adds.size(), 1u);
    EXPECT_EQ(adds[0]["product_id"], "oat2");
    EXPECT_EQ(adds[0]["amount_of_units"], 3);
    EXPECT_EQ(adds[0]["location"], std::string(toString(CartEvent::Location::checkoutReplace)));
    EXPECT_EQ(idsOf(*model->allProducts), (std::vector<std::string>{"milk", "bread"}));

    settle(0.5);
    EXPECT_EQ(idsOf(*model->allProducts), (std::vector<std::string>{"oat2", "bread"}));
    EXPECT_EQ(model->getProduct(0)->orderedCount(), 3);
    // The live list prices the replacement: the request asks for the new product at its quantity.
    ASSERT_TRUE(runUntil([&] { return backend->requests("/api/carts/price").size() > pricesAsked && !model->isCalculating(); }, 10));
    const auto posted = bodiesOf("/api/carts/price").back();
    ASSERT_FALSE(posted["products"].empty());
    EXPECT_EQ(posted["products"][0]["productId"], "oat2");
    EXPECT_EQ(posted["products"][0]["quantity"], "3");
    settle();
    auto* row = checkoutRow(*screen, "oat2");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->productNameLabel->text(), "Oat milk 2L");
    EXPECT_EQ(row->productQtyLabelOnImage->text(), "3");
    EXPECT_TRUE(ui::sharedElementId(*row).empty());
    png("alternatives-replaced");
}

TEST_F(CheckoutAlternativesTest, ClosingAppliesAChangedCommentAndSendsOneZoomOut) {
    stock();
    auto screen = openCheckoutScreen();
    auto alternativesScreen = openAlternatives(*screen, "milk");
    ASSERT_NE(alternativesScreen, nullptr);
    auto& field = *alternativesScreen->header->commentTextField;
    touch().tap(field);
    ASSERT_TRUE(keyboard().type("Ripe ones please"));
    ASSERT_TRUE(keyboard().pressReturn());
    EXPECT_TRUE(alternativesScreen->header->commentHasChanged);
    const auto stored = Manager::getUserRelatedInfo("milk");
    ASSERT_TRUE(stored && stored->comment());
    EXPECT_EQ(stored->comment()->text(), "Ripe ones please");

    touch().tap(*alternativesScreen->header->productNameLabel);  // the name closes too
    settle(1);
    EXPECT_EQ(navigation()->topViewController(), screen.get());
    EXPECT_EQ(hooks->names(), std::vector<std::string>{"zoomOut"});
    EXPECT_EQ(model->getProduct(0)->orderedCount(), 2);
    // The row shows the comment it was reloaded with.
    auto* row = checkoutRow(*screen, "milk");
    ASSERT_NE(row, nullptr);
    EXPECT_NE(row->commentLabel->text().find("Ripe ones please"), std::string::npos);

    // Only spaces, on leaving the field, delete the stored comment.
    alternativesScreen = openAlternatives(*screen, "milk");
    ASSERT_NE(alternativesScreen, nullptr);
    auto& again = *alternativesScreen->header->commentTextField;
    EXPECT_EQ(again.text(), "Ripe ones please");
    EXPECT_FALSE(alternativesScreen->header->commentHasChanged);
    touch().tap(again);
    again.setText("   ");
    again.resignFirstResponder();
    EXPECT_TRUE(Manager::getUserRelatedInfo("milk")->comment()->text().empty());

    // The clear button, with the field at rest, deletes the stored comment at once.
    Manager::setComment("Green ones", "milk", false);
    again.setText("Green ones");
    alternativesScreen->header->commentHasChanged = false;
    ASSERT_FALSE(again.isEditing());
    again.clear();
    EXPECT_TRUE(again.text().empty());
    EXPECT_TRUE(Manager::getUserRelatedInfo("milk")->comment()->text().empty());
    EXPECT_TRUE(alternativesScreen->header->commentHasChanged);
}

TEST_F(CheckoutAlternativesTest, AnUnavailableLineOpensItsAlternativesAndItsOwnDeleteAction) {
    moduleSwitch(Platform::Modules::K_UNAVAILABLE_PRODUCTS_IN_PURCHASE, true);
    item("soy", 2.10, {{"productName", "Soy drink"}});
    item("gone", 1.0, {{"productName", "Oat milk 1L"}, {"productAlternatives", Json::array({{{"productId", "soy"}}})}}, false);
    item("bread", 2.40, {{"productName", "Rye bread"}});
    line("gone", 1);
    line("bread", 1);
    auto screen = openCheckoutScreen();
    awaitSuggestions();
    ASSERT_EQ(screen->tableView->numberOfRows(4), 1);
    const auto path = ui::IndexPath::forRow(0, 4);
    screen->tableView->scrollToRow(path, 0, false);
    screen->tableView->layoutIfNeeded();
    auto* row = screen->tableView->cellForRow(path);
    ASSERT_NE(row, nullptr);
    touch().tap(*row);
    settle();
    auto alternativesScreen = std::dynamic_pointer_cast<PurchaseAltProductsViewController>(navigation()->viewControllers().back());
    ASSERT_NE(alternativesScreen, nullptr);
    EXPECT_EQ(alternativesScreen->header->productNameLabel->text(), "Oat milk 1L");
    // Minus at one: the unavailable line's own row opens its delete action, not the row at
    // its place among the available lines.
    tapMinus(*alternativesScreen);
    settle();
    ASSERT_TRUE(screen->tableView->swipedRow());
    EXPECT_EQ(*screen->tableView->swipedRow(), path);
}

TEST_F(CheckoutAlternativesTest, TheLayerSizesItsListByDevice) {
    struct Case {
        ui::DeviceProfile device;
        double row;
        double header;
    };
    for (const auto& [c, language] : {std::pair{Case{ui::DeviceProfile::tall(), 812 / 7.0, 812 / 6.0}, "en"},
                                      std::pair{Case{ui::DeviceProfile::standard(), 667 / 5.5, 667 / 4.5}, "en"},
                                      std::pair{Case{ui::DeviceProfile::standard(), 667 / 5.5, 667 / 4.5}, "he"}}) {
        SCOPED_TRACE(std::to_string(c.device.screenSize.height) + " " + language);
        speak(language);
        useDevice(c.device);
        auto screen = std::make_shared<PurchaseAltProductsViewController>();
        screen->setData({});
        show(screen, Container::navigation);
        EXPECT_NEAR(alternatives().productCellHeight(), c.row, 1e-9);
        EXPECT_NEAR(alternatives().productHeaderHeight(), c.header, 1e-9);
        EXPECT_EQ(screen->tableView->rowHeight(), alternatives().productCellHeight());
        EXPECT_EQ(screen->tableViewToTopConstraint, 48);
        const bool notched = c.device.screenSize.height == 812;
        EXPECT_EQ(screen->fakeNavBar->frame().size.height, notched ? 88 : 64);
        EXPECT_EQ(screen->backBtn->frame().origin.y, notched ? 50 : 25.5);
        // The cross at the bar's far end, 15 points in: the left one in Hebrew.
        const bool rtl = std::string_view(language) == "he";
        EXPECT_EQ(screen->backBtn->frame().origin.x, rtl ? 15 : c.device.screenSize.width - 48);
        // Without alternatives there are no rows, and a row outside the list is an empty product.
        EXPECT_EQ(alternatives().numberOfRows(), 0);
        EXPECT_TRUE(alternatives().getProduct(3).productId().empty());
    }
}

TEST_F(CheckoutAlternativesTest, ScrollingHidesTheReplaceIconPastTenPoints) {
    stock();
    auto screen = openCheckoutScreen();
    auto alternativesScreen = openAlternatives(*screen, "milk");
    ASSERT_NE(alternativesScreen, nullptr);
    auto& header = *alternativesScreen->header;
    ASSERT_NE(header.replaceImageView, nullptr);
    // The icon sits centred on the card's lower edge.
    const auto size = header.bounds().size;
    const auto icon = header.replaceImageView->frame();
    EXPECT_NEAR(icon.size.width, size.height / 3.5, 1e-9);
    EXPECT_NEAR(icon.origin.x + icon.size.width / 2, size.width / 2, 1e-9);
    EXPECT_NEAR(icon.origin.y + icon.size.height / 2, size.height, 1e-9);
    for (const auto& [offset, alpha] : std::vector<std::pair<double, double>>{{10.5, 0}, {10, 1}, {40, 0}, {0, 1}}) {
        SCOPED_TRACE(offset);
        alternatives().scrollDidScroll([&]() -> ui::ScrollView& {
            alternativesScreen->tableView->setContentOffset({0, offset});
            return *alternativesScreen->tableView;
        }());
        settle(0.2);
        EXPECT_EQ(header.replaceImageView->alpha(), alpha);
    }
}

class AlternativesHeaderTest : public CheckoutAlternativesTest {
protected:
    /// Catalogue attributes naming the aliases, as the catalogue stores them.
    Json attributes(const std::vector<std::pair<std::string, std::string>>& values) {
        Json list = Json::array();
        for (const auto& [alias, value] : values) {
            list.push_back({{"productAttributeId", nextAttributeId_++},
                            {"productAttributeValue", value},
                            {"productAttribute",
                             {{"attributeId", "attr-" + alias}, {"attributeAliasName", alias}, {"attributeName", alias}}}});
        }
        return list;
    }
    /// A header over a checkout line of a new catalogue product with `fields`, at `quantity`.
    std::shared_ptr<DefaultPurchaseAltProductsTableViewHeader> headerFor(Json fields, std::int64_t quantity,
                                                                        double unitPrice = 2.0) {
        const auto id = "thing-" + std::to_string(nextProduct_++);
        item(id, unitPrice, std::move(fields));
        DefaultCheckoutProduct shown;
        shown.set("productID", id);
        shown.set("name", "Thing");
        shown.set("unitPrice", unitPrice);
        shown.set("orderedCount", quantity);
        auto header = DefaultPurchaseAltProductsTableViewHeader::initFromNib();
        header->setFrame({0, 0, 375, 148});
        header->setData(shown, std::nullopt, quantity);
        return header;
    }

private:
    int nextAttributeId_ = 1;
    int nextProduct_ = 1;
};

TEST_F(AlternativesHeaderTest, WeighedProductsSaleStepsAndTickets) {
    struct Case {
        const char* name;
        Json fields;
        std::int64_t quantity;
        std::string onImage;
        bool kgMark;
        std::string total;
        bool ticket;
    };
    const std::vector<Case> cases{
        {"kilogram without an average weight", {{"productMeasure", 1}}, 2, "2", true, "4.00", false},
        {"kilogram with an average weight",
         {{"productMeasure", 1}, {"productAttributes", attributes({{"isAverageWeightAvailable", "0.45"}})}}, 2, "2", false,
         "1.80", false},
        {"half steps", {{"productSaleStep", 0.5}}, 3, "1.5", false, "3.00", false},
        {"a digital ticket", {{"productAttributes", attributes({{"ticket", "yes"}})}}, 1, "1", false, "2.00", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto header = headerFor(c.fields, c.quantity);
        EXPECT_EQ(header->productQtyLabelOnImage->text(), c.onImage);
        EXPECT_EQ(!header->productWeightLabelOnImage->isHidden(), c.kgMark);
        EXPECT_EQ(header->totalPriceLabel->text(), PlatformCurrencySymbol() + c.total);
        EXPECT_TRUE(header->productCountLabel->isHidden());
        EXPECT_EQ(header->digitalTicketImageView->alpha(), c.ticket ? 1 : 0);
        EXPECT_EQ(header->containerView->layer().borderWidth(), c.ticket ? 2 : 0);
    }
}

TEST_F(AlternativesHeaderTest, AReusedRowDropsTheTicketLookAndKeepsNinetyPercent) {
    item("ticket", 5.0, {{"productAttributes", attributes({{"ticket", "yes"}})}});
    item("plain", 1.0);
    ui::TableView table({0, 0, 375, 600});
    table.registerClass<AlternativeProductCell>(AlternativeProductCell::reuseIdentifier);
    auto cell = std::dynamic_pointer_cast<AlternativeProductCell>(
        table.dequeueReusableCell(AlternativeProductCell::reuseIdentifier, ui::IndexPath::forRow(0, 0)));
    ASSERT_NE(cell, nullptr);
    cell->setFrame({0, 0, 375, 116});
    cell->setupCell(std::make_shared<BaseProductCellViewModel>("ticket", 1));
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->digitalTicketImageView->alpha(), 1);
    EXPECT_EQ(cell->mainView->layer().borderWidth(), 2);
    EXPECT_DOUBLE_EQ(cell->mainView->frame().origin.x, 18.75);
    EXPECT_DOUBLE_EQ(cell->mainView->frame().size.width, 375 * 0.9);
    cell->prepareForReuse();
    cell->setupCell(std::make_shared<BaseProductCellViewModel>("plain", 1));
    EXPECT_EQ(cell->digitalTicketImageView->alpha(), 0);
    EXPECT_EQ(cell->mainView->layer().borderWidth(), 0);
    EXPECT_EQ(cell->viewModel->productId, "plain");
}

TEST_F(AlternativesHeaderTest, PromotionAmountsCarryTheCurrencyAndTheTotalKeepsThePagesMargin) {
    // The catalogue writes a promotion's amount bare; the header and the list's rows write it as
    // the prices beside it, the symbol first, and a text without an amount stays as it is.
    const std::string symbol = PlatformCurrencySymbol();
    ASSERT_FALSE(symbol.empty());
    struct Case {
        const char* description;
        std::string shown;
    };
    for (const Case& c : {Case{"Buy 2, 3rd at 1.00 off", "Buy 2, 3rd at " + symbol + "1.00 off"},
                          Case{"2 for 3.00", "2 for " + symbol + "3.00"}, Case{"Buy 2 get 1 free", "Buy 2 get 1 free"}}) {
        SCOPED_TRACE(c.description);
        const auto id = std::string("deal-") + std::to_string(std::hash<std::string>{}(c.description) % 100000);
        item(id, 4.0);
        const Json promo = {{"promotionId", "promo-" + id}, {"promotionType", 4}, {"promotionDescription", c.description}};
        create("Product", {{"productId", id},
                           {"productVariants", Json::array({{{"productVariantId", id + "-v1"},
                                                             {"productVariantInventoryPrice", 4.0},
                                                             {"productVariantInventoryAvailable", true},
                                                             {"productVariantInventoryPromotions", {promo}}}})}});
        ui::TableView table({0, 0, 375, 600});
        table.registerClass<AlternativeProductCell>(AlternativeProductCell::reuseIdentifier);
        auto cell = std::dynamic_pointer_cast<AlternativeProductCell>(
            table.dequeueReusableCell(AlternativeProductCell::reuseIdentifier, ui::IndexPath::forRow(0, 0)));
        ASSERT_NE(cell, nullptr);
        cell->setFrame({0, 0, 375, 116});
        cell->setupCell(std::make_shared<BaseProductCellViewModel>(id, 1));
        ASSERT_FALSE(cell->promosLabel->isHidden());
        EXPECT_NE(cell->promosLabel->text().find(c.shown), std::string::npos) << cell->promosLabel->text();

        DefaultCheckoutProduct shown;
        shown.set("productID", id);
        shown.set("name", "Deal");
        shown.set("unitPrice", 4.0);
        shown.set("orderedCount", std::int64_t{1});
        auto header = DefaultPurchaseAltProductsTableViewHeader::initFromNib();
        header->setFrame({0, 0, 375, 148});
        header->setData(shown, std::nullopt, 1);
        header->layoutIfNeeded();
        ASSERT_FALSE(header->promosLabel->isHidden());
        EXPECT_NE(header->promosLabel->text().find(c.shown), std::string::npos) << header->promosLabel->text();
        // The total and the plus keep the page's 16-point margin from the screen's edge.
        EXPECT_LE(header->totalPriceLabel->frame().maxX(), 375 - 16);
        EXPECT_LE(header->containerPlusButton->frame().maxX(), 375 - 16);
    }
}

TEST_F(CheckoutAlternativesTest, AnAddForAProductTheCatalogueLacksIsNotSent) {
    stock();
    auto screen = openCheckoutScreen();
    auto alternativesScreen = openAlternatives(*screen, "milk");
    ASSERT_NE(alternativesScreen, nullptr);
    carts->events.clear();
    alternativesScreen->reportAddFromCartEvent("no-such-product", CartEvent::Location::checkoutReplace, std::nullopt);
    // A removal needs no catalogue product: it goes out at what the basket holds, here none.
    alternativesScreen->reportRemoveFromCartEvent("no-such-product", CartEvent::Location::checkoutReplace, std::nullopt);
    EXPECT_TRUE(cartEvents(true).empty());
    ASSERT_EQ(cartEvents(false).size(), 1u);
    EXPECT_EQ(cartEvents(false)[0]["amount_of_units"], 0);
}

}  // namespace
}  // namespace kartova
