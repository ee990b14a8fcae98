#pragma once

#include "CatalogGenerator.hpp"
#include "demobackend/PriceService.hpp"
#include "kartova/api/tests/ApiTestSupport.hpp"
#include "kartova/basket/BasketCartCell.hpp"
#include "kartova/basket/BuyButtonStateViews.hpp"
#include "kartova/basket/BasketEngineView.hpp"
#include "kartova/basket/BasketView.hpp"
#include "kartova/basket/BasketViewDelegate.hpp"
#include "kartova/carts/tests/StoredBasket.hpp"
#include "kartova/carts/ActivationServiceProtocol.hpp"
#include "kartova/carts/CartsManagerProtocol.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/pricing/BasicCartCalculatorEngine.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "objectdb/Database.hpp"
#include "dispatch/DispatchQueue.hpp"
#include "support/LoopbackServer.hpp"
#include "support/SharedCatalogue.hpp"
#include "ui/text/Label.hpp"
#include "ui/controllers/ViewController.hpp"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova::test {

/// What the panel sent to the shelf screen.
class RecordingBasketDelegate : public BasketViewDelegate {
public:
    bool basketIsScrollEnabled() override { return false; }
    void basketDidSelectProduct(const std::string& id) override { selected.push_back(id); }
    void basketDidRemoveProduct(const std::string& id) override { removed.push_back(id); }
    void basketNeedUpdateShelf() override { ++shelfUpdates; }
    void basketNeedHidePicker() override { ++hidePicker; }
    void reportRemoveFromCartEvent(const std::string&, CartEvent::Location, CartEvent::Gesture) override {}
    void didEndChangingCartName() override {}
    void basketDidClosePickerBasket() override {}
    void buyProducts() override { ++buys; }
    void basketAccessAlert() override { ++accessAlerts; }
    void showShareContactView() override { ++shareViews; }
    void cartViewTapGestureHandler(ui::GestureRecognizer&) override {}
    double startTimeStamp() const override { return 0; }

    std::vector<std::string> selected;
    std::vector<std::string> removed;
    int shelfUpdates = 0;
    int hidePicker = 0;
    int buys = 0;
    int accessAlerts = 0;
    int shareViews = 0;
};

/// A price engine the test answers by hand, starting like the real one: the animator hears at
/// once that a calculation runs.
class ScriptedPriceEngine : public CartCalculatorEngineProtocol {
public:
    void computePrice(bool, AnimatorHandler animator, CompletionBlock completion) override {
        ++requests;
        if (animator) animator(true);
        pending = std::move(completion);
    }
    void answer(const KovaCartPrices& prices) {
        auto completion = std::move(pending);
        pending = nullptr;
        if (completion) completion(prices);
    }
    int requests = 0;
    CompletionBlock pending;
};

/// The basket panel open at the foot of an empty screen.
class BasketPanelHost : public ui::ViewController {
public:
    const char* typeName() const override { return "BasketPanelHost"; }
    void viewDidLoad() override {
        view().setBackgroundColor(ui::Color::white());
        const auto size = view().bounds().size;
        panel = ui::View::make<BasketView>();
        panel->setFrame({0, size.height - BasketView::BasketDetailViewHeight() - BasketView::basketViewHeight,
                         BasketView::basketViewWidthMax(), BasketView::basketViewHeight});
        view().addSubview(panel);
    }
    std::shared_ptr<BasketView> panel;
};

