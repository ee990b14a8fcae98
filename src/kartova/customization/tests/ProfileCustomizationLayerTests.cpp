// The generic profile layer: the tab order from the feature switches, the profile screen it
// makes, its navigation-bar views, cards, hint texts, loading view and order screen.
#include "CustomizationTest.hpp"

#include "kartova/carts/Order.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/slots/ProfileCustomizationLayerProtocol.hpp"
#include "kartova/elements/reusable/ReusebleCellClass.hpp"
#include "kartova/elements/widgets/LayoutConstants.hpp"
#include "kartova/orders/OrderHistoryViewController.hpp"
#include "kartova/profile/AdditionalAddressCardFrameCell.hpp"
#include "kartova/profile/AddressCardFrameCell.hpp"
#include "kartova/profile/CreditCardCell.hpp"
#include "kartova/profile/ProfileScreens.hpp"
#include "kartova/profile/ProfileViewController.hpp"
#include "kartova/orders/OrderCardCells.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "ui/components/SharedElementTransition.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/Button.hpp"
#include "ui/text/Label.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

class ProfileLayerTest : public test::CustomizationTest {
protected:
    void SetUp() override {
        CustomizationTest::SetUp();
        profile = DefaultProfileCustomizationLayer::active();
        ASSERT_NE(profile, nullptr);
    }
    void TearDown() override {
        ui::ScreenRegistry::shared().reset();
        CustomizationTest::TearDown();
    }

    static void registerProfileScreen() { registerProfileScreens(ui::ScreenRegistry::shared()); }

    static void setSwitch(std::string_view key, std::optional<bool> on) {
        if (on) {
            Manager::defaultsSave(Json(*on), key, DataStorageIdentificators::platform);
        } else {
            Manager::defaultsRemove(key, DataStorageIdentificators::platform);
        }
    }

    std::shared_ptr<DefaultProfileCustomizationLayer> profile;
};

TEST_F(ProfileLayerTest, TabOrderFollowsTheSwitchesAndAlwaysEndsWithOrders) {
    registerProfileScreen();
    const struct {
        std::optional<bool> stores, addresses, cards;
        std::map<std::string, int> before;
        std::map<std::string, int> expected;
    } cases[] = {
        {true, true, true, {}, {{"stores", 0}, {"adresses", 1}, {"creditCard", 2}, {"orders", 3}}},
        {false, false, false, {}, {{"orders", 0}}},
        // A missing switch counts as off.
        {std::nullopt, true, std::nullopt, {}, {{"adresses", 0}, {"orders", 1}}},
        {false, true, true, {{"stores", 5}}, {{"adresses", 0}, {"creditCard", 1}, {"orders", 2}}},
        // Membership and preferences always go; a key no step touches stays.
        {true, false, false, {{"membership", 0}, {"preferences", 1}, {"wallet", 7}},
         {{"stores", 0}, {"orders", 1}, {"wallet", 7}}},
    };
    for (const auto& c : cases) {
        setSwitch(Platform::Modules::K_Aditional_Addresses_Support, c.stores);
        setSwitch(Platform::Modules::K_Address_Support, c.addresses);
        setSwitch(Platform::Modules::K_CreditCard_Support, c.cards);
        profile->setupProfileViewController();
        ASSERT_NE(profile->profileVC, nullptr);
        EXPECT_TRUE(profile->profileVC->tabBarDict.empty());
        profile->profileVC->tabBarDict = c.before;
        profile->cofigurateTabBarOrder();
        EXPECT_EQ(profile->profileVC->tabBarDict, c.expected);
    }
}

TEST_F(ProfileLayerTest, EveryProfileScreenIsNewAndNoScreenMeansNoTabOrder) {
    profile->setupProfileViewController();
    EXPECT_EQ(profile->profileVC, nullptr);
    profile->cofigurateTabBarOrder();  // nothing to write on

    registerProfileScreen();
    profile->setupProfileViewController();
    const auto first = profile->profileVC;
    profile->setupProfileViewController();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(profile->profileVC, first);
    EXPECT_NE(profile->profileVC, nullptr);
}

TEST_F(ProfileLayerTest, TextModeIsIconsOnlyAndOnlyThreeRawValuesMakeAMode) {
    EXPECT_EQ(profile->bottonTabBarTextMode(), ProfileBottomBarTextMode::hidden);
    EXPECT_EQ(profileBottomBarTextModeFromRaw(0), ProfileBottomBarTextMode::hidden);
    EXPECT_EQ(profileBottomBarTextModeFromRaw(1), ProfileBottomBarTextMode::selectedOnly);
    EXPECT_EQ(profileBottomBarTextModeFromRaw(2), ProfileBottomBarTextMode::always);
    EXPECT_EQ(profileBottomBarTextModeFromRaw(3), std::nullopt);
    EXPECT_EQ(profileBottomBarTextModeFromRaw(-1), std::nullopt);
}

TEST_F(ProfileLayerTest, NavigationBarHasAMenuButtonOnTheRightAndABackButtonOnTheLeft) {
    useLanguage({{"Profile", {{"BackBtnTitle", "Back to shop"}}}});
    const auto right = profile->getCustomRightViewsForNavBar();
    ASSERT_EQ(right.size(), 1u);
    auto* menu = dynamic_cast<ui::Button*>(right[0].get());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->frame(), (ui::Rect{80, 0, 30, 44}));
    EXPECT_EQ(menu->imageEdgeInsets(), (ui::EdgeInsets{6, 6, 6, 6}));
    EXPECT_EQ(ui::sharedElementId(*menu), "platformButton");
    EXPECT_EQ(menu->imageView().contentMode(), ui::ContentMode::scaleAspectFit);

    const auto left = profile->getCustomLeftViewsForNavBar();
    ASSERT_EQ(left.size(), 1u);
    auto* back = dynamic_cast<ui::Button*>(left[0].get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->frame(), (ui::Rect{0, 0, 50, 44}));
    EXPECT_EQ(back->titleForState(ui::controlStateNormal), "Back to shop");
    EXPECT_TRUE(back->titleLabel().adjustsFontSizeToFitWidth());
    EXPECT_EQ(ui::sharedElementId(*back), "cityLabel");
    // Every call builds new views: each profile screen gets its own.
    EXPECT_NE(profile->getCustomLeftViewsForNavBar()[0], left[0]);
}

