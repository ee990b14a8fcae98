#include "kartova/basket/BasketScreens.hpp"

#include "kartova/basket/BasketEngineView.hpp"
#include "kartova/basket/BasketCartCell.hpp"
#include "kartova/basket/BasketView.hpp"
#include "kartova/basket/ContactManager.hpp"
#include "kartova/basket/ShareContactsView.hpp"
#include "kartova/profile/PopUpContainerView.hpp"
#include "recorders/ContactStore.hpp"
#include "kartova/pricing/BasicCartCalculatorEngine.hpp"
#include "kartova/util/Utilities.hpp"
#include "kartova/carts/ActivationServiceProtocol.hpp"
#include "kartova/carts/CartsManagerProtocol.hpp"
#include "kartova/customization/CustomizationLayer.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/ManagerStoreQueries.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/config/Platform.hpp"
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

void basketScreensFillContacts();

class BasketPanelScreen : public ui::ViewController {
public:
    const char* typeName() const override { return "BasketPanelScreen"; }
    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        // The panel is pulled up over the shelf, which shows above it.
        view().setBackgroundColor(ui::Color::clear());
        // Shared with two neighbours: the top bar shows their circles in place of the share button.
        Manager::defaultsSave(Json(true), Platform::Modules::K_Basket_Sharing_Support, DataStorageIdentificators::platform);
        basketScreensFillContacts();
        const auto size = view().bounds().size;
        const double detail = BasketView::BasketDetailViewHeight();
        panel = ui::View::make<BasketView>();
        // Open, as the shopper sees it once the basket is pulled up: fully stretched, its button rows showing.
        const double width = BasketView::basketViewWidthMaxForStrech();
        panel->setFrame({(size.width - width) / 2, size.height - detail - BasketView::basketViewHeight, width,
                         BasketView::basketViewHeight});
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

// An address book of a few neighbours, two of them already in the shopper's basket.
void basketScreensFillContacts() {
    const auto entry = [](std::string given, std::string family, std::string phone) {
        recorders::Contact contact;
        contact.givenName = std::move(given);
        contact.familyName = std::move(family);
        contact.phoneNumbers.push_back({"mobile", std::move(phone)});
        contact.containerIdentifier = recorders::ContactStore::kDefaultContainer;
        return contact;
    };
    recorders::ContactStore::setAuthorizationStatus(recorders::AuthorizationStatus::authorized);
    // A Hebrew reader's address book holds Hebrew names.
    const bool hebrew = Utilities::isRTL();
    recorders::ContactStore::setContacts({
        hebrew ? entry("דנה", "לוי", "054-210-0001") : entry("Dana", "Levi", "054-210-0001"),
        hebrew ? entry("אלי", "שטרן", "054-210-0002") : entry("Eli", "Stone", "054-210-0002"),
        hebrew ? entry("מאיה", "כהן", "054-210-0003") : entry("Maya", "Cohen", "054-210-0003"),
        hebrew ? entry("נועם", "פרץ", "054-210-0004") : entry("Noam", "Peretz", "054-210-0004"),
        hebrew ? entry("רות", "", "054-210-0005") : entry("Ruth", "", "054-210-0005"),
        hebrew ? entry("יואב", "מזרחי", "054-210-0006") : entry("Yoav", "Mizrahi", "054-210-0006"),
    });
    basketScreensFillCarts();
    const auto active = ActivationService::current() ? ActivationService::current()->findActive() : std::nullopt;
    const auto users = Manager::getLocalDB();
    if (active && users) {
        users->write([&] {
            auto members = active->usersInCart();
            if (members.count() > 0) return;
            members.append(UserInCart(users->create(
                "UserInCart", {{"userId", 7101}, {"mobilePhone", "+972542100001"}, {"permissionId", "shared"}},
                db::UpdatePolicy::modified)));
            members.append(UserInCart(users->create(
                "UserInCart", {{"userId", 7102}, {"mobilePhone", "+972542100003"}, {"permissionId", "shared"}},
                db::UpdatePolicy::modified)));
        });
    }
    ContactManager::sharedInstance().fetchAllContacts(nullptr);
}

// The share-basket picker in its popup, as the share button opens it.
class ShareContactsScreen : public ui::ViewController {
public:
    const char* typeName() const override { return "ShareContactsScreen"; }
    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        // The picker opens over the basket, which shows dimmed around it.
        view().setBackgroundColor(ui::Color::clear());
        basketScreensFillContacts();
        const auto bounds = view().bounds();
        popup = ui::View::make<PopUpContainerView>(nullptr, this, ShareContactsView::instanceFromNib(bounds));
        popup->setFrame(bounds);
        view().addSubview(popup);
        popup->layoutIfNeeded();
        popup->animateIn();
    }
    std::shared_ptr<PopUpContainerView> popup;
};

// The panel open on a basket another shopper shared, not accepted yet.
class PendingInvitationScreen : public BasketPanelScreen {
public:
    const char* typeName() const override { return "PendingInvitationScreen"; }
    void viewDidLoad() override {
        if (const auto users = Manager::getLocalDB()) {
            const bool hebrew = Utilities::isRTL();
            users->write([&] {
                auto cart = users->create("Cart",
                                          {{"uniqLocalId", 9001}, {"cartId", 9001}, {"permissionId", "pending"},
                                           {"status", "cart"}, {"name", hebrew ? "ארוחת שבת" : "Shabbat dinner"},
                                           {"createdAt", "2030-01-01T00:00:00Z"}},
                                          db::UpdatePolicy::modified);
                Cart(cart).usersInCart().append(UserInCart(users->create(
                    "UserInCart", {{"userId", 7201}, {"mobilePhone", "+972542100009"}, {"permissionId", "owner"},
                                   {"firstName", hebrew ? "דנה" : "Dana"}},
                    db::UpdatePolicy::modified)));
            });
        }
        BasketPanelScreen::viewDidLoad();
    }
    void viewDidAppear(bool animated) override {
        BasketPanelScreen::viewDidAppear(animated);
        auto& engine = *panel->basketEngineView;
        panel->showCartPicker(false, std::nullopt, false);
        for (std::size_t i = 0; i < engine.listOfCarts.size(); ++i) {
            if (engine.listOfCarts[i].uniqLocalId() == 9001) {
                engine.scalledCollection->collectionView->scrollToIndex(static_cast<int>(i), false, false, false);
            }
        }
    }
};

}  // namespace

void registerBasketScreens(ui::ScreenRegistry& registry) {
    registry.registerScreen("Basket", "BasketView", ui::ScreenRegistry::factoryOf<BasketPanelScreen>());
    registry.registerScreen("Basket", "ShareContactsView", ui::ScreenRegistry::factoryOf<ShareContactsScreen>());
    registry.registerScreen("Basket", "BasketPendingShareView", ui::ScreenRegistry::factoryOf<PendingInvitationScreen>());
}

}  // namespace kartova
