// The favourite stores page against the demo backend: the cards and the active store's mark, the
// hint and the delete button, removing a store through the server, the store picker's road and
// report, right-to-left order, and the checkout's select mode.
#include "kartova/profile/AdditionalAddressViewController.hpp"

#include "demobackend/DemoBackend.hpp"
#include "demobackend/UserData.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/common/AppearanceDirections.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/customization/DefaultCustomizationLayer.hpp"
#include "kartova/elements/base/CheckMarkView.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/profile/tests/ProfilePageTest.hpp"
#include "kartova/profile/AdditionalAddressCardFrameCell.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storepicker/ShopAnnotation.hpp"
#include "kartova/storepicker/StorePickerViewController.hpp"
#include "location/Location.hpp"
#include "maps/ClusterManager.hpp"
#include "maps/MapView.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controls/Button.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "objectdb/Database.hpp"
#include "security/Keychain.hpp"
#include "ui/text/Label.hpp"
#include "demobackend/TestBackend.hpp"
#include "support/SharedDatabase.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

class RecordingShopHost : public AdditionalAddressViewControllerDelegate {
public:
    void selectShop(int index, const FavoriteStore& store) override {
        log.push_back(std::to_string(index) + " " + store.favoriteStoreID());
    }
    std::vector<std::string> log;
};

// A signed-in shopper, a catalogue of four stores and the demo backend's profile service.
class FavouriteStoresPageTest : public test::ProfilePageTest<AdditionalAddressViewController> {
protected:
    void SetUp() override {
        ProfilePageTest::SetUp();
        Manager::platformRealmConfigurator(makeTempDir("catalogue") / "catalog.kdb");
        catalogue = kartova::test::openDatabase();
        ASSERT_NE(catalogue, nullptr);
        // Four stores in Tel Aviv and Jerusalem, with the fields the store picker's pins need.
        const struct {
            const char* id;
            const char* name;
            double latitude, longitude;
        } stores[] = {{"s1", "Dizengoff Center", 32.0753, 34.7749},
                      {"s2", "Ramat Aviv", 32.1120, 34.7960},
                      {"s3", "Jaffa Port", 32.0535, 34.7505},
                      {"s4", "Talpiot", 31.7530, 35.2125}};
        catalogue->write([&] {
            for (const auto& store : stores) {
                catalogue->create("Store",
                                  {{"storeId", store.id},
                                   {"storeName", store.name},
                                   {"storeIsActive", true},
                                   {"storeType", 1},
                                   {"storeLatitude", store.latitude},
                                   {"storeLongitude", store.longitude}},
                                  db::UpdatePolicy::all);
            }
        });
        Manager::defaultsSave(Json(true), "modules.aditional_addresses_support", DataStorageIdentificators::platform);
        location::LocationManager::setAuthorizationStatus(location::AuthorizationStatus::authorizedWhenInUse);
        location::LocationManager::setDeviceLocation(location::Location(32.0760, 34.7740));
        ASSERT_NO_FATAL_FAILURE(signInAtTheBackend());
        ASSERT_TRUE(Manager::DBGetCurrentUser(true));
    }

    /// The stores as the shopper's favourites on both sides, `active` the active one.
    void favourites(std::vector<std::string> ids, std::optional<std::string> active) {
        localRealmWriterWithRealm([&](db::Database& database) {
            auto user = *Manager::DBGetCurrentUser(false, &database);
            for (const auto& id : ids) {
                user.getFavoriteStores().append(
                    FavoriteStore(database.create("FavoriteStore", {{"favoriteStoreID", id}}, db::UpdatePolicy::all)));
            }
            if (active) user.setLink("favoriteStore", *database.object<FavoriteStore>(db::Value(*active)));
        });
        backend->state().updateUser(account, [&](demo::DemoUser& user) {
            auto& stores = demo::userdata::section(user, demo::userdata::kProfile)["favoriteStores"];
            stores = Json::array();
            for (const auto& id : ids) stores.push_back(id);
        });
    }

