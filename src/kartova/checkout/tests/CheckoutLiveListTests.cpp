// The checkout's live product list against the demo backend on loopback: changes of the
// checkout store become row updates of the page, the rows' edits (quantity, removal, replacement
// undo, suggestions) reach the store, prices are asked again and never undo an edit, and the
// two card-entry rows open one at a time.
#include "CheckoutTest.hpp"

#include "kartova/checkout/DefaultCheckoutViewCustomLayer.hpp"
#include "kartova/checkout/popups/DeliveryMethodsView.hpp"
#include "kartova/carts/ActivationUtility.hpp"
#include "kartova/user/UserCreditCard.hpp"
#include "kartova/checkout/views/CheckoutProductCell.hpp"
#include "kartova/checkout/views/PurchaseCheckoutViewController.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/keys/TextKeysCheckout.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "foundation/Log.hpp"
#include "kartova/util/Utilities.hpp"
#include "support/LoopbackServer.hpp"
#include "support/SourceDir.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/views/CollectionView.hpp"
#include "ui/views/FlowLayout.hpp"
#include "ui/app/Window.hpp"

#include <fstream>
#include <iterator>
#include "ui/controllers/NavigationController.hpp"

namespace kartova {
namespace {

using ui::IndexPath;
using Layer = DefaultCheckoutViewCustomLayer;
constexpr long kAvailable = Layer::productsSection;
constexpr long kUnavailable = Layer::unavailableSection;

class CheckoutLiveListTest : public test::CheckoutTest {
protected:
    std::shared_ptr<DefaultPurchaseCustomizationLayer> purchaseLayer() {
        return std::dynamic_pointer_cast<DefaultPurchaseCustomizationLayer>(layer->purchaseCustomizationLayer());
    }

    /// The checkout page pushed as the buy button opens it, its first prices answered.
    std::shared_ptr<PurchaseCheckoutViewController> openScreen() {
        auto screen = pushCheckoutPage();
        settle();
        waitForPrices();
        return screen;
    }

    void waitForPrices() {
        EXPECT_TRUE(runUntil([&] { return !model->isCalculating(); }, 10));
        settle();
    }

    std::shared_ptr<Layer> checkoutLayer() { return purchaseLayer()->checkoutLayer; }

    std::size_t priceCalls() { return backend->requests("/api/carts/price").size(); }

    CheckoutProductCell* row(PurchaseCheckoutViewController& screen, long section, long index = 0) {
        const auto at = IndexPath::forRow(index, section);
        screen.tableView->scrollToRow(at, 0, false);
        screen.tableView->layoutIfNeeded();
        return dynamic_cast<CheckoutProductCell*>(screen.tableView->cellForRow(at));
    }

