#include "retailers/brenmoor/analytics/BrenmoorEventManager.hpp"

#include <nlohmann/json.hpp>

#include <array>

namespace kartova {
namespace {

constexpr std::array<BrenmoorEventManager::RawEvent, 108> kBrenmoorRawEvents{{
    {"catmenuOpen", "catmenu_open"},
    {"catmenuClose", "catmenu_close"},
    {"catmenuFilters", "catmenu_filters"},
    {"catmenuFiltersDrilldown", "catmenu_filters_drilldown"},
    {"catmenuSorting", "catmenu_sorting"},
    {"catmenuDrilldown", "catmenu_drilldown"},
    {"catmenuBack", "catmenu_back"},
    {"contextBackButton", "context_back_button"},
    {"removeProduct", "remove_product_fromcart"},
    {"openShelfsView", "shelves_view_opened"},
    {"closeShelfsView", "shelves_view_closed"},
    {"openProductInfo", "info_page_open"},
    {"closeProductInfo", "info_page_close"},
    {"changeProductInfo", "info_page_next_product"},
    {"productInfoAddToCartButton", "info_page_next_addtocart_button"},
    {"productInfoComment", "info_page_comment"},
    {"productInfoScroll", "info_page_scroll"},
    {"productInfoOfferedProduct", "info_page_offered_product"},
    {"productInfoShare", "info_page_share"},
    {"productInfoFavorites", "info_page_favorites"},
    {"productInfoRate", "info_page_rate_product"},
    {"shareAction", "sharing_action"},
    {"removeProductFromCartTotally", "remove_product_fromcart_totally"},
    {"duplicateCart", "duplicate_cart"},
    {"handAnimationShown", "hand_animation_shown"},
    {"shelvesHorizontalScroll", "shelves_view_horizontal_scroll"},
    {"shelvesVerticalScroll", "shelves_view_vertical_scroll"},
    {"checkoutEnter", "checkout_enter"},
    {"checkoutExit", "checkout_exit"},
    {"checkoutVerticalScroll", "checkout_vertical_scroll"},
    {"selectShippingMethod", "select_shipping_method"},
    {"selectShippingMethodSuccess", "select_shipping_method_success"},
    {"selectFavoriteStore", "select_store"},
    {"selectFavoriteStoreSuccess", "select_store_success"},
    {"selectFavoriteStoreTimeFrame", "select_store_timeslot"},
    {"selectFavoriteStoreTimeFrameSuccess", "select_store_timeslot_success"},
    {"selectShippingAddress", "select_shipping_address"},
    {"selectShippingAddressSuccess", "select_shipping_address_success"},
    {"selectShippingAddressTimeFrame", "select_shipping_address_timeslot"},
    {"selectShippingAddressTimeFrameSuccess", "select_shipping_address_timeslot_success"},
    {"purchaseZoomOnProduct", "product_open_alternatives"},
    {"purchaseZoomOutProduct", "product_close_alternatives"},
    {"purchaseAddProduct", "checkout_add_product_quantity"},
    {"purchaseRemoveProduct", "checkout_remove_product_quantity"},
    {"purchaseRemoveProductTotally", "checkout_remove_product_totally"},
    {"purchaseReplaceProduct", "checkout_replace_product"},
    {"purchaseReverseProduct", "checkout_undo_replace"},
    {"summaryEnter", "summary_enter"},
    {"summaryExit", "summary_exit"},
    {"backToCheckout", "back_to_checkout"},
    {"paymentStart", "payment_start"},
    {"paymentSuccess", "payment_success"},
    {"paymentFail", "payment_fail"},
    {"smsAuthSkip", "sms_code_skip"},
    {"smsAuthFail", "sms_code_nonvalid"},
    {"smsAuthSuccess", "sms_code_valid"},
    {"customResetPassword", "reset_password_button"},
    {"registrationStart", "registration_start"},
    {"registrationFail", "registration_fail"},
    {"registrationCompleteLater", "registration_later_button"},
    {"loginLaterButton", "login_later_button"},
    {"applicationLaunch", "application_launch"},
    {"permissionRequest", "permission_request"},
    {"appStatusChange", "appstatus_change"},
    {"shareMessageHide", "share_message_hide"},
    {"shareMessageShow", "share_message_show"},
    {"shareMessageClick", "share_message_click"},
    {"customMessage", "custom_message"},
    {"contentBlogClose", "article_content_closed"},
    {"contentBlogOpen", "article_content_opened"},
    {"homepageEnter", "home_page_enter"},
    {"homepageExit", "home_page_exit"},
    {"bannerClick", "strip_click"},
    {"bannerSwipe", "strip_swipe"},
    {"openDailyDeal", "open_daily_deal"},
    {"closeDailyDeal", "close_daily_deal"},
    {"activateDailyDeal", "activate_daily_deal"},
    {"dailyDealFullFill", "daily_deal_fullfill"},
    {"goShoppingButton", "go_shopping_button"},
    {"startListening", "start_lisening"},
    {"stopListening", "stop_lisening"},
    {"scanOpen", "scan_open"},
    {"scanClosed", "scan_closed"},
    {"homepageNavigationMembershipPressed", "homepage_navigation_membership_pressed"},
    {"scanflashOff", "scanflash_off"},
    {"homepageMembershipFocused", "homepage_membership_focused"},
    {"scanflashOn", "scanflash_on"},
    {"scanAutoAddToCartOn", "autoaddtocart_on"},
    {"scanAutoAddToCartOff", "autoaddtocart_off"},
    {"profileOpen", "profile_open"},
    {"profileClose", "profile_close"},
    {"openDetails", "open_details"},
    {"openSettings", "open_settings"},
    {"openLoyaltyTab", "open_loyalty_tab"},
    {"openAddressTab", "open_address_tab"},
    {"openStoresTab", "open_stores_tab"},
    {"openOrdersTab", "open_orders_tab"},
    {"openDailyDealsTab", "open_daily_deals_tab"},
    {"startCartManagement", "start_cart_management"},
    {"exitCartManagement", "exit_cart_management"},
    {"addNewCart", "add_new_cart"},
    {"deleteCart", "delete_cart"},
    {"renameCart", "rename_cart"},
    {"attachCard", "attach_card"},
    {"attachCardScanButton", "attach_card_scan_button"},
    {"attachCardSucceed", "attach_card_succeed"},
    {"ratePopupAppeard", "rate_popup_appeard"},
    {"interludeShown", "interlude_shown"},
}};

}  // namespace

std::span<const BrenmoorEventManager::RawEvent> BrenmoorEventManager::rawEvents() { return kBrenmoorRawEvents; }

std::optional<std::string_view> BrenmoorEventManager::rawEventName(std::string_view method) {
    for (const auto& event : kBrenmoorRawEvents) {
        if (event.method == method) return event.name;
    }
    return std::nullopt;
}

void BrenmoorEventManager::sendNamed(std::string_view method, const Json& data) {
    const auto name = rawEventName(method);
    if (!name) return;
    sendRawEvent(std::string(*name), data);
}

#define KARTOVA_BRENMOOR_HOOK(name) \
    void BrenmoorEventManager::name() { sendNamed(#name, Json::object()); }
KARTOVA_RAW_EVENT_HOOKS_WITHOUT_DATA(KARTOVA_BRENMOOR_HOOK)
#undef KARTOVA_BRENMOOR_HOOK
#define KARTOVA_BRENMOOR_HOOK(name) \
    void BrenmoorEventManager::name(const Json& data) { sendNamed(#name, data); }
KARTOVA_RAW_EVENT_HOOKS_WITH_DATA(KARTOVA_BRENMOOR_HOOK)
#undef KARTOVA_BRENMOOR_HOOK

}  // namespace kartova
