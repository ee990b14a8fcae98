// The Brenmoor event manager turns each named hook into one raw event for every receiver.
#include "retailers/brenmoor/analytics/BrenmoorEventCustomizationLayer.hpp"
#include "retailers/brenmoor/analytics/BrenmoorEventManager.hpp"

#include "kartova/analytics/tests/AnalyticsTestSupport.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/customization/DefaultCustomizationLayer.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string_view>
#include <vector>

namespace kartova {
namespace {

using analyticstest::RecordingDelegate;

struct BrenmoorEventCase {
    std::string_view method;
    bool takesData;
    std::string_view rawName;
};

// The hooks in their declaration order and the raw event each one sends.
const std::vector<BrenmoorEventCase> kBrenmoorEventCases = {
    {"catmenuOpen", false, "catmenu_open"},
    {"catmenuClose", false, "catmenu_close"},
    {"catmenuFilters", true, "catmenu_filters"},
    {"catmenuFiltersDrilldown", true, "catmenu_filters_drilldown"},
    {"catmenuSorting", true, "catmenu_sorting"},
    {"catmenuDrilldown", true, "catmenu_drilldown"},
    {"catmenuBack", true, "catmenu_back"},
    {"contextBackButton", false, "context_back_button"},
    {"removeProduct", true, "remove_product_fromcart"},
    {"openShelfsView", true, "shelves_view_opened"},
    {"closeShelfsView", true, "shelves_view_closed"},
    {"openProductInfo", true, "info_page_open"},
    {"closeProductInfo", true, "info_page_close"},
    {"changeProductInfo", true, "info_page_next_product"},
    {"productInfoAddToCartButton", true, "info_page_next_addtocart_button"},
    {"productInfoComment", true, "info_page_comment"},
    {"productInfoScroll", true, "info_page_scroll"},
    {"productInfoOfferedProduct", true, "info_page_offered_product"},
    {"productInfoShare", true, "info_page_share"},
    {"productInfoFavorites", true, "info_page_favorites"},
    {"productInfoRate", true, "info_page_rate_product"},
    {"shareAction", true, "sharing_action"},
    {"removeProductFromCartTotally", true, "remove_product_fromcart_totally"},
    {"duplicateCart", true, "duplicate_cart"},
    {"handAnimationShown", true, "hand_animation_shown"},
    {"shelvesHorizontalScroll", true, "shelves_view_horizontal_scroll"},
    {"shelvesVerticalScroll", true, "shelves_view_vertical_scroll"},
    {"checkoutEnter", false, "checkout_enter"},
    {"checkoutExit", false, "checkout_exit"},
    {"checkoutVerticalScroll", true, "checkout_vertical_scroll"},
    {"selectShippingMethod", false, "select_shipping_method"},
    {"selectShippingMethodSuccess", true, "select_shipping_method_success"},
    {"selectFavoriteStore", false, "select_store"},
    {"selectFavoriteStoreSuccess", false, "select_store_success"},
    {"selectFavoriteStoreTimeFrame", false, "select_store_timeslot"},
    {"selectFavoriteStoreTimeFrameSuccess", false, "select_store_timeslot_success"},
    {"selectShippingAddress", false, "select_shipping_address"},
    {"selectShippingAddressSuccess", false, "select_shipping_address_success"},
    {"selectShippingAddressTimeFrame", false, "select_shipping_address_timeslot"},
    {"selectShippingAddressTimeFrameSuccess", false, "select_shipping_address_timeslot_success"},
    {"purchaseZoomOnProduct", true, "product_open_alternatives"},
    {"purchaseZoomOutProduct", true, "product_close_alternatives"},
    {"purchaseAddProduct", true, "checkout_add_product_quantity"},
    {"purchaseRemoveProduct", true, "checkout_remove_product_quantity"},
    {"purchaseRemoveProductTotally", true, "checkout_remove_product_totally"},
    {"purchaseReplaceProduct", true, "checkout_replace_product"},
    {"purchaseReverseProduct", true, "checkout_undo_replace"},
    {"summaryEnter", false, "summary_enter"},
    {"summaryExit", false, "summary_exit"},
    {"backToCheckout", false, "back_to_checkout"},
    {"paymentStart", false, "payment_start"},
    {"paymentSuccess", false, "payment_success"},
    {"paymentFail", false, "payment_fail"},
    {"smsAuthSkip", false, "sms_code_skip"},
    {"smsAuthFail", true, "sms_code_nonvalid"},
    {"smsAuthSuccess", true, "sms_code_valid"},
    {"customResetPassword", false, "reset_password_button"},
    {"registrationStart", false, "registration_start"},
    {"registrationFail", false, "registration_fail"},
    {"registrationCompleteLater", false, "registration_later_button"},
    {"loginLaterButton", false, "login_later_button"},
    {"applicationLaunch", false, "application_launch"},
    {"permissionRequest", true, "permission_request"},
    {"appStatusChange", true, "appstatus_change"},
    {"shareMessageHide", true, "share_message_hide"},
    {"shareMessageShow", true, "share_message_show"},
    {"shareMessageClick", true, "share_message_click"},
    {"customMessage", true, "custom_message"},
    {"contentBlogClose", true, "article_content_closed"},
    {"contentBlogOpen", true, "article_content_opened"},
    {"homepageEnter", false, "home_page_enter"},
    {"homepageExit", false, "home_page_exit"},
    {"bannerClick", true, "strip_click"},
    {"bannerSwipe", true, "strip_swipe"},
    {"openDailyDeal", true, "open_daily_deal"},
    {"closeDailyDeal", true, "close_daily_deal"},
    {"activateDailyDeal", true, "activate_daily_deal"},
    {"dailyDealFullFill", true, "daily_deal_fullfill"},
    {"goShoppingButton", false, "go_shopping_button"},
    {"startListening", false, "start_lisening"},
    {"stopListening", false, "stop_lisening"},
    {"scanOpen", false, "scan_open"},
    {"scanClosed", false, "scan_closed"},
    {"homepageNavigationMembershipPressed", false, "homepage_navigation_membership_pressed"},
    {"scanflashOff", false, "scanflash_off"},
    {"homepageMembershipFocused", false, "homepage_membership_focused"},
    {"scanflashOn", false, "scanflash_on"},
    {"scanAutoAddToCartOn", false, "autoaddtocart_on"},
    {"scanAutoAddToCartOff", false, "autoaddtocart_off"},
    {"profileOpen", false, "profile_open"},
    {"profileClose", false, "profile_close"},
    {"openDetails", false, "open_details"},
    {"openSettings", false, "open_settings"},
    {"openLoyaltyTab", false, "open_loyalty_tab"},
    {"openAddressTab", false, "open_address_tab"},
    {"openStoresTab", false, "open_stores_tab"},
    {"openOrdersTab", false, "open_orders_tab"},
    {"openDailyDealsTab", false, "open_daily_deals_tab"},
    {"startCartManagement", false, "start_cart_management"},
    {"exitCartManagement", false, "exit_cart_management"},
    {"addNewCart", false, "add_new_cart"},
    {"deleteCart", true, "delete_cart"},
    {"renameCart", true, "rename_cart"},
    {"attachCard", false, "attach_card"},
    {"attachCardScanButton", false, "attach_card_scan_button"},
    {"attachCardSucceed", true, "attach_card_succeed"},
    {"ratePopupAppeard", false, "rate_popup_appeard"},
    {"interludeShown", false, "interlude_shown"},
};

class BrenmoorEventManagerTest : public analyticstest::AnalyticsTest {};

TEST_F(BrenmoorEventManagerTest, EveryHookSendsItsRawNameWithItsDataToEveryReceiverInOrder) {
    ASSERT_EQ(BrenmoorEventManager::rawEvents().size(), kBrenmoorEventCases.size());
    for (std::size_t i = 0; i < kBrenmoorEventCases.size(); ++i) {
        const auto& c = kBrenmoorEventCases[i];
        SCOPED_TRACE(std::string(c.method));
        EXPECT_EQ(BrenmoorEventManager::rawEvents()[i].method, c.method);

        BrenmoorEventManager manager;
        auto first = std::make_shared<RecordingDelegate>();
        auto second = std::make_shared<RecordingDelegate>();
        manager.setDelegate(first);
        manager.setDelegate(second);
        const Json data = {{"category", "dairy"}};
        ASSERT_TRUE(manager.performHook(c.method, c.takesData ? &data : nullptr));
        const std::string expected =
            "named " + std::string(c.rawName) + " " + (c.takesData ? data : Json::object()).dump();
        EXPECT_EQ(first->calls(), std::vector<std::string>{expected});
        EXPECT_EQ(second->calls(), std::vector<std::string>{expected});
    }
}

TEST_F(BrenmoorEventManagerTest, TheErrorMessageHookSendsNothingAndNoReceiverIsHarmless) {
    BrenmoorEventManager manager;
    auto receiver = std::make_shared<RecordingDelegate>();
    const Json data = {{"message", "x"}};
    // Without receivers every hook simply returns.
    for (const auto& c : kBrenmoorEventCases) manager.performHook(c.method, c.takesData ? &data : nullptr);
    manager.setDelegate(receiver);
    ASSERT_TRUE(manager.performHook("showErrorMessage", &data));
    EXPECT_FALSE(BrenmoorEventManager::rawEventName("showErrorMessage"));
    EXPECT_TRUE(receiver->calls().empty());
}

class BrenmoorEventLayerHost : public DefaultCustomizationLayer {
public:
    std::shared_ptr<EventCustomizationLayerProtocol> eventMangerCustomizationLayer() const override { return slot; }
    std::shared_ptr<BrenmoorEventCustomizationLayer> slot = std::make_shared<BrenmoorEventCustomizationLayer>();
};

TEST_F(BrenmoorEventManagerTest, TheSlotMakesANewManagerEachTimeAndTheSdkKeepsTheFirst) {
    auto layer = std::make_shared<BrenmoorEventLayerHost>();
    CustomizationLayer::set(layer);
    const auto one = layer->slot->getCustomEventManager();
    const auto two = layer->slot->getCustomEventManager();
    EXPECT_NE(one, two);
    EXPECT_NE(std::dynamic_pointer_cast<BrenmoorEventManager>(one), nullptr);
    EXPECT_EQ(layer->slot->getPrefixForUserId(), "");

    const auto current = KovaEventManager::current();
    EXPECT_NE(std::dynamic_pointer_cast<BrenmoorEventManager>(current), nullptr);
    EXPECT_EQ(KovaEventManager::current(), current);
    auto receiver = std::make_shared<RecordingDelegate>();
    current->setDelegate(receiver);
    KovaEventManager::current()->checkoutEnter();
    EXPECT_EQ(receiver->calls(), std::vector<std::string>{"named checkout_enter {}"});
}

}  // namespace
}  // namespace kartova
