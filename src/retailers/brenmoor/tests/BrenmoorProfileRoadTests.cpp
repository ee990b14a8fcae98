// The Brenmoor shopper's profile, reached as she reaches it: the avatar in the real shelf's
// navigation bar opens it through the variant's profile layer; its back button returns her to
// the shelf with her picture; signing out in its settings ends on the sign-in road.
#include "retailers/brenmoor/customization/BrenmoorCustomizationLayer.hpp"

#include "kartova/carts/AvatarImageService.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/customization/CustomizationLayer.hpp"
#include "kartova/customization/ProfileCustomizationLayerProtocol.hpp"
#include "kartova/customization/SlotInterfaces.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/profile/PageViewController.hpp"
#include "kartova/profile/ProfileBottomBar.hpp"
#include "kartova/profile/ProfileScreens.hpp"
#include "kartova/profile/ProfileSettingsViewController.hpp"
#include "kartova/profile/ProfileViewController.hpp"
#include "kartova/shelf/ShelfViewController.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "security/Keychain.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/util/Reachability.hpp"
#include "net/Reachability.hpp"
#include "reactive/Property.hpp"
#include "objectdb/Database.hpp"
#include "retailers/brenmoor/customization/BrenmoorProfileCustomizationLayer.hpp"
#include "support/LoopbackServer.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/images/Image.hpp"
#include "ui/testkit/AlertDriver.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace kartova {
namespace {

class BrenmoorProfileRoadTest : public test::BrenmoorScreenTest {
protected:
    void SetUp() override {
        BrenmoorScreenTest::SetUp();
        ExtractedLogic::setPlatformID(PlatformId::brenmoor);
        // The shelf opens the profile only while the backend can be reached.
        reachability = net::Reachability::create("127.0.0.1", {.port = server.port(), .probeInterval = 3600});
        Reachability::useManager(reachability);
        (void)Reachability::isReachable();
        reachability->forceStatus(net::Reachability::Status::reachable);
        drain();
        layer = std::make_shared<BrenmoorCustomizationLayer>();
        CustomizationLayer::set(layer);
        registerProfileScreens(ui::ScreenRegistry::shared());
        for (const auto key : {Platform::Modules::K_Aditional_Addresses_Support, Platform::Modules::K_Address_Support,
                               Platform::Modules::K_CreditCard_Support}) {
            Manager::defaultsSave(Json(true), key, DataStorageIdentificators::platform);
        }
        Json user{{"userID", 7},
                  {"anonymous", false},
                  {"active", Json::object()},
                  {"profile", {{"externalId", "e-7"}, {"firstName", "Noa"}, {"lastName", "Levi"},
                               {"email", "noa.levi@example.com"}}}};
        localRealmWriterWithRealm(
            [&](db::Database& database) { database.create("KartovaUser", user, db::UpdatePolicy::all); });
    }

    // The real shelf at the root of the stack, and a tap on the avatar side of its user area.
    std::shared_ptr<ProfileViewController> openFromTheShelf() {
        shelf = show(std::make_shared<ShelfViewController>(), Container::navigation);
        settle();
        EXPECT_TRUE(shelf->leftButtonWindow);
        if (!shelf->leftButtonWindow) return nullptr;
        const auto& area = *shelf->leftButtonWindow;
        const double x = shelf->userAreaOnTheRight() ? area.bounds().width() - 5 : 5;
        touch().tap(area.convertPointTo({x, area.bounds().height() / 2}, nullptr));
        settle(2);
        return std::dynamic_pointer_cast<ProfileViewController>(
            navigation()->topViewController() ? navigation()->topViewController()->shared_from_this() : nullptr);
    }

    test::LoopbackServer server;
    std::shared_ptr<net::Reachability> reachability;
    std::shared_ptr<BrenmoorCustomizationLayer> layer;
    std::shared_ptr<ShelfViewController> shelf;
};

TEST_F(BrenmoorProfileRoadTest, TheShelfsAvatarOpensTheLayersProfileWithItsTabsTitledInItsOrder) {
    auto profile = openFromTheShelf();
    ASSERT_TRUE(profile);
    const auto profileLayer = DefaultProfileCustomizationLayer::active();
    ASSERT_TRUE(profileLayer);
    EXPECT_EQ(profileLayer->profileVC, profile) << "the screen the layer made and keeps";
    std::vector<std::string> keys, titles;
    for (const auto& item : profile->bottomBar->profileItems()) {
        keys.push_back(item->accessibilityIdentifier());
        titles.push_back(item->title().value_or(""));
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"stores", "orders", "adresses", "creditCard"}));
    EXPECT_EQ(titles, (std::vector<std::string>{"My stores", "Orders", "Addresses", "Cards"}));
    EXPECT_EQ(profile->userNameLabel->text(), "Noa Levi");

    // Every tab shows its page.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        touch().tap(*profile->bottomBar->buttons()[i]);
        settle();
        ASSERT_FALSE(profile->pageControll->viewControllers().empty()) << keys[i];
        EXPECT_EQ(profile->pageControll->viewControllers().front(), profile->reorderVC[i]) << keys[i];
    }
}

TEST_F(BrenmoorProfileRoadTest, TheBackButtonReturnsToTheShelfWithThePicture) {
    auto profile = openFromTheShelf();
    ASSERT_TRUE(profile);
    std::shared_ptr<const ui::Image> picture = ui::Image::filled({40, 40}, ui::Color::rgb255(30, 120, 80));
    profile->loadUserData(picture);
    settle();
    ASSERT_TRUE(profile->leftButtonWindow);
    touch().tap(*profile->leftButtonWindow);
    settle();
    EXPECT_EQ(navigation()->topViewController(), shelf.get());
    EXPECT_TRUE(shelf->isFromProfile);
    ASSERT_TRUE(shelf->userProfileImageView);
    ASSERT_TRUE(shelf->userProfileImageView->image());
    EXPECT_EQ(shelf->userProfileImageView->image()->pixels(), picture->pixels());
}

// Signing out in the profile's settings forgets the shopper and her session and leaves the
// application for the splash, from which the sign-in walk-through follows.
TEST_F(BrenmoorProfileRoadTest, SigningOutInTheSettingsForgetsTheShopperAndLeavesForTheSplash) {
    Manager::defaultsSave(Json::array({{{"type", "logout"}, {"identifier", "Logout"}}}), "settingsData",
                          DataStorageIdentificators::platform);
    Manager::getKeychain().set("token-7", "userToken");
    auto profile = openFromTheShelf();
    ASSERT_TRUE(profile);
    ASSERT_TRUE(profile->rightButtonWindow);
    touch().tap(*profile->rightButtonWindow);
    settle();
    auto settings = std::dynamic_pointer_cast<ProfileSettingsViewController>(
        navigation()->topViewController()->shared_from_this());
    ASSERT_TRUE(settings);
    auto* row = settings->tableView->cellForRow(ui::IndexPath::forRow(0, 0));
    ASSERT_TRUE(row);
    touch().tap(*row);
    settle();
    ASSERT_TRUE(alerts().tap("Sign out"));
    settle();
    const auto user = Manager::DBGetCurrentUser(false);
    EXPECT_TRUE(!user || user->anonymous()) << "the signed-in shopper is gone";
    EXPECT_FALSE(Manager::getKeychain().get("userToken")) << "and her session";
    EXPECT_EQ(layer->launchManager()->currentAppState(), LaunchManagerProtocol::LaunchState::splashScreen);
}

}  // namespace
}  // namespace kartova
