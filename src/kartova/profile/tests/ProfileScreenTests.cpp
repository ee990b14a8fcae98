// The profile screen as a shopper meets it: the header from the current user, the tabs the
// platform's modules and the profile layer give, switching them, and leaving.
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"

#include "foundation/NotificationCenter.hpp"
#include "kartova/analytics/EventCustomizationLayer.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/carts/AvatarImageService.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/customization/DefaultCustomizationLayer.hpp"
#include "kartova/slots/ProfileCustomizationLayerProtocol.hpp"
#include "kartova/keys/ThemeKeysOrderHistory.hpp"
#include "kartova/keys/ThemeKeysProfile.hpp"
#include "kartova/orders/OrderViewController.hpp"
#include "kartova/profile/AddressViewController.hpp"
#include "kartova/profile/MembershipViewController.hpp"
#include "kartova/profile/PageViewController.hpp"
#include "kartova/profile/PreferencesViewController.hpp"
#include "kartova/profile/ProfileBottomBar.hpp"
#include "kartova/profile/ProfileScreens.hpp"
#include "kartova/profile/ProfileSettingsViewController.hpp"
#include "kartova/profile/ProfileViewController.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/storage/DataCustomizationLayerProtocol.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/Utilities.hpp"
#include "objectdb/Database.hpp"
#include "support/SharpPicture.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/images/Image.hpp"
#include "ui/layout/StackView.hpp"
#include "ui/text/Label.hpp"

#include "ui/core/DeviceProfile.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace kartova {
namespace {

// The open-tab and profile messages the screen sends, in order.
class ProfileEvents : public KovaEventManager {
public:
    void profileOpen() override { sent.push_back("profileOpen"); }
    void profileClose() override { sent.push_back("profileClose"); }
    void openDetails() override { sent.push_back("openDetails"); }
    void openLoyaltyTab() override { sent.push_back("openLoyaltyTab"); }
    void openOrdersTab() override { sent.push_back("openOrdersTab"); }
    void openAddressTab() override { sent.push_back("openAddressTab"); }
    void openStoresTab() override { sent.push_back("openStoresTab"); }
    std::vector<std::string> sent;
};

class ProfileEventsSlot : public EventCustomizationLayerProtocol {
public:
    explicit ProfileEventsSlot(std::shared_ptr<ProfileEvents> events) : events_(std::move(events)) {}
    std::string getPrefixForUserId() const override { return {}; }
    std::shared_ptr<KovaEventManager> getCustomEventManager() const override { return events_; }

private:
    std::shared_ptr<ProfileEvents> events_;
};

// A profile layer that shows only the selected tab's title.
class SelectedTitleProfileLayer : public DefaultProfileCustomizationLayer {
public:
    ProfileBottomBarTextMode bottonTabBarTextMode() override { return ProfileBottomBarTextMode::selectedOnly; }
};

// A profile layer that shows every tab's title.
class AllTitlesProfileLayer : public DefaultProfileCustomizationLayer {
public:
    ProfileBottomBarTextMode bottonTabBarTextMode() override { return ProfileBottomBarTextMode::always; }
};

// A retailer's layer that hosts the membership and preferences pages too, after the built-in tabs.
class AccountPagesProfileLayer : public DefaultProfileCustomizationLayer {
public:
    void configureAdditionalTabs() override {
        profileVC->setAndAppendTab(std::make_shared<MembershipViewController>(), "Club",
                                   profileVC->createTabBarItem("Profile.TabBarItemsImages.OrdersNormalImage",
                                                               "Profile.TabBarItemsImages.OrdersSelectedImage"),
                                   ProfileTabKeys::membership);
        profileVC->setAndAppendTab(std::make_shared<PreferencesViewController>(), "Preferences",
                                   profileVC->createTabBarItem("Profile.TabBarItemsImages.OrdersNormalImage",
                                                               "Profile.TabBarItemsImages.OrdersSelectedImage"),
                                   ProfileTabKeys::preferences);
    }
    void cofigurateTabBarOrder() override {
        DefaultProfileCustomizationLayer::cofigurateTabBarOrder();
        const int next = static_cast<int>(profileVC->tabBarDict.size());
        profileVC->tabBarDict[ProfileTabKeys::membership] = next;
        profileVC->tabBarDict[ProfileTabKeys::preferences] = next + 1;
    }
};

class ProfileLayerUnderTest : public DefaultCustomizationLayer {
public:
    explicit ProfileLayerUnderTest(std::shared_ptr<ProfileCustomizationLayerProtocol> profile) {
        profileCustomizationLayer_ = std::move(profile);
        eventMangerCustomizationLayer_ = std::make_shared<ProfileEventsSlot>(events);
    }
    std::shared_ptr<ProfileEvents> events = std::make_shared<ProfileEvents>();
};

struct Modules {
    bool stores = false;
    bool addresses = false;
    bool cards = false;
};

class ProfileScreenTest : public test::BrenmoorScreenTest {
protected:
    void SetUp() override {
        BrenmoorScreenTest::SetUp();
        registerProfileScreens(ui::ScreenRegistry::shared());
        use(std::make_shared<DefaultProfileCustomizationLayer>());
        Json user{{"userID", 7},
                  {"anonymous", false},
                  {"active", Json::object()},
                  {"profile", {{"externalId", "e-7"}, {"firstName", "Noa"}, {"lastName", "Levi"},
                               {"email", "noa.levi@example.com"}, {"gender", "FEMALE"}}}};
        localRealmWriterWithRealm(
            [&](db::Database& database) { database.create("KartovaUser", user, db::UpdatePolicy::all); });
        Manager::defaultsSave(Json("+972 52-123-4567"), "PhoneNumberFormatted", DataStorageIdentificators::staticData);
    }

