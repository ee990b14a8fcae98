// The Brenmoor store picker reached as a shopper reaches it from the app's start: the shelf's
// user area opens the profile, its stores tab's add button the picker, whose list she searches
// by a store's name; the row she taps opens that store's description, where the phone number
// calls the store and the address asks for directions, and its choose button makes the store
// her active favourite: the picker closes onto the stores page, the store's card active there,
// and the server holds the store as hers.
#include "retailers/brenmoor/customization/BrenmoorCustomizationLayer.hpp"

#include "CatalogGenerator.hpp"
#include "support/SharedCatalogue.hpp"
#include "demobackend/TestBackend.hpp"
#include "kartova/api/tests/AnswerWait.hpp"
#include "kartova/catalog/DefaultDataBaseManager.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/customization/DefaultLaunchManager.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/entry/StartUpWiring.hpp"
#include "kartova/entry/tests/AppStartRoadTest.hpp"
#include "kartova/keys/TextKeysHome.hpp"
#include "kartova/profile/AdditionalAddressViewController.hpp"
#include "kartova/profile/KovaStoreCardCell.hpp"
#include "kartova/profile/PageViewController.hpp"
#include "kartova/profile/ProfileBottomBar.hpp"
#include "kartova/profile/ProfileViewController.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/shelf/ShelfViewController.hpp"
#include "kartova/shelfparts/ShelfViewControllerDataManager.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/storepicker/StorePickerViewController.hpp"
#include "kartova/storepicker/VerticalViewDrawer.hpp"
#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "maps/ClusterManager.hpp"
#include "maps/Geometry.hpp"
#include "maps/MapView.hpp"
#include "kartova/util/Reachability.hpp"
#include "location/Location.hpp"
#include "net/Reachability.hpp"
#include "objectdb/Database.hpp"
#include "reactive/Property.hpp"
#include "security/Keychain.hpp"
#include "retailers/brenmoor/storepicker/BrenmoorStorePickerDescrView.hpp"
#include "retailers/brenmoor/storepicker/BrenmoorStorePickerListView.hpp"
#include "ui/app/Application.hpp"
#include "ui/controllers/AlertController.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/WindowRoot.hpp"
#include "ui/controls/Button.hpp"
#include "ui/text/FirstResponder.hpp"
#include "ui/text/Label.hpp"
#include "ui/text/TextMeasurer.hpp"
#include "ui/views/TableView.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace kartova {
namespace {

class BrenmoorStorePickerRoadTest : public test::AppStartRoadTest<test::BrenmoorScreenTest> {
protected:
    void SetUp() override {
        BrenmoorScreenTest::SetUp();
        catalog_generator::CatalogSpec spec;
        spec.products = 60;
        catalogue = catalog_generator::generate(spec);
        test::writeSharedCatalogue(spec, root() / "catalogue.kdb");
        Manager::platformRealmConfigurator(root() / "catalogue.kdb");
        ShelfViewControllerDataManager::resetShared();
        reachBackend(backend->port());
        layer = std::make_shared<BrenmoorCustomizationLayer>();
        CustomizationLayer::set(layer);
        startTheShell();
        // The platform configuration's switches for the profile's tabs, as the demo backend's has them.
        for (const auto key : {Platform::Modules::K_Aditional_Addresses_Support, Platform::Modules::K_Address_Support,
                               Platform::Modules::K_CreditCard_Support}) {
            Manager::defaultsSave(Json(true), key, DataStorageIdentificators::platform);
        }
        // She is signed in with the demo backend, which keeps her favourite stores.
        account = *backend->state().createUser("noa@example.com", "pw-1");
        Manager::getKeychain().set(backend->state().issueToken(account), "userToken");
        Json user{{"userID", account},
                  {"anonymous", false},
                  {"active", Json::object()},
                  {"profile", {{"externalId", "e-7"}, {"firstName", "Noa"}, {"lastName", "Levi"}}}};
        ASSERT_TRUE(localRealmWriterWithRealm(
            [&](db::Database& database) { database.create("KartovaUser", user, db::UpdatePolicy::all); }));
        manager = std::dynamic_pointer_cast<DefaultLaunchManager>(layer->launchManager());
        ASSERT_TRUE(manager);
        layer->dataBaseManager()->dbState = DefaultDataBaseManager::DataBaseState::prepared;
    }
    void TearDown() override {
        setAppDelegate(nullptr);
        ExtractedLogic::setPlatformID(PlatformId::unknown);
        BrenmoorScreenTest::TearDown();
    }