/// A generated catalogue, a signed-in shopper, the real carts manager on the user database and a
/// loopback backend that prices baskets from the catalogue's prices.
class BasketPanelTest : public BrenmoorScreenTest {
protected:
    void SetUp() override {
        BrenmoorScreenTest::SetUp();
        catalog_generator::CatalogSpec spec;
        spec.products = 40;
        const auto file = makeTempDir("catalogue") / "catalogue.kdb";
        test::writeSharedCatalogue(spec, file);
        Manager::platformRealmConfigurator(file);
        catalogue_ = db::Database::open();
        ASSERT_NE(catalogue_, nullptr);
        // One source, as a real catalogue has: baskets are priced per source.
        catalogue_->write([&] { catalogue_->create("Retailer", {{"retailerId", 1}}, db::UpdatePolicy::modified); });
        demo::PriceCatalogue& prices = priceCatalogue;
        const auto all = catalogue_->objects<Product>().filter(
            "productInventoryAvailable == true AND productIsActive == true");
        for (std::size_t i = 0; i < all.count(); ++i) {
            const auto price = all[i].currentPrice();
            if (!price || *price <= 0) continue;
            const std::string id = all[i].productId();
            const double saleStep = all[i].productSaleStep();
            // As the backend reads its catalogue: a weighed product's price is per kilogram.
            prices.prices[id] = *price;
            if (saleStep > 0) prices.saleSteps[id] = saleStep;
            const double step = saleStep > 0 ? saleStep : 1.0;
            if (ids.size() < 12) {
                ids.push_back(id);
                unitPrices.push_back(*price * step);
            }
            if (!weighed && all[i].productMeasure() == 1 && step < 1) weighed = Weighed{id, *price, step};
        }
        ASSERT_GE(ids.size(), 6u);
        server.on("POST", "/api/carts/price", [prices](const RecordedRequest& request) {
            const auto answer = demo::priceReply(prices, Json::parse(request.body, nullptr, false));
            return Reply::json(answer.body, answer.status);
        });
        layer = std::make_shared<apitest::TestCustomizationLayer>();
        CustomizationLayer::set(layer);
        Constants::setURL_API(server.url("/api/"));
        signIn(false);
    }
    void TearDown() override {
        host.reset();
        catalogue_.reset();
        EXPECT_TRUE(dispatch::waitUntilBackgroundIdle(10));
        BrenmoorScreenTest::TearDown();
    }

    void signIn(bool anonymous) {
        auto user = Manager::DBGetCurrentUser(true);
        ASSERT_TRUE(user);
        localRealmWriter([&] { user->set("anonymous", anonymous); });
        CartsManager::current()->setUser(Manager::DBGetCurrentUser(false));
    }

    /// A cart in the user database, oldest first by `order`.
    Cart cart(std::int64_t localId, const std::string& permission = "owner", std::int64_t cartId = -1) {
        return test::storedBasket(localId, permission, cartId);
    }
    void add(const Cart& basket, std::size_t product, std::int64_t quantity) {
        CartsManager::current()->addCartProduct(ids.at(product), basket, quantity);
    }

    /// Shows the panel and lets its first load, price and buy-button state settle.
    void showPanel() {
        host = show(std::make_shared<BasketPanelHost>());
        panel().setDelegate(&delegate);
        settlePrice();
    }
    /// Lets a running price calculation (a background thread and the loopback backend) end.
    void settlePrice() {
        settle(0.5);
        runUntil([this] { return !panel().buyButtonInProgress(); }, 10);
        settle(0.5);
    }

    BasketView& panel() { return *host->panel; }
    BasketEngineView& engine() { return *panel().basketEngineView; }
    DefaultBuyButtonView& buyButton() { return *engine().buyButtonView; }
    std::shared_ptr<BasketCartCell> page() { return engine().getFocusedCell(); }
    long tiles() { return page()->collectionView->numberOfItems(0); }
    std::string buyText() {
        const auto view = std::dynamic_pointer_cast<BuyButtonViewWithAlternatingText>(buyButton().currentView);
        return view ? view->buyLabel->text() : std::string();
    }
    static std::string amount(double value) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", value);
        return text;
    }

    LoopbackServer server;
    /// What the backend prices baskets from.
    demo::PriceCatalogue priceCatalogue;
    std::shared_ptr<apitest::TestCustomizationLayer> layer;
    std::shared_ptr<BasketPanelHost> host;
    RecordingBasketDelegate delegate;
    std::vector<std::string> ids;
    /// What one basket unit (one sale step) of each of `ids` costs.
    std::vector<double> unitPrices;
    /// A product of the catalogue sold by weight: its price per kilogram and its sale step.
    struct Weighed {
        std::string id;
        double pricePerKilogram = 0;
        double saleStep = 0;
    };
    std::optional<Weighed> weighed;

private:
    std::shared_ptr<db::Database> catalogue_;
};

}  // namespace kartova::test