    void use(std::shared_ptr<DefaultProfileCustomizationLayer> profile) {
        profileLayer = profile;
        layer = std::make_shared<ProfileLayerUnderTest>(std::move(profile));
        CustomizationLayer::set(layer);
    }

    static void modules(Modules on) {
        Manager::defaultsSave(Json(on.stores), Platform::Modules::K_Aditional_Addresses_Support,
                              DataStorageIdentificators::platform);
        Manager::defaultsSave(Json(on.addresses), Platform::Modules::K_Address_Support, DataStorageIdentificators::platform);
        Manager::defaultsSave(Json(on.cards), Platform::Modules::K_CreditCard_Support, DataStorageIdentificators::platform);
    }

    // The screen as the shelf opens it: made by the layer and pushed over another screen.
    std::shared_ptr<ProfileViewController> openProfile() {
        under = show(std::make_shared<ui::ViewController>(), Container::navigation);
        profileLayer->setupProfileViewController();
        auto profile = std::dynamic_pointer_cast<ProfileViewController>(profileLayer->profileVC);
        EXPECT_TRUE(profile);
        if (!profile) return nullptr;
        navigation()->pushViewController(profile, true);
        settle();
        return profile;
    }

    static std::vector<std::string> barKeys(ProfileViewController& profile) {
        std::vector<std::string> keys;
        for (const auto& item : profile.bottomBar->profileItems()) keys.push_back(item->accessibilityIdentifier());
        return keys;
    }

    static std::vector<std::string> barTitles(ProfileViewController& profile) {
        std::vector<std::string> titles;
        for (const auto& item : profile.bottomBar->profileItems()) titles.push_back(item->title().value_or(""));
        return titles;
    }

    void tapTab(ProfileViewController& profile, std::size_t index) {
        ASSERT_LT(index, profile.bottomBar->buttons().size());
        touch().tap(*profile.bottomBar->buttons()[index]);
    }

    static ui::ViewController* shownPage(ProfileViewController& profile) {
        const auto& pages = profile.pageControll->viewControllers();
        return pages.empty() ? nullptr : pages.front().get();
    }