    AdditionalAddressViewController* storesPage() {
        auto* profile = stack() ? dynamic_cast<ProfileViewController*>(stack()->topViewController()) : nullptr;
        if (!profile || !profile->pageControll) return nullptr;
        const auto& pages = profile->pageControll->viewControllers();
        return pages.empty() ? nullptr : dynamic_cast<AdditionalAddressViewController*>(pages.front().get());
    }

    /// From the app's start on the shelf to the store picker of the profile's stores tab, its
    /// stores in; none (with the failure recorded) when a step does not show.
    StorePickerViewController* openThePicker() {
        auto* profile = openProfileFromTheShelf(backend->apiURL());
        if (!profile) return nullptr;
        const auto at = profile->tabBarDict.find("stores");
        if (at == profile->tabBarDict.end()) {
            ADD_FAILURE() << "the stores tab is on the bar";
            return nullptr;
        }
        touch().tap(*profile->bottomBar->buttons()[static_cast<std::size_t>(at->second)]);
        settle();
        const auto& pages = profile->pageControll->viewControllers();
        auto stores = pages.empty() ? nullptr : std::dynamic_pointer_cast<AdditionalAddressViewController>(pages.front());
        if (!stores || !stores->scalledCollection || !stores->scalledCollection->rightButton) {
            ADD_FAILURE() << "the stores page has its add button";
            return nullptr;
        }
        // The phone stands in the first town of the generated stores.
        location::LocationManager::setDeviceLocation(location::Location(32.0853, 34.7818));
        touch().tap(*stores->scalledCollection->rightButton);
        settle();
        if (location::LocationManager::hasPendingAuthorizationRequest()) {
            location::LocationManager::answerAuthorizationRequest(location::AuthorizationStatus::authorizedWhenInUse);
        }
        if (!apitest::runUntilAnswered(mainQueue(), [&] {
                settle(0.1);
                return dynamic_cast<StorePickerViewController*>(stack()->topViewController()) != nullptr;
            }, 10)) {
            ADD_FAILURE() << "the add button opens the store picker";
            return nullptr;
        }
        auto* picker = dynamic_cast<StorePickerViewController*>(stack()->topViewController());
        if (!apitest::runUntilAnswered(mainQueue(), [&] {
                settle(0.1);
                return !picker->isLoading();
            }, 20)) {
            ADD_FAILURE() << "the picker's stores come in";
            return nullptr;
        }
        return picker;
    }

