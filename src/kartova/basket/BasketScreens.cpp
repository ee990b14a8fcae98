#include "kartova/basket/BasketScreens.hpp"

#include "kartova/basket/BasketEngineView.hpp"
#include "kartova/basket/BasketCartCell.hpp"
#include "kartova/basket/BasketView.hpp"
#include "kartova/pricing/BasicCartCalculatorEngine.hpp"
#include "kartova/carts/ActivationServiceProtocol.hpp"
#include "kartova/carts/CartsManagerProtocol.hpp"
#include "kartova/customization/CustomizationLayer.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/ManagerStoreQueries.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/storage/catalog/Store.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "dispatch/MainQueue.hpp"
#include "objectdb/Database.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controllers/ViewController.hpp"

#include <memory>
#include <string>
#include <vector>

namespace kartova {

namespace {

// The shopper's active basket with the catalogue's first available products (a few weighed ones
// show their weight), and an empty second basket beside it.
void basketScreensFillCarts() {
    if (auto user = Manager::DBGetCurrentUser(true); user && user->anonymous()) {
        if (auto users = Manager::getLocalDB()) users->write([&] { user->set("anonymous", false); });
    }
    auto carts = CartsManager::current();
    auto catalogue = db::Database::open();
    if (!carts || !catalogue) return;
    carts->setUser(Manager::DBGetCurrentUser(false));
    // Baskets are priced per source; a generated catalogue has none of its own.
    if (catalogue->objects<Retailer>().count() == 0) {
        catalogue->write([&] { catalogue->create("Retailer", {{"retailerId", 1}}, db::UpdatePolicy::modified); });
    }
    const auto results = carts->fetchCarts(true);
    if (!results || results->count() == 0) return;
    const Cart cart = (*results)[0];
    if (carts->productsArray(cart).empty()) {
        const auto products = catalogue->objects<Product>().filter(
            "productInventoryAvailable == true AND productIsActive == true");
        for (std::size_t i = 0; i < products.count() && i < 8; ++i) {
            carts->addCartProduct(products[i].productId(), cart, static_cast<std::int64_t>(1 + i % 3));
        }
    }
    ActivationService::current()->setActive(cart);
    if (results->count() < 2) carts->create(std::nullopt, false);
}

class BasketPanelScreen : public ui::ViewController {
public:
    const char* typeName() const override { return "BasketPanelScreen"; }
    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        view().setBackgroundColor(ui::Color::white());
        basketScreensFillCarts();
        const auto size = view().bounds().size;
        const double detail = BasketView::BasketDetailViewHeight();
        panel = ui::View::make<BasketView>();
        panel->setFrame({(size.width - BasketView::basketViewWidthMax()) / 2, size.height - detail - BasketView::basketViewHeight,
                         BasketView::basketViewWidthMax(), BasketView::basketViewHeight});
        view().addSubview(panel);
    }
    void viewDidAppear(bool animated) override {
        ui::ViewController::viewDidAppear(animated);
        panel->updateBasketLabel(std::nullopt);
        // The picture is drawn once: it waits for the basket's price, computed on the engine's own
        // thread. There is no backend here, so the engine's tries to reach it (0.1 s apart on the
        // screen's clock) fail and the promotion engine prices the basket offline.
        // Delivered home from the catalogue's source: the offline engine prices for a chosen delivery.
        if (const auto page = panel->basketEngineView->getFocusedCell()) {
            if (auto engine = std::dynamic_pointer_cast<BasicCartCalculatorEngine>(page->cartCalulator)) {
                for (const auto source : Manager::DBGetSourcesIDs()) engine->setDeliveryMethod(source, DeliveryMethods::homeDelivery);
            }
        }
        bool priced = false;
        panel->calculatePrice(false, [&priced] { priced = true; });
        auto& queue = dispatch::MainQueue::shared();
        for (int step = 0; step < 50 && !priced; ++step) {
            queue.runUntil([&priced] { return priced; }, 0.1);
            queue.advance(0.1);
        }
    }
    std::shared_ptr<BasketView> panel;
};

}  // namespace

void registerBasketScreens(ui::ScreenRegistry& registry) {
    registry.registerScreen("Basket", "BasketView", ui::ScreenRegistry::factoryOf<BasketPanelScreen>());
}

}  // namespace kartova