    std::shared_ptr<AdditionalAddressViewController> open(bool selectMode = false) {
        page = std::make_shared<AdditionalAddressViewController>();
        page->isSelectMode = selectMode;
        page->delegate = host;
        show(page, Container::navigation);
        settle();
        return page;
    }

    std::vector<std::string> shownIds() const {
        std::vector<std::string> ids;
        for (const auto& store : page->stores()) ids.push_back(store.favoriteStoreID());
        return ids;
    }
    AdditionalAddressCardFrameCell* card(int index) const {
        return dynamic_cast<AdditionalAddressCardFrameCell*>(page->scalledCollection->collectionView->cell(index).get());
    }
    int centre() const { return page->scalledCollection->collectionView->centerIndex; }
    std::vector<std::string> serverStores() const {
        std::vector<std::string> ids;
        backend->state().updateUser(account, [&](demo::DemoUser& user) {
            for (const auto& id : demo::userdata::section(user, demo::userdata::kProfile)["favoriteStores"]) {
                ids.push_back(id.get<std::string>());
            }
        });
        return ids;
    }
    static std::optional<std::string> activeStore() {
        const auto user = Manager::DBGetCurrentUser(false);
        const auto active = user ? user->getActiveFavoriteStore() : std::nullopt;
        return active ? std::optional(active->favoriteStoreID()) : std::nullopt;
    }
    void confirmDelete() {
        const auto button = ui::TouchDriver::centerOf(*page->scalledCollection->leftButton);
        touch().tap(button);
        settle(0.3);
        touch().tap(button);
    }

    std::shared_ptr<db::Database> catalogue;
    std::shared_ptr<RecordingShopHost> host = std::make_shared<RecordingShopHost>();
    /// The store picker the page pushed, when it is the screen shown.
    StorePickerViewController* picker() const {
        return dynamic_cast<StorePickerViewController*>(navigation()->topViewController());
    }
    static std::optional<std::string> idOf(const std::optional<Store>& store) {
        return store ? std::optional(store->storeId()) : std::nullopt;
    }
    /// Back from the picker to the page.
    void leavePicker() {
        navigation()->popViewController(false);
        settle();
    }
};

TEST_F(FavouriteStoresPageTest, TheStoresShowCentredOnTheMarkedActiveStore) {
    favourites({"s1", "s2", "s3"}, "s2");
    open();
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"s1", "s2", "s3"}));
    EXPECT_EQ(centre(), 1);
    EXPECT_DOUBLE_EQ(page->scalledCollection->alpha(), 1);
    ASSERT_NE(card(1), nullptr);
    EXPECT_TRUE(card(1)->isActive);
    EXPECT_EQ(card(1)->nameLabel->text(), "Ramat Aviv");
    EXPECT_FALSE(card(0)->isActive);
    EXPECT_TRUE(exists("additionalAdress_2"));
    EXPECT_EQ(page->scaledScrollTopLabelText(1), std::nullopt);
    EXPECT_EQ(page->scaledScrollTopLabelText(0), "Press and hold to choose");
    EXPECT_DOUBLE_EQ(page->scalledCollection->leftButton->alpha(), 1);
}

TEST_F(FavouriteStoresPageTest, TheDeleteButtonShowsFromTwoStoresOn) {
    const struct {
        std::vector<std::string> ids;
        double alpha;
    } cases[] = {{{}, 0}, {{"s1"}, 0}, {{"s1", "s2"}, 1}};
    for (const auto& c : cases) {
        localRealmWriter([] { Manager::DBGetCurrentUser(false)->getFavoriteStores().removeAll(); });
        favourites(c.ids, std::nullopt);
        open();
        EXPECT_DOUBLE_EQ(page->scalledCollection->leftButton->alpha(), c.alpha) << c.ids.size();
    }
}

