// Roads from the app's start through the profile: the shelf's user area opens the profile; the
// avatar tap opens the edit form with the picture dialog, a photo of the phone's library is
// picked, and the accepted form leaves the picture at the backend; the stores tab's add button
// opens the store picker, whose chosen store becomes the shopper's active favourite.
#include "kartova/entry/StartUpWiring.hpp"
#include "kartova/entry/tests/AppStartRoadTest.hpp"

#include "CatalogGenerator.hpp"
#include "support/SharedCatalogue.hpp"
#include "kartova/catalog/DefaultDataBaseManager.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/customization/DefaultLaunchManager.hpp"
#include "kartova/elements/widgets/LoadingButton.hpp"
#include "kartova/media/assetpicker/PPOptionsViewController.hpp"
#include "kartova/profile/AdditionalAddressViewController.hpp"
#include "kartova/profile/PageViewController.hpp"
#include "kartova/profile/PopupViewController.hpp"
#include "kartova/profile/ProfileBottomBar.hpp"
#include "kartova/profile/ProfileEditViewController.hpp"
#include "kartova/profile/ProfileViewController.hpp"
#include "kartova/profile/tests/ProfileEditTest.hpp"
#include "kartova/shelf/ShelfViewController.hpp"
#include "kartova/shelfparts/ShelfViewControllerDataManager.hpp"
#include "kartova/storepicker/ShopAnnotation.hpp"
#include "kartova/storepicker/StorePickerViewController.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/Reachability.hpp"
#include "location/Location.hpp"
#include "maps/ClusterManager.hpp"
#include "maps/MapView.hpp"
#include "net/Reachability.hpp"
#include "reactive/Property.hpp"
#include "foundation/Base64.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/WindowRoot.hpp"
#include "ui/controls/Button.hpp"
#include "ui/images/Image.hpp"
#include "ui/views/CollectionView.hpp"
#include "ui/testkit/Finders.hpp"
#include "ui/views/TableView.hpp"

#include <gtest/gtest.h>

namespace kartova::test {
namespace {

class ProfileEditRoad : public AppStartRoadTest<ProfileEditTest> {
protected:
    void SetUp() override {
        ProfileEditTest::SetUp();
        catalog_generator::CatalogSpec spec;
        spec.products = 60;
        test::writeSharedCatalogue(spec, root() / "catalogue.kdb");
        Manager::platformRealmConfigurator(root() / "catalogue.kdb");
        ShelfViewControllerDataManager::resetShared();
        reachBackend(backend->port());
        startTheShell();
        manager = std::dynamic_pointer_cast<DefaultLaunchManager>(CustomizationLayer::current()->launchManager());
        ASSERT_TRUE(manager);
        manager->dbLoader()->dbState = DefaultDataBaseManager::DataBaseState::prepared;
    }

};

TEST_F(ProfileEditRoad, APictureFromThePhonesLibraryReachesTheBackendFromTheShelf) {
    auto* profile = openProfileFromTheShelf(backend->apiURL());
    ASSERT_TRUE(profile);

    // The avatar opens the edit form, and half a second later the picture dialog.
    ASSERT_TRUE(profile->userImageView);
    touch().tap(*profile->userImageView);
    settle(2);
    auto* popup = dynamic_cast<PopupViewController*>(stack()->presentedViewController());
    ASSERT_TRUE(popup) << "the edit form's popup";
    auto form = std::dynamic_pointer_cast<ProfileEditViewController>(popup->childVC);
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->assetsPicker) << "the picture dialog opened by itself";
    auto& sheet = *form->assetsPicker;
    ASSERT_TRUE(runUntil([&] { return !sheet.assetsController().assets().empty(); }));
    settle(0.5);
    auto* photo = sheet.assetsController().collectionView().cellForItem(ui::IndexPath::forItem(1, 0));
    ASSERT_TRUE(photo);
    touch().tap(*photo);
    settle(0.6);
    touch().tap(*sheet.optionsController().tableView().cellForRow(ui::IndexPath::forRow(0, 0)));
    settle();
    ASSERT_TRUE(runUntil([&] { return !form->isPlaceholderImage; }, 20)) << "the picked photo shows";
    settle();
    const auto picked = form->getData().avatarImage;
    ASSERT_TRUE(picked);