    std::shared_ptr<DefaultProfileCustomizationLayer> profileLayer;
    std::shared_ptr<ProfileLayerUnderTest> layer;
    std::shared_ptr<ui::ViewController> under;
};

TEST_F(ProfileScreenTest, TheHeaderShowsTheShoppersNamePhoneAndEMail) {
    auto profile = openProfile();
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->userNameLabel->text(), "Noa Levi");
    EXPECT_EQ(profile->userPhoneLabel->text(), "+972 52-123-4567");
    EXPECT_EQ(profile->userEmailLabel->text(), "noa.levi@example.com");
    // Without a picture of her own the avatar is the placeholder, rounded to its laid-out size.
    const auto shown = profile->userImageView->image();
    const auto placeholder = Utilities::getPlaceholderForUserPic(std::string("FEMALE"));
    ASSERT_TRUE(shown && placeholder);
    EXPECT_EQ(shown->pixels(), placeholder->pixels());
    EXPECT_GT(profile->userImageView->frame().size.height, 0);
    EXPECT_DOUBLE_EQ(profile->userImageView->layer().cornerRadius(), profile->userImageView->frame().size.height / 2);
    EXPECT_LE(profile->userImageView->frame().size.height, 200);
    // The page area is two thirds of the screen's width, standing on the bar.
    EXPECT_DOUBLE_EQ(profile->pageView->frame().size.height, profile->view().bounds().width() * 2 / 3);
    EXPECT_DOUBLE_EQ(profile->pageView->frame().maxY(), profile->bottomBar->frame().minY());
    EXPECT_EQ(profile->bottomPageViewToBottomBar, 49);
}

// The header grows the avatar up to 200 points on a tall phone: the placeholder stays sharp there.
/// How much of a part of an icon its shape covers: the share of pixels that are mostly opaque
/// in the part (fractions of the shape's own bounding box, 0 to 1 each way).
struct IconShape {
    int left = 0, top = 0, right = -1, bottom = -1;
    const ui::Image* image = nullptr;

    explicit IconShape(const ui::Image& picture) : image(&picture) {
        left = picture.pixelWidth(), top = picture.pixelHeight();
        for (int y = 0; y < picture.pixelHeight(); ++y)
            for (int x = 0; x < picture.pixelWidth(); ++x)
                if (opaque(x, y)) left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
                                  bottom = std::max(bottom, y);
    }
    bool opaque(int x, int y) const { return image->pixel(x, y).alpha > 0.5; }
    double cover(double u0, double v0, double u1, double v1) const {
        const int w = right - left + 1, h = bottom - top + 1;
        int in = 0, all = 0;
        for (int y = top + static_cast<int>(v0 * h); y < top + static_cast<int>(v1 * h); ++y)
            for (int x = left + static_cast<int>(u0 * w); x < left + static_cast<int>(u1 * w); ++x) ++all, in += opaque(x, y);
        return all ? static_cast<double>(in) / all : 0;
    }
};

// The tab bar and the order's call button tint their icons, so only an icon's shape shows: a
// card has its stripe cut through it, and a handset lies corner to corner with its hollow up on
// the right (not a block, not a letter).
TEST_F(ProfileScreenTest, TheCardAndCallIconsShowTheirShapesThroughATint) {
    auto& resources = ResourceManager::shared();
    const auto card = resources.UIImageBy(ProfileControllerTheme::TabBarItems::creditCardNormalImage, false);
    ASSERT_TRUE(card);
    const IconShape cardShape(*card);
    ASSERT_GT(cardShape.right, cardShape.left);
    bool stripeCut = false;
    for (int y = cardShape.top + 2; y < cardShape.bottom - 2 && !stripeCut; ++y) {
        bool clear = true;
        for (int x = cardShape.left + 2; x <= cardShape.right - 2 && clear; ++x) clear = !cardShape.opaque(x, y);
        stripeCut = clear;
    }
    EXPECT_TRUE(stripeCut) << "no stripe runs through the card";
    EXPECT_GT(cardShape.cover(0, 0, 1, 1), 0.5);
    EXPECT_LT(cardShape.cover(0, 0, 1, 1), 0.9);

    const auto phone = resources.UIImageBy(OrderHistoryThemes::HeaderCell::phoneContactServiceImage, false);
    ASSERT_TRUE(phone);
    const IconShape handset(*phone);
    ASSERT_GT(handset.right, handset.left);
    EXPECT_GT(handset.cover(0, 0, 0.5, 0.5), 0.25) << "earpiece";
    EXPECT_GT(handset.cover(0.5, 0.5, 1, 1), 0.25) << "mouthpiece";
    EXPECT_GT(handset.cover(0, 0.5, 0.5, 1), 0.1) << "grip";
    EXPECT_LT(handset.cover(0.5, 0, 1, 0.5), 0.05) << "the hollow above the grip";
}