TEST_F(FavouriteStoresPageTest, WithoutStoresAChoiceAtTheFirstPlaceOpensThePickerOnTheNearestStore) {
    open();
    EXPECT_TRUE(page->stores().empty());
    EXPECT_DOUBLE_EQ(page->scalledCollection->buttonProgress(), 1);
    EXPECT_EQ(page->scaledScrollTopLabelText(0), std::nullopt);
    page->didSelectView(0);
    settle();
    ASSERT_NE(picker(), nullptr);
    EXPECT_FALSE(picker()->isEditable());
    EXPECT_EQ(idOf(picker()->nearestShop()), "s1") << "the store nearest to the shopper";
    leavePicker();
    // The add button opens it to pick a new store.
    touch().tap(*page->scalledCollection->rightButton);
    settle();
    ASSERT_NE(picker(), nullptr);
    EXPECT_TRUE(picker()->isEditable());
}

TEST_F(FavouriteStoresPageTest, WhileTheLocationQuestionIsOpenThePickerWaitsForTheAnswer) {
    location::LocationManager::setAuthorizationStatus(location::AuthorizationStatus::notDetermined);
    open();
    touch().tap(*page->scalledCollection->rightButton);
    settle();
    EXPECT_EQ(picker(), nullptr);
    EXPECT_TRUE(location::LocationManager::hasPendingAuthorizationRequest());
    location::LocationManager::answerAuthorizationRequest(location::AuthorizationStatus::denied);
    settle();
    ASSERT_NE(picker(), nullptr) << "whatever the answer, the picker opens";
    EXPECT_TRUE(picker()->isEditable());
}

TEST_F(FavouriteStoresPageTest, ATapOpensThePickerOnTheCardsStoreAndALongPressMakesItActive) {
    favourites({"s1", "s2", "s3"}, "s2");
    open();
    touch().tap(*card(1));
    settle();
    ASSERT_NE(picker(), nullptr);
    EXPECT_EQ(idOf(picker()->nearestShop()), "s2");
    EXPECT_FALSE(picker()->isEditable());
    leavePicker();
    page->scalledCollection->collectionView->scrollToIndex(2, false, false, false);
    settle();
    touch().longPress(*card(2));
    settle();
    EXPECT_EQ(activeStore(), "s3");
    EXPECT_TRUE(card(2)->isActive);
    EXPECT_FALSE(card(1) && card(1)->isActive);
}

// The removal goes to the server; once it confirms, the store is gone from the device too.
TEST_F(FavouriteStoresPageTest, RemovingTheCentredStoreGoesThroughTheServer) {
    favourites({"s1", "s2", "s3"}, "s2");
    open();
    page->scalledCollection->collectionView->scrollToIndex(2, false, false, false);
    settle();
    ASSERT_EQ(centre(), 2);
    confirmDelete();
    // The button reports the confirmed tap half a second later.
    settle(1);
    ASSERT_TRUE(runUntil([&] { return serverStores() == std::vector<std::string>{"s1", "s2"}; }));
    ASSERT_TRUE(runUntil([&] {
        settle(0.2);
        return !KartovaUser::getFavoriteStore("s3");
    }));
    page->loadAdditionalAddressCards(true, false);
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"s1", "s2"}));
    EXPECT_EQ(activeStore(), "s2");
    EXPECT_DOUBLE_EQ(page->scalledCollection->leftButton->alpha(), 1);
}