    catalog_generator::Catalog catalogue;
    demo::TestBackend backend;
    std::int64_t account = 0;
    std::shared_ptr<BrenmoorCustomizationLayer> layer;
};

TEST_F(BrenmoorStorePickerRoadTest, AStoreSearchedByNameInTheListOpensItsDescriptionWhoseContactsCallAndGuide) {
    auto* picker = openThePicker();
    ASSERT_TRUE(picker);
    settle(1);
    auto list = std::dynamic_pointer_cast<BrenmoorStorePickerListView>(picker->viewWithShopList);
    ASSERT_TRUE(list) << "the variant's own list drawer";
    EXPECT_LT(list->frame().origin.y, picker->minSizePositionY) << "the list is up at once";
    EXPECT_EQ(list->tableView->numberOfRows(0), static_cast<long>(catalogue.stores.size()));

    // She types part of a store's name, in small letters, in the list's search bar.
    const auto& wanted = catalogue.stores[2];
    ASSERT_EQ(wanted.name, "Brenmoor Herzl");
    touch().tap(list->searchBar->searchTextField());
    settle(0.5);
    EXPECT_TRUE(picker->isShopsListViewOpen) << "the search bar opens the list";
    ASSERT_TRUE(keyboard().type("brenmoor herz"));
    settle(0.5);
    ASSERT_EQ(list->tableView->numberOfRows(0), 1);
    list->layoutIfNeeded();
    auto* row = dynamic_cast<BrenmoorNewShopCell*>(list->tableView->cellForRow(ui::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->nameLabel->text(), wanted.name);
    EXPECT_EQ(row->accessibilityIdentifier(), "ShopCell_0");

    // Then nothing of what she types matches: no store shows, not every store.
    ASSERT_TRUE(keyboard().type("x"));
    settle(0.5);
    EXPECT_EQ(list->tableView->numberOfRows(0), 0);
    ASSERT_TRUE(keyboard().deleteBackward());
    settle(0.5);
    ASSERT_EQ(list->tableView->numberOfRows(0), 1);

    list->layoutIfNeeded();
    row = dynamic_cast<BrenmoorNewShopCell*>(list->tableView->cellForRow(ui::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(row);
    touch().tap(*row);
    // The description opens once the store's answer is in, which real time can outrun.
    ASSERT_TRUE(apitest::runUntilAnswered(mainQueue(), [&] {
        settle(0.1);
        return picker->isDescrViewOpen;
    }, 10)) << "the store's description opens";
    settle(2);
    EXPECT_FALSE(list->searchBar->searchTextField().isFirstResponder()) << "the keyboard closes";
    EXPECT_TRUE(list->tableView->indexPathsForSelectedRows().empty()) << "the row does not stay selected";
    EXPECT_FALSE(picker->isShopsListViewOpen);
    ASSERT_TRUE(picker->isDescrViewOpen) << "the store's description opens";

    auto description = std::dynamic_pointer_cast<BrenmoorStorePickerDescrView>(picker->viewWithShopDescr);
    ASSERT_TRUE(description) << "the variant's own description drawer";
    ASSERT_TRUE(description->selectedShop());
    EXPECT_EQ(description->selectedShop()->storeId(), wanted.id);
    description->layoutIfNeeded();
    auto* title = dynamic_cast<BrenmoorStorePickerTitleView*>(description->tableView->headerView(0));
    ASSERT_TRUE(title && title->titleLabel);
    EXPECT_EQ(title->titleLabel->text(),
              ResourceManager::shared().LocalizedStringBy(keys::text::HomePage::NewShopDescrView::branchText) + " " + wanted.name);
    EXPECT_EQ(description->tableView->numberOfRows(1), 7) << "a row a day";

    // The phone number calls the store; the address offers directions.
    ui::Application::shared().allowScheme("tel");
    auto* phone = dynamic_cast<BrenmoorStorePickerContactsCell*>(description->tableView->cellForRow(ui::IndexPath::forRow(1, 0)));
    ASSERT_TRUE(phone && phone->contactLabel);
    EXPECT_EQ(phone->contactLabel->text(), wanted.phone);
    touch().tap(*phone);
    settle();
    ASSERT_EQ(ui::Application::shared().openedURLs().size(), 1u);
    EXPECT_EQ(ui::Application::shared().openedURLs()[0].rfind("tel://9724", 0), 0u) << ui::Application::shared().openedURLs()[0];
    auto* address = description->tableView->cellForRow(ui::IndexPath::forRow(0, 0));
    ASSERT_TRUE(address);
    touch().tap(*address);
    settle();
    auto* sheet = dynamic_cast<ui::AlertController*>(ui::rootViewController(window())->presentedViewController());
    ASSERT_TRUE(sheet) << "the directions sheet shows";
    EXPECT_EQ(sheet->title(), "Directions Using");
}

// The variant's picker opens with its list up and the map on all of its stores, as the generic
// picker does: the list names every store, so the map shows where each one is. Its title names
// the store nearest to her, the list starts with it.
TEST_F(BrenmoorStorePickerRoadTest, ThePickerOpensWithTheListUpOnAllItsStores) {
    auto* picker = openThePicker();
    ASSERT_TRUE(picker);
    settle(1);
    // The nearest of the generated stores to where she stands (Tel Aviv's centre).
    const auto nearest = std::min_element(catalogue.stores.begin(), catalogue.stores.end(), [](const auto& a, const auto& b) {
        const auto metres = [](const catalog_generator::Store& s) {
            const double dy = s.latitude - 32.0853;
            const double dx = (s.longitude - 34.7818) * std::cos(32.0853 * M_PI / 180);
            return dx * dx + dy * dy;
        };
        return metres(a) < metres(b);
    });
    ASSERT_NE(nearest, catalogue.stores.end());
    ASSERT_TRUE(picker->nearShopCoord) << "the picker knows the nearest store";
    EXPECT_TRUE(picker->isShopsListViewOpen);
    EXPECT_EQ(picker->listViewDrawer->state(), VerticalDrawerState::opened);
    // Every store lies inside the map's view, not the nearest one's street alone.
    const auto visible = picker->mapView->visibleMapRect();
    ASSERT_EQ(picker->annotationsArray().size(), catalogue.stores.size());
    for (const auto& store : catalogue.stores) {
        EXPECT_TRUE(maps::mapRectContainsPoint(visible, maps::mapPointForCoordinate({store.latitude, store.longitude})))
            << store.name;
    }
    EXPECT_EQ(picker->titleLabel->text(), nearest->name);
    // The bar's title holds any of the stores' names whole, between the back and home buttons.
    picker->view().layoutIfNeeded();
    const auto measurer = ui::currentTextMeasurer();
    ASSERT_TRUE(measurer);
    for (const auto& store : catalogue.stores) {
        EXPECT_LE(measurer->width(store.name, picker->titleLabel->font()), picker->titleLabel->bounds().size.width)
            << store.name;
    }
    auto list = std::dynamic_pointer_cast<BrenmoorStorePickerListView>(picker->viewWithShopList);
    ASSERT_TRUE(list);
    list->layoutIfNeeded();
    auto* first = dynamic_cast<BrenmoorNewShopCell*>(list->tableView->cellForRow(ui::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(first && first->nameLabel);
    EXPECT_EQ(first->nameLabel->text(), nearest->name);
}

TEST_F(BrenmoorStorePickerRoadTest, TheChooseButtonMakesTheStoreHerActiveCardOnTheStoresPageAndAFavouriteOnTheServer) {
    auto* picker = openThePicker();
    ASSERT_TRUE(picker);
    settle(1);
    ASSERT_TRUE(picker->isEditable());
    auto list = std::dynamic_pointer_cast<BrenmoorStorePickerListView>(picker->viewWithShopList);
    ASSERT_TRUE(list);
    list->layoutIfNeeded();
    // She picks the second store of the list.
    auto* row = dynamic_cast<BrenmoorNewShopCell*>(list->tableView->cellForRow(ui::IndexPath::forRow(1, 0)));
    ASSERT_TRUE(row && row->nameLabel);
    const auto name = row->nameLabel->text();
    touch().tap(*row);
    ASSERT_TRUE(apitest::runUntilAnswered(mainQueue(), [&] {
        settle(0.1);
        return picker->isDescrViewOpen;
    }, 10)) << "the store's description opens";
    settle(2);
    auto description = std::dynamic_pointer_cast<BrenmoorStorePickerDescrView>(picker->viewWithShopDescr);
    ASSERT_TRUE(description && description->selectedShop());
    ASSERT_EQ(description->selectedShop()->storeName(), name);
    const auto storeId = description->selectedShop()->storeId();

    // The contacts end with the choose button, in the language file's words.
    description->layoutIfNeeded();
    ASSERT_EQ(description->tableView->numberOfRows(0), BrenmoorStorePickerDescrView::kChooseRow + 1);
    auto* chooseRow = dynamic_cast<NewCellWithButton*>(
        description->tableView->cellForRow(ui::IndexPath::forRow(BrenmoorStorePickerDescrView::kChooseRow, 0)));
    ASSERT_TRUE(chooseRow && chooseRow->button);
    const auto* chooseText = keys::text::HomePage::NewShopDescrView::makeFavoriteButtonText;
    EXPECT_EQ(chooseRow->button->titleForState(ui::controlStateNormal), ResourceManager::shared().LocalizedStringBy(chooseText));
    EXPECT_NE(chooseRow->button->titleForState(ui::controlStateNormal).value_or(chooseText), chooseText);
    touch().tap(*chooseRow->button);

    // The picker closes onto the stores page, where the store's card is the active one.
    ASSERT_TRUE(apitest::runUntilAnswered(mainQueue(), [&] {
        settle(0.1);
        return storesPage() != nullptr;
    }, 10)) << "the picker closes onto the profile";
    settle(2);
    auto* stores = storesPage();
    ASSERT_TRUE(stores && stores->scalledCollection);
    const auto& held = stores->stores();
    const auto at = std::find_if(held.begin(), held.end(), [&](const auto& s) { return s.favoriteStoreID() == storeId; });
    ASSERT_NE(at, held.end()) << "the stores page lists the chosen store";
    const int index = static_cast<int>(at - held.begin());
    EXPECT_TRUE(stores->isActive(index));
    auto* card = dynamic_cast<KovaStoreCardCell*>(stores->scalledCollection->collectionView->cell(index).get());
    ASSERT_TRUE(card) << "its card shows";
    EXPECT_TRUE(card->isActive);
    ASSERT_TRUE(card->store);
    EXPECT_EQ(card->store->storeId(), storeId);

    // The server holds it as her favourite.
    const auto serverFavourites = [&] {
        return backend->state().user(account)->data.value("profile", Json::object()).value("favoriteStores", Json::array());
    };
    EXPECT_TRUE(apitest::runUntilAnswered(mainQueue(), [&] {
        settle(0.1);
        return serverFavourites() == Json::array({storeId});
    }, 10)) << serverFavourites().dump();
}

}  // namespace
}  // namespace kartova