TEST_F(ProfileScreenTest, ThePlaceholderAvatarIsNotBlownUpOnAnyPhone) {
    for (const auto& phone : {ui::DeviceProfile::compact(), ui::DeviceProfile::standard(), ui::DeviceProfile::large()}) {
        useDevice(phone);
        auto profile = openProfile();
        ASSERT_TRUE(profile) << phone.name;
        EXPECT_GT(profile->userImageView->frame().size.height, 0) << phone.name;
        EXPECT_TRUE(test::drawnWithinItsPixels(*profile->userImageView)) << phone.name;
    }
}

TEST_F(ProfileScreenTest, AnAvatarOfThisRunIsShownAsItIs) {
    std::shared_ptr<const ui::Image> picture = ui::Image::filled({60, 60}, ui::Color::rgb255(200, 40, 40));
    AvatarImageService().updateUserAvatarImage(picture);
    auto profile = openProfile();
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->userImageView->image(), picture);
}

// The layer's positions decide the bar; each tab shows its page type.
TEST_F(ProfileScreenTest, TheBarHoldsTheModulesTabsInTheLayersOrder) {
    struct Case {
        const char* what;
        Modules on;
        std::vector<std::string> keys;
    };
    const std::vector<Case> cases = {
        {"every module off", {}, {"orders"}},
        {"addresses and cards", {false, true, true}, {"adresses", "creditCard", "orders"}},
        {"every module on", {true, true, true}, {"stores", "adresses", "creditCard", "orders"}},
    };
    for (const auto& c : cases) {
        use(std::make_shared<DefaultProfileCustomizationLayer>());
        modules(c.on);
        auto profile = openProfile();
        ASSERT_TRUE(profile) << c.what;
        EXPECT_EQ(barKeys(*profile), c.keys) << c.what;
        ASSERT_EQ(profile->reorderVC.size(), c.keys.size()) << c.what;
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            const std::map<std::string, std::string> pages = {{"stores", "AdditionalAddressViewController"},
                                                              {"adresses", "AddressViewController"},
                                                              {"creditCard", "CreditCardViewController"},
                                                              {"orders", "OrderViewController"}};
            EXPECT_EQ(profile->reorderVC[i]->typeName(), pages.at(c.keys[i])) << c.what;
        }
        // The first tab is selected and shown on the first appearance.
        EXPECT_EQ(profile->bottomBar->selectedIndex(), 0) << c.what;
        EXPECT_EQ(shownPage(*profile), profile->reorderVC[0].get()) << c.what;
    }
}

TEST_F(ProfileScreenTest, TheTextModeDecidesWhichTabsShowTitles) {
    modules({true, true, true});
    struct Case {
        const char* what;
        std::shared_ptr<DefaultProfileCustomizationLayer> profile;
        std::vector<std::string> first;
        std::vector<std::string> afterSecond;
    };
    const std::vector<Case> cases = {
        {"hidden", std::make_shared<DefaultProfileCustomizationLayer>(), {"", "", "", ""}, {"", "", "", ""}},
        {"selected only", std::make_shared<SelectedTitleProfileLayer>(), {"My stores", "", "", ""},
         {"", "Addresses", "", ""}},
        {"always", std::make_shared<AllTitlesProfileLayer>(), {"My stores", "Addresses", "Cards", "Orders"},
         {"My stores", "Addresses", "Cards", "Orders"}},
    };
    for (const auto& c : cases) {
        use(c.profile);
        auto profile = openProfile();
        ASSERT_TRUE(profile) << c.what;
        EXPECT_EQ(barTitles(*profile), c.first) << c.what;
        tapTab(*profile, 1);
        settle();
        EXPECT_EQ(barTitles(*profile), c.afterSecond) << c.what;
    }
}

