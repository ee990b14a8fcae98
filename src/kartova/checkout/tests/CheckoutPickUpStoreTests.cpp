// Checkout's pick-up road to a store the shopper has not chosen before: the store popup's
// favourite stores page opens the store picker, the store chosen on its map joins the page as
// the active store, and a tap on it makes it the checkout's shop. Against the demo backend.
#include "CheckoutTest.hpp"

#include "kartova/checkout/popups/CheckoutCardScreens.hpp"
#include "kartova/checkout/popups/PurchaseStoresPopupView.hpp"
#include "kartova/checkout/views/PurchaseCheckoutViewController.hpp"
#include "kartova/elements/reusable/ScalledView.hpp"
#include "kartova/profile/AdditionalAddressViewController.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storepicker/StorePickerViewController.hpp"
#include "location/Location.hpp"
#include "maps/ClusterManager.hpp"
#include "maps/MapView.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/Button.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

class CheckoutPickUpStoreTest : public test::CheckoutTest {
protected:
    void SetUp() override {
        CheckoutTest::SetUp();
        layer->apiCustomizationLayer()->setOrderAPILayer(orders);
        registerCheckoutCardScreens(ui::ScreenRegistry::shared());
        Manager::defaultsSave(Json(true), "modules.aditional_addresses_support", DataStorageIdentificators::platform);
        const auto store = [&](const char* id, const char* name, double latitude, double longitude) {
            create("Store", {{"storeId", id}, {"storeName", name}, {"storeIsActive", true}, {"storeType", 1},
                             {"storeLatitude", latitude}, {"storeLongitude", longitude},
                             {"storeAddress", Json{{"street", "Markt 1"}, {"city", name}}.dump()}});
        };
        store("s1", "Centrum", 52.37, 4.90);
        store("s2", "Noord", 53.22, 6.57);
        store("s3", "Zuid", 51.44, 5.48);
        localRealmWriterWithRealm([](db::Database& database) {
            auto user = *Manager::DBGetCurrentUser(false, &database);
            user.kartovaUserFavoriteStores().append(
                FavoriteStore(database.create("FavoriteStore", {{"favoriteStoreID", "s1"}}, db::UpdatePolicy::all)));
            user.setLink("favoriteStore", *database.object<FavoriteStore>(db::Value(std::string("s1"))));
        });
        // The shopper already answered the location question.
        location::LocationManager::setAuthorizationStatus(location::AuthorizationStatus::authorizedWhenInUse);
        item("a", 10.0);
        line("a", 1);
    }

    std::shared_ptr<PurchaseCheckoutViewController> openScreen() {
        enterCheckoutPage();
        auto screen = show(std::make_shared<PurchaseCheckoutViewController>(), Container::navigation);
        EXPECT_TRUE(runUntil([&] { return !model->isCalculating(); }, 10));
        EXPECT_TRUE(runUntil([&] { return *orders->answered == orders->asked; }, 10));
        settle();
        return screen;
    }

    std::shared_ptr<test::CountingOrdersLayer> orders = std::make_shared<test::CountingOrdersLayer>();
};

TEST_F(CheckoutPickUpStoreTest, AStoreChosenOnTheMapBecomesTheCheckoutsPickUpStore) {
    auto screen = openScreen();
    screen->showPopup(DefaultCheckoutPopupState::store);
    settle();
    const auto popup = std::dynamic_pointer_cast<PurchaseStoresPopupView>(screen->popupView(DefaultCheckoutPopupState::store));
    ASSERT_NE(popup, nullptr);
    auto& page = *popup->storesVC;
    ASSERT_EQ(page.stores().size(), 1u);

    // The page's add button opens the picker over the checkout.
    touch().tap(*page.scalledCollection->rightButton);
    settle();
    auto* picker = dynamic_cast<StorePickerViewController*>(navigation()->topViewController());
    ASSERT_NE(picker, nullptr) << "the store picker is shown";
    ASSERT_TRUE(runUntil([&] { return !picker->isLoading(); }, 10));
    settle();
    std::shared_ptr<ShopAnnotation> zuid;
    for (const auto& shop : picker->annotationsArray()) {
        if (shop->storeId == "s3") zuid = shop;
    }
    ASSERT_NE(zuid, nullptr);
    const auto cluster = picker->mapView->clusterManager().clusterContaining(*zuid);
    ASSERT_TRUE(cluster);
    const auto pin = picker->mapView->viewFor(*cluster);
    ASSERT_NE(pin, nullptr);
    touch().tap(*pin);
    settle();
    touch().tap(find<ui::Button>("StorePicker_chooseButton"));
    settle(1.5);

    // Back on the checkout: the store is the shopper's active store and on the page.
    EXPECT_EQ(navigation()->topViewController(), screen.get());
    EXPECT_EQ(Manager::DBGetCurrentUser(false)->getActiveFavoriteStore()->favoriteStoreID(), "s3");
    ASSERT_EQ(page.stores().size(), 2u);
    const auto chosen = page.getFavoriteIndex();
    ASSERT_GE(chosen, 0);
    EXPECT_EQ(page.stores()[static_cast<std::size_t>(chosen)].favoriteStoreID(), "s3");
    // A tap on the active store picks it for the order.
    auto& carousel = *page.scalledCollection->collectionView;
    carousel.scrollToIndex(chosen, false, false, false);
    settle();
    ASSERT_NE(carousel.cell(chosen), nullptr);
    touch().tap(*carousel.cell(chosen));
    settle(0.3);
    ASSERT_TRUE(model->shippingDetails->activeShop.has_value());
    EXPECT_EQ(model->shippingDetails->activeShop->favoriteStoreID(), "s3");
}

}  // namespace
}  // namespace kartova
