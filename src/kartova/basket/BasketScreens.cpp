#include "kartova/basket/BasketScreens.hpp"

#include "kartova/basket/BasketEngineView.hpp"
#include "kartova/basket/BasketCartCell.hpp"
#include "kartova/basket/BasketView.hpp"
#include "kartova/shelfparts/ShelfScreen.hpp"
#include "kartova/basket/ContactManager.hpp"
#include "kartova/basket/ShareContactsView.hpp"
#include "kartova/elements/base/PopUpContainerView.hpp"
#include "recorders/ContactStore.hpp"
#include "kartova/pricing/BasicCartCalculatorEngine.hpp"
#include "kartova/util/Utilities.hpp"
#include "kartova/carts/ActivationServiceProtocol.hpp"
#include "kartova/carts/CartsManagerProtocol.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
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

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

namespace {

constexpr std::int64_t kPendingInvitationCart = 9001;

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
        hebrew ? entry("דנה", "לוי", "054-731-2286") : entry("Dana", "Levi", "054-731-2286"),
        hebrew ? entry("אלי", "שטרן", "052-618-4405") : entry("Eli", "Stone", "052-618-4405"),
        hebrew ? entry("מאיה", "כהן", "050-274-9931") : entry("Maya", "Cohen", "050-274-9931"),
        hebrew ? entry("נועם", "פרץ", "054-963-0718") : entry("Noam", "Peretz", "054-963-0718"),
        hebrew ? entry("רות", "", "053-482-1167") : entry("Ruth", "", "053-482-1167"),
        hebrew ? entry("יואב", "מזרחי", "058-319-5524") : entry("Yoav", "Mizrahi", "058-319-5524"),
    });
    basketScreensFillCarts();
    const auto active = ActivationService::current() ? ActivationService::current()->findActive() : std::nullopt;
    const auto users = Manager::getLocalDB();
    if (active && users) {
        users->write([&] {
            auto members = active->usersInCart();
            if (members.count() > 0) return;
            members.append(UserInCart(users->create(
                "UserInCart", {{"userId", 7101}, {"mobilePhone", "+972547312286"}, {"permissionId", "shared"}},
                db::UpdatePolicy::modified)));
            members.append(UserInCart(users->create(
                "UserInCart", {{"userId", 7102}, {"mobilePhone", "+972502749931"}, {"permissionId", "shared"}},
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

// A basket another shopper shared, not accepted yet.
void basketScreensAddPendingInvitation() {
    const auto users = Manager::getLocalDB();
    if (!users) return;
    const bool hebrew = Utilities::isRTL();
    users->write([&] {
        auto cart = users->create("Cart",
                                  {{"uniqLocalId", kPendingInvitationCart}, {"cartId", kPendingInvitationCart},
                                   {"permissionId", "pending"}, {"status", "cart"},
                                   {"name", hebrew ? "ארוחת שבת" : "Shabbat dinner"}, {"createdAt", "2030-01-01T00:00:00Z"}},
                                  db::UpdatePolicy::modified);
        Cart(cart).usersInCart().append(UserInCart(users->create(
            "UserInCart", {{"userId", 7201}, {"mobilePhone", "+972547312286"}, {"permissionId", "owner"},
                           {"firstName", hebrew ? "דנה" : "Dana"}},
            db::UpdatePolicy::modified)));
    });
}

// Runs the main clock in small steps until `done` holds, giving what other threads hand back a
// moment of real time to land; false when it never does.
bool basketScreensPumpUntil(const std::function<bool()>& done, int steps) {
    auto& queue = dispatch::MainQueue::shared();
    for (int step = 0; step < steps; ++step) {
        if (queue.runUntil(done, 0.05)) return true;
        queue.advance(0.1);
    }
    return done();
}

}  // namespace

void registerBasketScreens(ui::ScreenRegistry& registry) {
    registry.registerScreen("Basket", "ShareContactsView", ui::ScreenRegistry::factoryOf<ShareContactsScreen>());
}

void installBasketPanelSample(bool pendingInvitation) {
    if (pendingInvitation) basketScreensAddPendingInvitation();
    // Shared with two neighbours: the top bar shows their circles in place of the share button.
    Manager::defaultsSave(Json(true), Platform::Modules::K_Basket_Sharing_Support, DataStorageIdentificators::platform);
    basketScreensFillContacts();
}

bool openBasketPanelOnShelf(ShelfScreen& shelf, bool pendingInvitation) {
    const auto panel = shelf.basketPanel();
    if (!panel || !panel->basketEngineView) return false;
    panel->reloadData(false, false);
    shelf.automaticMoveCart(true);
    if (!basketScreensPumpUntil(
            [&] { return shelf.currentState() == ShelfViewControllerState::cartViewState && !shelf.isChangingState(); },
            40)) {
        return false;
    }
    panel->updateBasketLabel(std::nullopt);
    // There is no backend here: the engine's tries to reach it (0.1 s apart on the screen's
    // clock) fail and the promotion engine prices the basket on the device, for a delivery home
    // from the catalogue's source.
    if (const auto page = panel->basketEngineView->getFocusedCell()) {
        if (auto engine = std::dynamic_pointer_cast<BasicCartCalculatorEngine>(page->cartCalulator)) {
            for (const auto source : Manager::DBGetSourcesIDs()) engine->setDeliveryMethod(source, DeliveryMethods::homeDelivery);
        }
    }
    bool priced = false;
    panel->calculatePrice(false, [&priced] { priced = true; });
    basketScreensPumpUntil([&priced] { return priced; }, 50);
    // The price turns the buy button from its pulsing dots to the amount in a cross-fade, and the
    // dots leave it a moment later: the panel is shown once they have.
    basketScreensPumpUntil([] { return false; }, 6);
    if (!pendingInvitation) return priced;
    // The invitation's basket turned to, in the basket picker.
    auto& engine = *panel->basketEngineView;
    panel->showCartPicker(false, std::nullopt, false);
    for (std::size_t i = 0; i < engine.listOfCarts.size(); ++i) {
        if (engine.listOfCarts[i].uniqLocalId() == kPendingInvitationCart) {
            engine.scalledCollection->collectionView->scrollToIndex(static_cast<int>(i), false, false, false);
        }
    }
    basketScreensPumpUntil([] { return false; }, 5);
    return priced;
}

}  // namespace kartova