// The add road through the store picker: the shopper picks a store on the map, the picker
// closes, and the store joins the list as the active one (on the server too).
TEST_F(FavouriteStoresPageTest, AStoreChosenInThePickerJoinsTheListAsTheActiveStore) {
    favourites({"s1", "s2"}, "s1");
    open();
    touch().tap(*page->scalledCollection->rightButton);
    settle();
    auto* shown = picker();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(runUntil([&] { return !shown->isLoading(); }, 10));
    shown->showAllAnnotations();
    settle();
    std::shared_ptr<ShopAnnotation> talpiot;
    for (const auto& shop : shown->annotationsArray()) {
        if (shop->storeId == "s4") talpiot = shop;
    }
    ASSERT_NE(talpiot, nullptr);
    const auto cluster = shown->mapView->clusterManager().clusterContaining(*talpiot);
    ASSERT_TRUE(cluster);
    const auto pin = shown->mapView->viewFor(*cluster);
    ASSERT_NE(pin, nullptr) << "the pin is on the map";
    touch().tap(*pin);
    settle();
    touch().tap(find<ui::Button>("StorePicker_chooseButton"));
    settle(1.5);
    EXPECT_EQ(navigation()->topViewController(), page.get());
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"s1", "s2", "s4"}));
    EXPECT_EQ(activeStore(), "s4");
    EXPECT_EQ(centre(), 2);
    ASSERT_NE(card(2), nullptr);
    EXPECT_TRUE(card(2)->isActive);
    EXPECT_FALSE(card(0) && card(0)->isActive);
    EXPECT_EQ(page->storePicker, nullptr);
    EXPECT_TRUE(runUntil([&] { return serverStores() == std::vector<std::string>{"s1", "s2", "s4"}; }));
}

// A store already listed is not inserted again; the marks follow it.
TEST_F(FavouriteStoresPageTest, AReportedStoreThatIsListedOnlyMovesTheMarks) {
    favourites({"s1", "s2"}, "s1");
    open();
    Manager::DBGetCurrentUser(false)->setActive(*KartovaUser::getFavoriteStore("s2"));
    page->activateOnClose(*KartovaUser::getFavoriteStore("s2"));
    settle(0.3);
    EXPECT_EQ(shownIds().size(), 2u);
    EXPECT_FALSE(card(0)->isActive);
    EXPECT_TRUE(card(1) && card(1)->isActive);
}

TEST_F(FavouriteStoresPageTest, RightToLeftTheCardsComeInReverseOrder) {
    speak("he");
    resetAppearanceDirections();
    favourites({"s1", "s2", "s3"}, "s1");
    open();
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"s3", "s2", "s1"}));
    EXPECT_EQ(centre(), 2);
    // The mirrored carousel takes the active store's mark to the card's top-left corner, over
    // which it hangs as it hangs over the top-right one left to right.
    ASSERT_NE(card(2), nullptr);
    ASSERT_NE(card(2)->checkMarkView, nullptr);
    const ui::Rect shown = card(2)->convertRectTo(card(2)->containerViewFrame, nullptr);
    const ui::Rect mark = card(2)->checkMarkView->convertRectTo(card(2)->checkMarkView->bounds(), nullptr);
    EXPECT_LT(mark.minX(), shown.minX()) << mark << " on " << shown;
    EXPECT_LT(mark.maxX(), shown.midX()) << mark << " on " << shown;
    EXPECT_LT(mark.minY(), shown.minY()) << mark << " on " << shown;
    touch().tap(*card(2));
    settle();
    ASSERT_NE(picker(), nullptr);
    EXPECT_EQ(idOf(picker()->nearestShop()), "s1");
}

TEST_F(FavouriteStoresPageTest, InSelectModeTheActiveStoreIsChosenAtOnceAnotherHalfASecondAfterBecomingActive) {
    favourites({"s1", "s2"}, "s1");
    open(true);
    EXPECT_TRUE(page->scalledCollection->leftButton->isHidden());
    EXPECT_EQ(page->scaledScrollTopLabelText(1), std::nullopt);
    touch().tap(*card(0));
    settle(0.3);
    EXPECT_EQ(host->log, (std::vector<std::string>{"0 s1"}));
    // The carousel's long press on the other store (a long press acts as a tap here).
    page->scaledScrollDidLongPressAtIndex(1);
    EXPECT_EQ(activeStore(), "s2");
    EXPECT_EQ(host->log.size(), 1u);
    settle(0.6);
    EXPECT_EQ(host->log, (std::vector<std::string>{"0 s1", "1 s2"}));
    EXPECT_EQ(picker(), nullptr);
}

}  // namespace
}  // namespace kartova