// The menu button opens the settings screen over the profile screen, the back button closes the
// profile screen; a tap on another screen's bar does nothing.
TEST_F(ProfileLayerTest, TheNavigationBarTapsOpenTheSettingsAndCloseTheProfile) {
    registerProfileScreen();
    auto shelf = std::make_shared<ui::ViewController>();
    auto navigation = ui::ViewController::make<ui::NavigationController>(shelf);
    profile->setupProfileViewController();
    const auto screen = profile->profileVC;
    navigation->pushViewController(screen, false);
    profile->performCustomActionOnRightViewTapped(*shelf, {});
    EXPECT_EQ(navigation->viewControllers().size(), 2u);

    profile->performCustomActionOnRightViewTapped(*screen, {});
    drain();
    ASSERT_EQ(navigation->viewControllers().size(), 3u);
    EXPECT_STREQ(navigation->viewControllers().back()->typeName(), "ProfileSettingsViewController");
    navigation->popViewController(false);

    profile->performCustomActionOnLeftViewTapped(*shelf, {});
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
    profile->performCustomActionOnLeftViewTapped(*screen, {});
    drain();
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

TEST_F(ProfileLayerTest, HintTextsComeFromTheLanguageFile) {
    useLanguage({{"Profile",
                  {{"BottomCardViews",
                    {{"Address",
                      {{"ActivationText", "Long press to deliver here"},
                       {"NoDeliveryText", "We do not deliver here yet"},
                       {"PricesWillChange", "Prices may change"}}}}}}}});
    EXPECT_EQ(profile->getCustomActiveAdressHintString(), "Long press to deliver here");
    EXPECT_EQ(profile->getCustomNoDeliveryAddressHintString(), "We do not deliver here yet");
    EXPECT_EQ(profile->getCustomPricesWillChangeHintString(), "Prices may change");
}

TEST_F(ProfileLayerTest, CardClassesMakeTheDefaultCards) {
    const auto address = profile->getCustomAddressCardView();
    EXPECT_EQ(address.name, "AddressCardFrameCell");
    const auto addressCard = address.make();
    EXPECT_TRUE(dynamic_cast<AddressCardFrameCell*>(addressCard.get()));
    EXPECT_TRUE(address.isInstance(*addressCard));

    const auto store = profile->getCustomStoreCardView();
    ASSERT_TRUE(store);
    EXPECT_TRUE(dynamic_cast<AdditionalAddressCardFrameCell*>(store->make().get()));
    EXPECT_FALSE(store->isInstance(*addressCard));

    EXPECT_TRUE(dynamic_cast<OrderCardView*>(profile->getCustomOrderHistoryCardView().make().get()));
    EXPECT_TRUE(dynamic_cast<CreditCardCell*>(profile->getCustomCreditCardView().make().get()));

    // A carousel registered with a class dequeues cards of it.
    ReusebleScrollView carousel(ui::Rect{0, 0, 300, 200});
    address.registerIn(carousel, "addressCell");
    EXPECT_TRUE(dynamic_cast<AddressCardFrameCell*>(carousel.dequeueReusableCell("addressCell", 0).get()));
}

TEST_F(ProfileLayerTest, MembershipDefaultsShowThePopupAndTheButtonsOnABasicCarousel) {
    EXPECT_TRUE(profile->shouldShowMembershipPopup());
    EXPECT_TRUE(profile->getCustomMembershipIsButtonsNeeded());
    const auto settings = profile->getCustomMembershipScrollViewSettings();
    ASSERT_EQ(settings.size(), 1u);
    ASSERT_TRUE(settings.count("basic"));
    EXPECT_TRUE(std::any_cast<bool>(settings.at("basic")));
}

TEST_F(ProfileLayerTest, LoadingViewIsOneScreenSizedView) {
    const auto view = profile->getLoadingView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->frame(), (ui::Rect{0, 0, LayoutConstants::mainScreenWidth(), LayoutConstants::mainScreenHeight()}));
    EXPECT_EQ(profile->getLoadingView(), view);
}

TEST_F(ProfileLayerTest, OrderScreenHoldsOnlyAnOrder) {
    localRealmWriterWithRealm([](db::Database& database) { database.create("Order", Json{{"orderId", "A-17"}}); });
    const auto database = Manager::getLocalDB(false);
    ASSERT_NE(database, nullptr);
    const auto order = database->object<Order>(db::Value(std::string("A-17")));
    ASSERT_TRUE(order);

    const auto withOrder = std::dynamic_pointer_cast<OrderHistoryViewController>(profile->getOrderHistoryViewController(std::any(*order)));
    ASSERT_NE(withOrder, nullptr);
    ASSERT_TRUE(withOrder->orderObject);
    EXPECT_EQ(withOrder->orderObject->orderId(), "A-17");

    const auto withoutOrder = std::dynamic_pointer_cast<OrderHistoryViewController>(profile->getOrderHistoryViewController(std::any(42)));
    ASSERT_NE(withoutOrder, nullptr);
    EXPECT_FALSE(withoutOrder->orderObject);
}

}  // namespace
}  // namespace kartova