    std::optional<DefaultCheckoutProduct> stored(const std::string& id) {
        return model->getCheckoutRealm()->objects<DefaultCheckoutProduct>().filter("productID == %@", id).first();
    }
};

// --- Row mapping --------------------------------------------------------------------------------

TEST_F(CheckoutLiveListTest, ProductIndexesMapToTheRowsOfBothProductSections) {
    moduleSwitch(Platform::Modules::K_UNAVAILABLE_PRODUCTS_IN_PURCHASE, true);
    for (const char* id : {"a", "b", "c"}) item(id, 2.0);
    for (const char* id : {"x", "y"}) item(id, 2.0, Json::object(), false);
    for (const char* id : {"a", "x", "b", "y", "c"}) line(id, 1);
    auto screen = openScreen();
    auto& table = *screen->tableView;
    auto layer = checkoutLayer();
    ASSERT_EQ(table.numberOfRows(kAvailable), 3);
    ASSERT_EQ(table.numberOfRows(kUnavailable), 2);

    struct Case {
        std::size_t index;
        IndexPath newRow;
        IndexPath oldRow;
    };
    const Case cases[] = {
        {0, IndexPath::forRow(0, kAvailable), IndexPath::forRow(0, kAvailable)},
        {2, IndexPath::forRow(2, kAvailable), IndexPath::forRow(2, kAvailable)},
        {3, IndexPath::forRow(0, kUnavailable), IndexPath::forRow(0, kUnavailable)},
        {4, IndexPath::forRow(1, kUnavailable), IndexPath::forRow(1, kUnavailable)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(layer->checkInsertions({c.index}, table), std::vector<IndexPath>{c.newRow}) << c.index;
        EXPECT_EQ(layer->checkDeletions({c.index}, table), std::vector<IndexPath>{c.oldRow}) << c.index;
    }
    // Nothing moved between the sections: no delete-and-insert pair.
    EXPECT_FALSE(layer->checkModification({0, 3}, table).has_value());
    EXPECT_FALSE(layer->checkModification({}, table).has_value());
}

TEST_F(CheckoutLiveListTest, WithoutUnavailableProductsEveryIndexIsABasketRow) {
    for (const char* id : {"a", "b"}) {
        item(id, 2.0);
        line(id, 1);
    }
    auto screen = openScreen();
    EXPECT_EQ(checkoutLayer()->checkInsertions({0, 1, 5}, *screen->tableView),
              (std::vector<IndexPath>{IndexPath::forRow(0, kAvailable), IndexPath::forRow(1, kAvailable),
                                      IndexPath::forRow(5, kAvailable)}));
}

TEST_F(CheckoutLiveListTest, AProductThatBecomesUnavailableMovesSectionsAndThePricesFollow) {
    moduleSwitch(Platform::Modules::K_UNAVAILABLE_PRODUCTS_IN_PURCHASE, true);
    for (const char* id : {"a", "b", "c"}) {
        item(id, 2.0);
        line(id, 1);
    }
    auto screen = openScreen();
    auto& table = *screen->tableView;
    ASSERT_EQ(table.numberOfRows(kAvailable), 3);
    // The last product stays last in the list but now belongs to the unavailable section.
    item("c", 2.0, Json::object(), false);
    auto last = *stored("c");
    model->getCheckoutRealm()->write([&] {
        last.set("isProblematic", true);
        last.set("isAvailable", false);
    });
    const auto moved = checkoutLayer()->checkModification({2}, table);
    ASSERT_TRUE(moved.has_value());
    EXPECT_EQ(moved->at("delete"), std::vector<IndexPath>{IndexPath::forRow(2, kAvailable)});
    EXPECT_EQ(moved->at("insert"), std::vector<IndexPath>{IndexPath::forRow(0, kUnavailable)});

    const auto before = priceCalls();
    std::vector<std::string> warnings;
    const auto previous = foundation::setLogSink([&](foundation::LogLevel level, std::string_view message) {
        if (level == foundation::LogLevel::warning) warnings.emplace_back(message);
    });
    settle();
    foundation::setLogSink(previous);
    for (const auto& warning : warnings) EXPECT_EQ(warning.find("Invalid batch update"), std::string::npos) << warning;
    EXPECT_EQ(table.numberOfRows(kAvailable), 2);
    EXPECT_EQ(table.numberOfRows(kUnavailable), 1);
    EXPECT_NE(table.headerView(kUnavailable), nullptr) << "the unavailable section shows with its title";
    EXPECT_TRUE(runUntil([&] { return priceCalls() > before; }, 10)) << "a row left the bought products";
    waitForPrices();
    ASSERT_NE(row(*screen, kUnavailable), nullptr);
    EXPECT_EQ(row(*screen, kUnavailable)->viewModel->productId, "c");
}

TEST_F(CheckoutLiveListTest, RemovingAnUnavailableRowAsksNoPricesAndAnAvailableOneDoes) {
    moduleSwitch(Platform::Modules::K_UNAVAILABLE_PRODUCTS_IN_PURCHASE, true);
    item("a", 2.0);
    item("b", 2.0);
    item("gone", 2.0, Json::object(), false);
    for (const char* id : {"a", "b", "gone"}) line(id, 1);
    auto screen = openScreen();
    auto layer = checkoutLayer();
    ASSERT_NE(row(*screen, kUnavailable), nullptr);
    const auto before = priceCalls();
    layer->removeCell(IndexPath::forRow(0, kUnavailable));
    settle();
    EXPECT_EQ(screen->tableView->numberOfRows(kUnavailable), 0);
    EXPECT_FALSE(model->isCalculating());
    EXPECT_EQ(priceCalls(), before);

    ASSERT_NE(row(*screen, kAvailable, 1), nullptr);
    // The rows are deleted in a batch the table accepts, not by reloading it all.
    std::vector<std::string> warnings;
    const auto previous = foundation::setLogSink([&](foundation::LogLevel level, std::string_view message) {
        if (level == foundation::LogLevel::warning) warnings.emplace_back(message);
    });
    layer->removeCell(IndexPath::forRow(1, kAvailable));
    EXPECT_EQ(layer->animationState, Utilities::isRTL() ? ui::RowAnimation::right : ui::RowAnimation::left);
    settle();
    foundation::setLogSink(previous);
    EXPECT_EQ(screen->tableView->numberOfRows(kAvailable), 1);
    for (const auto& warning : warnings) EXPECT_EQ(warning.find("Invalid batch update"), std::string::npos) << warning;
    EXPECT_TRUE(runUntil([&] { return priceCalls() > before; }, 10));
    waitForPrices();
    EXPECT_EQ(idsOf(*model->allProducts), std::vector<std::string>{"a"});
}

// --- Edits and the price replies ------------------------------------------------------------------

TEST_F(CheckoutLiveListTest, AQuantityChangeAppliesHalfASecondLaterAndThePriceReplyKeepsIt) {
    item("a", 2.5);
    item("b", 1.0);
    line("a", 2);
    line("b", 1);
    auto screen = openScreen();
    auto layer = checkoutLayer();
    const auto before = priceCalls();
    layer->changeQuantityOfProduct("a", 5);
    layer->changeQuantityOfProduct("b", 3);  // within the half second: both apply
    advance(0.4);
    EXPECT_EQ(stored("a")->orderedCount(), 2);
    advance(0.2);
    EXPECT_EQ(stored("a")->orderedCount(), 5);
    EXPECT_EQ(stored("b")->orderedCount(), 3);
    ASSERT_TRUE(runUntil([&] { return priceCalls() >= before + 1; }, 10));
    waitForPrices();
    // The reply refreshes the lines from the basket and the catalogue, not their quantities.
    EXPECT_EQ(stored("a")->orderedCount(), 5);
    EXPECT_DOUBLE_EQ(stored("a")->totalPrice(), 12.5);
    EXPECT_EQ(stored("b")->orderedCount(), 3);
    const auto posted = bodiesOf("/api/carts/price").back();
    ASSERT_EQ(posted["products"].size(), 2u);
    EXPECT_EQ(posted["products"][0]["quantity"], "5");
    EXPECT_EQ(basket->products()[0].quantity(), 2) << "the basket changes only when the shopper keeps the changes";
}

TEST_F(CheckoutLiveListTest, ARefreshFromTheBasketNeverUndoesTheShoppersQuantity) {
    item("a", 2.0);
    line("a", 2);
    openCheckout();
    model->changeProductQty("a", 4);
    model->updateProducts();
    EXPECT_EQ(model->getProduct(0)->orderedCount(), 4);
    EXPECT_DOUBLE_EQ(model->getProduct(0)->totalPrice(), 8.0);
}

TEST_F(CheckoutLiveListTest, ASecondPriceReloadGivesUpTheFirst) {
    item("a", 2.0);
    line("a", 1);
    auto screen = openScreen();
    auto layer = checkoutLayer();
    layer->reloadPriceData();
    const auto first = layer->priceCalculationDisposable;
    ASSERT_NE(first, nullptr);
    layer->reloadPriceData();
    EXPECT_TRUE(first->isDisposed());
    EXPECT_FALSE(layer->priceCalculationDisposable->isDisposed());
    waitForPrices();
    EXPECT_EQ(layer->animationState, ui::RowAnimation::automatic);
}

TEST_F(CheckoutLiveListTest, UndoingAReplacementBringsTheReplacedProductBack) {
    item("a", 2.0);
    const auto alternative = item("alt", 3.0);
    const auto suggested = item("sug", 4.0);
    line("a", 2);
    auto screen = openScreen();
    auto layer = checkoutLayer();

    // A plain replacement: its record goes with the undo.
    layer->changeProduct(alternative, *stored("a"), 1);
    advance(0.6);
    settle();
    ASSERT_EQ(idsOf(*model->allProducts), std::vector<std::string>{"alt"});
    ASSERT_NE(row(*screen, kAvailable), nullptr);
    const auto leading = Utilities::isRTL() ? Layer::SwipeSide::right : Layer::SwipeSide::left;
    EXPECT_EQ(layer->editActionsForRowAt(*screen->tableView, IndexPath::forRow(0, kAvailable), leading), nullptr);
    // The replaced row slides back in from the side it left by.
    EXPECT_EQ(layer->animationState, Utilities::isRTL() ? ui::RowAnimation::left : ui::RowAnimation::right);
    settle();
    EXPECT_EQ(idsOf(*model->allProducts), std::vector<std::string>{"a"});
    EXPECT_FALSE(stored("alt").has_value());
    waitForPrices();

    // A suggestion that replaced it goes back to the suggestions and keeps its record.
    auto store = model->getCheckoutRealm();
    std::optional<DefaultCheckoutProduct> suggestion;
    store->write([&] {
        suggestion = DefaultCheckoutDataModel::createCheckoutProduct(suggested, *store);
        store->add(*suggestion);
    });
    auto replaced = *stored("a");
    store->write([&] {
        suggestion->sliderObject()->moveToOrder();
        suggestion->setLink("prevProduct", replaced);
        suggestion->set("order", replaced.order());
        replaced.addNextProduct(*suggestion);
    });
    settle();
    ASSERT_EQ(idsOf(*model->allProducts), std::vector<std::string>{"sug"});
    auto* shown = row(*screen, kAvailable);
    ASSERT_NE(shown, nullptr);
    layer->swipeHandler(*shown);
    // (Checked before the suggestions' refresh, which keeps only what the server suggests.)
    EXPECT_EQ(idsOf(*model->allProducts), std::vector<std::string>{"a"});
    ASSERT_TRUE(stored("sug").has_value());
    EXPECT_EQ(stored("sug")->sliderObject()->stateRaw(), 0);
    EXPECT_EQ(idsOf(*model->sliderProducts), std::vector<std::string>{"sug"});
    settle();
    waitForPrices();
    EXPECT_EQ(screen->tableView->numberOfRows(kAvailable), 1);
}

TEST_F(CheckoutLiveListTest, TheTrailingSideDeletesAndASuggestionJoinsAtTheHead) {
    item("a", 2.0);
    item("b", 2.0);
    const auto suggested = item("sug", 4.0);
    line("a", 1);
    line("b", 1);
    auto screen = openScreen();
    auto layer = checkoutLayer();
    const auto trailing = Utilities::isRTL() ? Layer::SwipeSide::left : Layer::SwipeSide::right;
    ASSERT_NE(row(*screen, kAvailable), nullptr);
    const auto actions = layer->editActionsForRowAt(*screen->tableView, IndexPath::forRow(0, kAvailable), trailing);
    ASSERT_NE(actions, nullptr);
    ASSERT_EQ(actions->actions.size(), 1u);
    EXPECT_EQ(actions->actions[0]->style, ui::ContextualAction::Style::destructive);

    auto store = model->getCheckoutRealm();
    std::optional<DefaultCheckoutProduct> suggestion;
    store->write([&] {
        suggestion = DefaultCheckoutDataModel::createCheckoutProduct(suggested, *store);
        store->add(*suggestion);
    });
    const auto lowest = store->objects<DefaultCheckoutProduct>().min("order")->asInt().value_or(0);
    layer->add(*suggestion);
    EXPECT_EQ(suggestion->order(), lowest - 1);
    EXPECT_EQ(suggestion->sliderObject()->stateRaw(), 1);
    settle();
    EXPECT_EQ(idsOf(*model->allProducts), (std::vector<std::string>{"sug", "a", "b"}));
    EXPECT_EQ(screen->tableView->numberOfRows(kAvailable), 3);
    EXPECT_EQ(layer->quantityOfProduct("sug"), 1);
    EXPECT_EQ(layer->quantityOfProduct("none"), 0);
    waitForPrices();
}

TEST_F(CheckoutLiveListTest, AQuantityIsAnsweredOnlyForAUniqueProduct) {
    item("a", 2.0);
    line("a", 3);
    openCheckout();
    Layer layer;
    layer.currentPurchase = model;
    EXPECT_EQ(layer.quantityOfProduct("a"), 3);
    auto store = model->getCheckoutRealm();
    auto twin = stored("a")->createProblematicProduct();
    store->write([&] { store->add(twin); });
    EXPECT_EQ(layer.quantityOfProduct("a"), 0);
}

TEST_F(CheckoutLiveListTest, SectionTitlesComeFromTheLanguageFile) {
    const std::pair<long, const char*> cases[] = {
        {0, PurchaseLocalized::addGiftCardHeader},     {1, PurchaseLocalized::attachMembershipHeader},
        {2, PurchaseLocalized::SliderCell::sliderSectionHeader}, {3, PurchaseLocalized::shippingDetailsHeader},
        {4, PurchaseLocalized::unavailableHeader},     {5, PurchaseLocalized::itemsInCartHeader},
    };
    for (const auto& [section, key] : cases) {
        EXPECT_EQ(Layer::setHeaderName(section), ResourceManager::shared().LocalizedStringBy(key)) << section;
    }
    EXPECT_EQ(Layer::setHeaderName(6), "");
    EXPECT_EQ(Layer::setHeaderName(-1), "");
}

TEST_F(CheckoutLiveListTest, TheShopperSwipesARowAwayAndSwipesAReplacementBack) {
    item("a", 2.0);
    item("b", 3.0);
    const auto alternative = item("alt", 4.0);
    line("a", 1);
    line("b", 2);
    auto screen = openScreen();
    auto& table = *screen->tableView;
    const auto middleOf = [&](long index) {
        auto* shown = row(*screen, kAvailable, index);
        EXPECT_NE(shown, nullptr);
        const auto bounds = shown->bounds();
        return shown->convertPointTo({bounds.size.width / 2, bounds.size.height / 2}, nullptr);
    };
    // Towards the trailing side: the delete button opens beside the row.
    const auto start = middleOf(1);
    touch().pan(start, {start.x - 160, start.y}, 0.3);
    settle();
    ASSERT_EQ(table.swipeActionButtons().size(), 1u);
    const auto before = priceCalls();
    touch().tap(*table.swipeActionButtons().front());
    settle();
    EXPECT_EQ(idsOf(*model->allProducts), std::vector<std::string>{"a"});
    EXPECT_EQ(table.numberOfRows(kAvailable), 1);
    ASSERT_TRUE(runUntil([&] { return priceCalls() > before; }, 10));
    waitForPrices();

    // A replaced product swiped the other way comes back.
    checkoutLayer()->changeProduct(alternative, *stored("a"), 1);
    advance(0.6);
    settle();
    ASSERT_EQ(idsOf(*model->allProducts), std::vector<std::string>{"alt"});
    const auto replaced = middleOf(0);
    touch().pan(replaced, {replaced.x + 160, replaced.y}, 0.3);
    settle();
    EXPECT_TRUE(table.swipeActionButtons().empty());
    EXPECT_EQ(idsOf(*model->allProducts), std::vector<std::string>{"a"});
    waitForPrices();
}

// --- Pictures ------------------------------------------------------------------------------------

TEST_F(CheckoutLiveListTest, RowPicturesComeFromTheImageBaseAsOnTheShelf) {
    test::LoopbackServer images;
    Manager::defaultsSave(Json(images.url("/img")), Platform::Images::K_Base_Url, DataStorageIdentificators::platform);
    std::ifstream file(test::sourceDir() / "tools/demo-backend/fixtures/files/Images/cart.png", std::ios::binary);
    const std::string picture{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const auto pictured = item("a", 2.0);
    create("ProductVariant", {{"productVariantId", "a-v1"}, {"productVariantHasImage", true},
                              {"productVariantImages", "[\"1700000000\"]"}});
    item("plain", 1.0);
    // The basket keeps the relative address it was given.
    line("a", 1, {{"imageURL", "/medium/1700000000.png"}});
    line("plain", 1);
    const auto urls = pictured.imageURL(1);
    ASSERT_TRUE(urls && urls->imageURL);
    ASSERT_EQ(urls->imageURL->rfind(images.url("/img"), 0), 0u);
    const std::string path = urls->imageURL->substr(images.url("").size());
    images.on("GET", path.substr(0, path.find('?')), test::Reply{200, picture, "image/png"});

    auto screen = openScreen();
    EXPECT_EQ(stored("a")->imageURL(), *urls->imageURL) << "the record keeps the full address too";
    EXPECT_EQ(stored("plain")->imageURL(), "");
    auto* shown = row(*screen, kAvailable, 0);
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->viewModel->productId, "a");
    ASSERT_TRUE(runUntil([&] {
        const auto image = shown->productImageView->image();
        return image && image->size().width == 24;
    }, 10));
    EXPECT_EQ(images.count("/medium/1700000000.png"), 0u);
    // A product without a picture asks for none.
    auto* plain = row(*screen, kAvailable, 1);
    ASSERT_NE(plain, nullptr);
    settle();
    for (const auto& request : images.requests()) EXPECT_EQ(request.path, path.substr(0, path.find('?')));
    waitForPrices();
}

// --- Card rows, reset -----------------------------------------------------------------------------

TEST_F(CheckoutLiveListTest, OneCardRowOpensAtATime) {
    item("a", 2.0);
    line("a", 1);
    auto screen = openScreen();
    auto layer = checkoutLayer();
    int calls = 0;
    // Closed and forced shut: nothing changes and the completion never runs.
    layer->showHideGiftCardView(true, [&] { ++calls; });
    settle();
    EXPECT_FALSE(layer->isGiftCardSectionShowed);
    EXPECT_EQ(calls, 0);

    layer->showHideGiftCardView(false, [&] { ++calls; });
    EXPECT_TRUE(layer->isGiftCardSectionShowed);
    settle();
    EXPECT_EQ(calls, 1);
    // Opening the membership row closes the gift-card row first.
    layer->showHideLoyaltyCardView(false, [&] { ++calls; });
    EXPECT_FALSE(layer->isGiftCardSectionShowed);
    EXPECT_TRUE(layer->isLoyaltyCardSectionShowed) << "the flag turns at the start of the chain";
    advance(0.2);
    EXPECT_EQ(calls, 1) << "the membership row reloads only a quarter second after the other closed";
    settle();
    EXPECT_EQ(calls, 2);
    // Forced shut while open: closes and completes a quarter second after the reload.
    layer->showHideLoyaltyCardView(true, [&] { ++calls; });
    EXPECT_FALSE(layer->isLoyaltyCardSectionShowed);
    settle();
    EXPECT_EQ(calls, 3);

    layer->showHideLoyaltyCardView(false, nullptr);
    settle();
    layer->setMembershipCard("4006381333931");
    EXPECT_FALSE(layer->isLoyaltyCardSectionShowed);
    EXPECT_EQ(model->membershipCard, std::optional<std::string>("4006381333931"));
    layer->setGiftCard("GC-1");
    layer->setGiftCard("GC-1");
    EXPECT_EQ(model->giftCardsNumbers, std::vector<std::string>{"GC-1"});
}

TEST_F(CheckoutLiveListTest, AfterAResetTheOldCheckoutReachesNoTable) {
    item("a", 2.0);
    line("a", 1);
    auto screen = openScreen();
    auto layer = checkoutLayer();
    layer->isGiftCardSectionShowed = true;
    const auto kept = model;
    layer->reset();
    EXPECT_FALSE(layer->isGiftCardSectionShowed);
    EXPECT_FALSE(layer->notificationProdToken.isValid());
    EXPECT_FALSE(layer->currentPurchase.lock());
    EXPECT_TRUE(DefaultCheckoutManager::manager().purchaseArray.empty());
    EXPECT_TRUE(kept->allProducts->isEmpty());
    EXPECT_TRUE(kept->getCheckoutRealm()->objects<DefaultCheckoutProduct>().isEmpty());
}

TEST(CheckoutSliderUpdate, AppliesOnlyWhenTheCountsAddUp) {
    struct Case {
        long shown;
        std::size_t deletions, insertions, now;
        bool applies;
    };
    const Case cases[] = {
        {3, 1, 0, 2, true}, {3, 0, 2, 5, true}, {3, 1, 1, 3, true},
        {3, 1, 0, 3, false},  // the slider already moved on
        {3, 0, 0, 3, false},  // only modifications
        {0, 0, 1, 2, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Layer::sliderUpdateApplies(c.shown, c.deletions, c.insertions, c.now), c.applies)
            << c.shown << " -" << c.deletions << " +" << c.insertions << " = " << c.now;
    }
}

}  // namespace
}  // namespace kartova

namespace kartova {
namespace {

/// The slider row's collection, standing in for the suggestions slider: one cell per suggested
/// product of the checkout.
class SliderStandIn final : public ui::CollectionViewDataSource {
public:
    explicit SliderStandIn(std::shared_ptr<DefaultCheckoutDataModel> checkout) : checkout_(std::move(checkout)) {}
    long numberOfItemsInSection(ui::CollectionView&, long) override {
        return checkout_->sliderProducts ? static_cast<long>(checkout_->sliderProducts->count()) : 0;
    }
    std::shared_ptr<ui::CollectionViewCell> cellForItemAt(ui::CollectionView& view, const IndexPath& indexPath) override {
        return view.dequeueReusableCell("suggestion", indexPath);
    }

private:
    std::shared_ptr<DefaultCheckoutDataModel> checkout_;
};

class LayerWithSlider final : public DefaultCheckoutViewCustomLayer {
public:
    std::shared_ptr<ui::CollectionView> slider;

protected:
    ui::CollectionView* sliderCollectionView() const override { return slider.get(); }
};

TEST_F(CheckoutLiveListTest, SuggestionsReachTheSliderOneTurnLaterInOneBatch) {
    item("a", 2.0);
    const auto suggested = item("sug", 4.0);
    line("a", 1);
    openCheckout();
    auto layer = std::make_shared<LayerWithSlider>();
    layer->currentPurchase = model;
    auto flow = std::make_shared<ui::CollectionViewFlowLayout>();
    layer->slider = ui::View::make<ui::CollectionView>(ui::Rect{0, 100, 320, 120}, flow);
    SliderStandIn source(model);
    layer->slider->registerClass<ui::CollectionViewCell>("suggestion");
    layer->slider->setDataSource(&source);
    window().addSubview(layer->slider);
    layer->observeSliderProducts();
    drain();
    layer->slider->layoutIfNeeded();
    ASSERT_EQ(layer->slider->numberOfItems(0), 0);

    std::vector<std::string> warnings;
    const auto previous = foundation::setLogSink([&](foundation::LogLevel level, std::string_view message) {
        if (level == foundation::LogLevel::warning) warnings.emplace_back(message);
    });
    auto store = model->getCheckoutRealm();
    store->write([&] {
        auto suggestion = DefaultCheckoutDataModel::createCheckoutProduct(suggested, *store);
        store->add(*suggestion);
    });
    drain();
    settle();
    EXPECT_EQ(layer->slider->numberOfItems(0), 1);
    // Gone from the suggestions (added to the order): the slider empties in a batch too.
    store->write([&] { stored("sug")->sliderObject()->moveToOrder(); });
    drain();
    settle();
    foundation::setLogSink(previous);
    EXPECT_EQ(layer->slider->numberOfItems(0), 0);
    for (const auto& warning : warnings) EXPECT_EQ(warning.find("Invalid batch update"), std::string::npos) << warning;
    layer->slider->setDataSource(nullptr);
}

}  // namespace
}  // namespace kartova

namespace kartova {
namespace {

TEST_F(CheckoutLiveListTest, TheActiveCardIsCheckedOnlyWhenItIsTheChosenOne) {
    item("a", 2.0);
    line("a", 1);
    openCheckout();
    Layer layer;
    layer.currentPurchase = model;
    auto user = *Manager::DBGetCurrentUser(false);
    std::optional<UserCreditCard> stored7, stored8;
    localRealmWriterWithRealm([&](db::Database& database) {
        stored7 = UserCreditCard(database.create("UserCreditCard", Json{{"id", 7}}, db::UpdatePolicy::all));
        stored8 = UserCreditCard(database.create("UserCreditCard", Json{{"id", 8}}, db::UpdatePolicy::all));
        user.creditCards().append(*stored7);
        user.creditCards().append(*stored8);
    });
    struct Case {
        const char* name;
        bool active;
        std::optional<std::int64_t> chosen;
        bool checked;
    };
    const Case cases[] = {
        {"neither", false, std::nullopt, true},
        {"only a chosen card", false, 7, false},
        {"only an active card", true, std::nullopt, false},
        {"the same card", true, 8, true},
        {"another card", true, 7, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        localRealmWriterWithRealm([&](db::Database& database) {
            auto section = user.active();
            if (!section) {
                section = ActiveUserSection(database.create("ActiveUserSection", Json::object(), db::UpdatePolicy::all));
                user.setLink("active", *section);
            }
            section->set("creditCard", c.active ? db::Value(std::int64_t{8}) : db::Value());
        });
        ASSERT_EQ(ActivationUtility::findActive<UserCreditCard>().has_value(), c.active);
        model->creditCard = !c.chosen ? std::nullopt : std::optional(*c.chosen == 7 ? *stored7 : *stored8);
        EXPECT_EQ(layer.shouldShowCheckMarkForActiveCreditCard(), c.checked);
    }
}

TEST_F(CheckoutLiveListTest, OnlyHomeDeliveryIsOfferedAndMarked) {
    item("a", 2.0);
    line("a", 1);
    openCheckout();
    Layer layer;
    layer.currentPurchase = model;
    ASSERT_EQ(layer.numberOfDeliveryMethods(), 1);
    EXPECT_EQ(layer.deliveryMethod(0).method, DeliveryMethods::homeDelivery);
    const auto core = layer.coreMethods();
    ASSERT_EQ(core.size(), 3u);
    EXPECT_EQ(core[1].method, DeliveryMethods::pickUpInStore);
    EXPECT_EQ(core[2].method, DeliveryMethods::checkOutInStore);
    for (const auto& method : core) {
        EXPECT_EQ(method.deliveryDetails, "");
        EXPECT_FALSE(method.appearance.core.deliveryDetailsFont.has_value());
    }
    EXPECT_EQ(layer.selectedDeliveryMethodIndex(), std::optional<long>(0));
    model->shippingDetails->deliveryMethod = DeliveryMethods::pickUpInStore;
    EXPECT_EQ(layer.selectedDeliveryMethodIndex(), std::nullopt);
}

TEST_F(CheckoutLiveListTest, DeleteModeOpensTheRowsDeleteButtonAndACommentRefreshesTheOpenedRow) {
    item("a", 2.0);
    item("b", 2.0);
    line("a", 1);
    line("b", 1);
    auto screen = openScreen();
    auto layer = checkoutLayer();
    ASSERT_NE(row(*screen, kAvailable, 1), nullptr);
    layer->enterDeleteMode("b");
    settle();
    EXPECT_EQ(screen->tableView->swipedRow(), std::optional(IndexPath::forRow(1, kAvailable)));
    ASSERT_EQ(screen->tableView->swipeActionButtons().size(), 1u);
    screen->tableView->hideSwipeActions(false);
    layer->enterDeleteMode("missing");
    settle();
    EXPECT_FALSE(screen->tableView->swipedRow().has_value());

    // No row opened: nothing to refresh.
    auto* before = row(*screen, kAvailable, 0);
    layer->changeComment();
    settle();
    EXPECT_EQ(row(*screen, kAvailable, 0), before);
    layer->selectedProductIndexPath = IndexPath::forRow(0, kAvailable);
    layer->changeComment();
    advance(0.4);
    EXPECT_EQ(screen->tableView->cellForRow(IndexPath::forRow(0, kAvailable)), before);
    settle();
    EXPECT_NE(screen->tableView->cellForRow(IndexPath::forRow(0, kAvailable)), nullptr);
    EXPECT_EQ(row(*screen, kAvailable, 0)->viewModel->productId, "a");
    waitForPrices();
}

TEST_F(CheckoutLiveListTest, ARemovedGiftCardLeavesTheOthers) {
    item("a", 2.0);
    line("a", 1);
    openCheckout();
    Layer layer;
    layer.currentPurchase = model;
    for (const char* number : {"G1", "G2", "G3"}) {
        DefaultCheckoutGiftCard card;
        card.cardNumber = number;
        model->giftCards.push_back(card);
    }
    layer.removeGiftCard(1);
    ASSERT_EQ(model->giftCards.size(), 2u);
    EXPECT_EQ(model->giftCards[0].cardNumber, "G1");
    EXPECT_EQ(model->giftCards[1].cardNumber, "G3");
    layer.removeGiftCard(5);  // no such card: nothing changes
    EXPECT_EQ(model->giftCards.size(), 2u);
}

}  // namespace
}  // namespace kartova