// A switch plays the page's message and locks the bar until the page is in (0.65 s at most); a
// tap on the tab already shown only returns the pages' buttons to normal.
TEST_F(ProfileScreenTest, SwitchingTabsReportsThePageAndIgnoresTapsWhileSwitching) {
    modules({true, true, true});
    auto profile = openProfile();
    ASSERT_TRUE(profile);
    EXPECT_EQ(layer->events->sent, (std::vector<std::string>{"openStoresTab", "profileOpen"}));
    layer->events->sent.clear();

    int resets = 0;
    auto observer = foundation::NotificationCenter::defaultCenter().addObserver(
        ProfileViewController::kReturnButtonToNormalState, [&](const foundation::Notification&) { ++resets; });

    tapTab(*profile, 3);  // orders
    tapTab(*profile, 2);  // at once: ignored, the bar is locked
    EXPECT_FALSE(profile->bottomBar->isUserInteractionEnabled());
    settle();
    EXPECT_EQ(profile->bottomBar->selectedIndex(), 3);
    EXPECT_TRUE(dynamic_cast<OrderViewController*>(shownPage(*profile)));
    EXPECT_TRUE(profile->bottomBar->isUserInteractionEnabled());
    EXPECT_EQ(layer->events->sent, (std::vector<std::string>{"openOrdersTab"}));

    // The payment cards page has no message of its own.
    tapTab(*profile, 2);
    settle();
    EXPECT_EQ(shownPage(*profile)->typeName(), std::string("CreditCardViewController"));
    EXPECT_EQ(layer->events->sent, (std::vector<std::string>{"openOrdersTab"}));

    resets = 0;
    tapTab(*profile, 2);
    settle();
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(layer->events->sent, (std::vector<std::string>{"openOrdersTab"}));
}

// A layer's own tabs join the bar where it puts them; the membership page is reported as the
// loyalty tab, the preferences page goes to the layer's hook.
TEST_F(ProfileScreenTest, ALayersOwnTabsHostTheMembershipAndPreferencesPages) {
    use(std::make_shared<AccountPagesProfileLayer>());
    modules({false, true, false});
    auto profile = openProfile();
    ASSERT_TRUE(profile);
    EXPECT_EQ(barKeys(*profile), (std::vector<std::string>{"adresses", "orders", "membership", "preferences"}));
    layer->events->sent.clear();
    tapTab(*profile, 2);
    settle();
    EXPECT_TRUE(dynamic_cast<MembershipViewController*>(shownPage(*profile)));
    tapTab(*profile, 3);
    settle();
    EXPECT_TRUE(dynamic_cast<PreferencesViewController*>(shownPage(*profile)));
    EXPECT_EQ(layer->events->sent, (std::vector<std::string>{"openLoyaltyTab"}));
}

TEST_F(ProfileScreenTest, ALockedBarOpensAgainAfterAtMostTheLockTime) {
    modules({false, true, true});
    auto profile = openProfile();
    ASSERT_TRUE(profile);
    // A page switch whose animation never finishes (the page view is busy with another).
    profile->pageControll->setViewControllers({std::make_shared<ui::ViewController>()},
                                              ui::PageViewController::NavigationDirection::forward, true);
    tapTab(*profile, 1);
    EXPECT_FALSE(profile->bottomBar->isUserInteractionEnabled());
    advance(ProfileViewController::kTabSwitchLockSeconds + 0.05);
    drain();
    EXPECT_TRUE(profile->bottomBar->isUserInteractionEnabled());
}

// The back item closes the profile: the close is reported, the screen under it shows, and the
// next opening starts at the first tab again. A tab chosen before stays chosen when the profile
// only goes out of sight.
TEST_F(ProfileScreenTest, ClosingClearsTheChosenTabStayingAwayKeepsIt) {
    modules({false, true, true});
    auto profile = openProfile();
    ASSERT_TRUE(profile);
    tapTab(*profile, 2);
    settle();

    // Out of sight under the settings screen and back: the orders tab stays.
    ASSERT_TRUE(profile->rightButtonWindow);
    touch().tap(*profile->rightButtonWindow);
    settle();
    EXPECT_TRUE(dynamic_cast<ProfileSettingsViewController*>(navigation()->topViewController()));
    navigation()->popViewController(false);
    settle();
    EXPECT_EQ(profile->bottomBar->selectedIndex(), 2);

    layer->events->sent.clear();
    ASSERT_TRUE(profile->leftButtonWindow);
    touch().tap(*profile->leftButtonWindow);
    settle();
    EXPECT_EQ(navigation()->topViewController(), under.get());
    EXPECT_EQ(layer->events->sent, (std::vector<std::string>{"profileClose"}));
    EXPECT_EQ(profile->bottomBar->selectedItem(), nullptr);
    navigation()->pushViewController(profile, false);
    settle();
    EXPECT_EQ(profile->bottomBar->selectedIndex(), 0);
}