    // Accepted: the backend holds the picture, and serves it.
    auto accept = popup->acceptButton.lock();
    ASSERT_TRUE(accept);
    touch().tap(*accept);
    ASSERT_TRUE(serverHas([](const Json& p) { return p.value("avatar", "").find("/avatars/") != std::string::npos; }));
    EXPECT_TRUE(runUntil([&] {
        settle(0.1);
        return stack()->presentedViewController() == nullptr;
    }, 20)) << "the popup closes once the upload ended";
    const auto url = serverProfile().value("avatar", "");
    auto user = backend->state().user(account);
    ASSERT_TRUE(user);
    const auto stored = demo::userdata::section(*user, "profile").value("avatarPicture", "");
    const auto bytes = foundation::base64Decode(stored);
    ASSERT_TRUE(bytes);
    const auto served = ui::Image::decode(*bytes);
    ASSERT_TRUE(served);
    EXPECT_EQ(served->pixelWidth(), 512) << "sent 512 pixels wide";
    EXPECT_EQ(served->pixelHeight(), static_cast<int>(std::lround(512.0 * picked->pixelHeight() / picked->pixelWidth())));
    EXPECT_NE(url.find("/avatars/" + std::to_string(account) + "-"), std::string::npos);
}

// The store picker's road from the app's start: the profile's stores tab, its add button, a pin
// on the picker's map and its choose button; the store joins the list as the active one.
TEST_F(ProfileEditRoad, AStoreChosenOnThePickerFromTheProfilesStoresTabBecomesTheActiveFavourite) {
    // The platform configuration's switch for the favourite stores, as the demo backend's has it.
    Manager::defaultsSave(Json(true), "modules.aditional_addresses_support", DataStorageIdentificators::platform);
    auto* profile = openProfileFromTheShelf(backend->apiURL());
    ASSERT_TRUE(profile);

    const auto at = profile->tabBarDict.find("stores");
    ASSERT_NE(at, profile->tabBarDict.end()) << "the stores tab is on the bar";
    touch().tap(*profile->bottomBar->buttons()[static_cast<std::size_t>(at->second)]);
    settle();
    const auto& pages = profile->pageControll->viewControllers();
    ASSERT_FALSE(pages.empty());
    auto stores = std::dynamic_pointer_cast<AdditionalAddressViewController>(pages.front());
    ASSERT_TRUE(stores && stores->scalledCollection && stores->scalledCollection->rightButton);
    // The phone stands in the first town of the generated stores; the shopper allows the location
    // question the add button asks first.
    location::LocationManager::setDeviceLocation(location::Location(51.7520, -1.2577));
    touch().tap(*stores->scalledCollection->rightButton);
    settle();
    if (location::LocationManager::hasPendingAuthorizationRequest()) {
        location::LocationManager::answerAuthorizationRequest(location::AuthorizationStatus::authorizedWhenInUse);
    }
    ASSERT_TRUE(runUntil([&] {
        settle(0.1);
        return dynamic_cast<StorePickerViewController*>(stack()->topViewController()) != nullptr;
    }, 10)) << "the add button opens the store picker";
    auto* picker = dynamic_cast<StorePickerViewController*>(stack()->topViewController());
    ASSERT_TRUE(runUntil([&] {
        settle(0.1);
        return !picker->isLoading();
    }, 20));
    picker->showAllAnnotations();
    settle();
    const auto shops = picker->annotationsArray();
    ASSERT_FALSE(shops.empty()) << "the catalogue's stores are on the map";
    // A town's stores share one group pin: the shopper taps groups until one store stands alone.
    std::shared_ptr<ShopAnnotation> shop;
    for (int round = 0; round < 8 && !shop; ++round) {
        for (const auto& candidate : shops) {
            const auto cluster = picker->mapView->clusterManager().clusterContaining(*candidate);
            if (cluster && cluster->count() == 1 && picker->mapView->viewFor(*cluster)) {
                shop = candidate;
                break;
            }
        }
        if (shop) break;
        const auto group = picker->mapView->clusterManager().clusterContaining(*shops.front());
        ASSERT_TRUE(group);
        const auto groupPin = picker->mapView->viewFor(*group);
        ASSERT_NE(groupPin, nullptr);
        touch().tap(*groupPin);
        settle(1);
    }
    ASSERT_TRUE(shop) << "a store's own pin shows";
    const auto pin = picker->mapView->viewFor(*picker->mapView->clusterManager().clusterContaining(*shop));
    touch().tap(*pin);
    settle();
    auto* choose = dynamic_cast<ui::Button*>(ui::finders::byIdentifier(window(), "StorePicker_chooseButton"));
    ASSERT_TRUE(choose) << "a single store's description offers to choose it";
    touch().tap(*choose);
    settle(1.5);
    EXPECT_EQ(stack()->topViewController(), profile) << "back on the profile";
    const auto active = Manager::DBGetCurrentUser(false)->getActiveFavoriteStore();
    ASSERT_TRUE(active);
    EXPECT_EQ(active->favoriteStoreID(), shop->storeId);
}

}  // namespace
}  // namespace kartova::test