TEST_F(ProfileScreenTest, TheOrderLinesShowOnlyOnTheOrdersPageOfThePlatformThatHasThem) {
    modules({false, true, false});
    for (const auto platform : {PlatformId::brenmoor, PlatformId::halvessa}) {
        ExtractedLogic::setPlatformID(platform);
        auto profile = openProfile();
        ASSERT_TRUE(profile);
        tapTab(*profile, 1);  // orders
        settle();
        EXPECT_EQ(!profile->orderDetailsStackView->isHidden(), platform == PlatformId::halvessa);
        tapTab(*profile, 0);
        settle();
        EXPECT_TRUE(profile->orderDetailsStackView->isHidden());
    }
}

// The profile covers itself while one of its pages changes the active address: the layer's dark
// overlay, touches off on the screen and its navigation; the end, even of an address whose record
// went away, fades it out, gives the touches back and marks the store as changed.
TEST_F(ProfileScreenTest, ThePagesAddressChangeCoversTheProfileUntilItEnds) {
    auto profile = openProfile();
    ASSERT_TRUE(profile);
    const auto overlay = profileLayer->getLoadingView();
    ASSERT_TRUE(overlay);
    ASSERT_TRUE(layer->data());
    layer->data()->setDidChangeStore(false);
    AddressViewControllerDelegate& host = *profile;
    host.willStartLoadingAddress();
    settle(0.5);
    EXPECT_EQ(overlay->superview(), &profile->view());
    EXPECT_EQ(overlay->frame(), profile->view().bounds());
    EXPECT_NEAR(overlay->alpha(), 0.4, 1e-6);
    EXPECT_FALSE(profile->view().isUserInteractionEnabled());
    EXPECT_FALSE(navigation()->view().isUserInteractionEnabled());
    host.didEndLoadingAddress(nullptr, std::nullopt);
    settle(1);
    EXPECT_EQ(overlay->superview(), nullptr);
    EXPECT_TRUE(profile->view().isUserInteractionEnabled());
    EXPECT_TRUE(navigation()->view().isUserInteractionEnabled());
    EXPECT_TRUE(layer->data()->didChangeStore());
}

// The bottom bar grows by the bottom safe area only when it is low and the sum stays low: on a
// home-indicator phone the profile's bar stands above the indicator.
TEST_F(ProfileScreenTest, TheBottomBarGrowsByTheSafeAreaOnlyWhileBothStayLow) {
    struct Case {
        ui::Float height, inset, fitted;
    };
    for (const auto& c : {Case{49, 34, 83}, Case{49, 0, 49}, Case{55, 34, 55}, Case{49, 45, 49}, Case{49, 40, 89}}) {
        EXPECT_EQ(ProfileBottomBar::fittedHeight(c.height, c.inset), c.fitted) << c.height << " + " << c.inset;
    }
    for (const auto& [device, height] : {std::pair{ui::DeviceProfile::standard(), 49.0}, std::pair{ui::DeviceProfile::tall(), 83.0}}) {
        SCOPED_TRACE(height);
        useDevice(device);
        auto profile = openProfile();
        ASSERT_TRUE(profile);
        profile->view().layoutIfNeeded();
        EXPECT_EQ(profile->bottomBar->sizeThatFits({375, 0}).height, height);
        EXPECT_EQ(profile->bottomBar->frame().maxY(), profile->view().bounds().height()) << "on the bottom edge";
    }
}

}  // namespace
}  // namespace kartova
