#include "kartova/analytics/BrowsingEvents.hpp"

#include <nlohmann/json.hpp>

#include <array>
#include <utility>

namespace kartova {
namespace {

template <typename Enum, std::size_t N>
std::string_view textOf(const std::array<std::pair<Enum, std::string_view>, N>& table, Enum value) {
    for (const auto& [candidate, text] : table)
        if (candidate == value) return text;
    return {};
}

template <typename Enum, std::size_t N>
std::optional<Enum> valueOf(const std::array<std::pair<Enum, std::string_view>, N>& table, std::string_view text) {
    for (const auto& [value, candidate] : table)
        if (candidate == text) return value;
    return std::nullopt;
}

constexpr std::array<std::pair<HomePageItem, std::string_view>, 17> kHomePageItems{{
    {HomePageItem::header, "header"},
    {HomePageItem::subHeader, "sub_header"},
    {HomePageItem::welcome, "welcome"},
    {HomePageItem::banner, "banner"},
    {HomePageItem::shareTheApp, "share_the_app"},
    {HomePageItem::shelf, "shelf"},
    {HomePageItem::videoBanner, "video_banner"},
    {HomePageItem::storeLocator, "store_locator"},
    {HomePageItem::promotionCarousel, "promotion_carousel"},
    {HomePageItem::folder, "folder"},
    {HomePageItem::content, "content"},
    {HomePageItem::updateTheApp, "update_the_app"},
    {HomePageItem::rateTheApp, "rate_the_app"},
    {HomePageItem::dailyDeals, "daily_deals"},
    {HomePageItem::deliveryTimeSlots, "delivery_time_slots"},
    {HomePageItem::orders, "orders"},
    {HomePageItem::footer, "footer"},
}};

using ShelfAction = ShelfChangeEvent::Action;
constexpr std::array<std::pair<ShelfAction, std::string_view>, 11> kShelfActions{{
    {ShelfAction::voiceSearch, "voice_search"},
    {ShelfAction::textSearch, "text_search"},
    {ShelfAction::multiShelf, "multi_shelf"},
    {ShelfAction::homePage, "home_page"},
    {ShelfAction::cameraSearch, "camera_search"},
    {ShelfAction::contentTool, "content_tool"},
    {ShelfAction::deepLink, "deep_link"},
    {ShelfAction::productClick, "product_click"},
    {ShelfAction::cartSelect, "cart_select"},
    {ShelfAction::categorySelect, "category_select"},
    {ShelfAction::launch, "launch"},
}};

using ShelfContext = ShelfChangeEvent::Context;
constexpr std::array<std::pair<ShelfContext, std::string_view>, 4> kShelfContexts{{
    {ShelfContext::category, "category"},
    {ShelfContext::content, "content"},
    {ShelfContext::search, "search"},
    {ShelfContext::cart, "cart"},
}};

std::shared_ptr<const AnalyticsEventParams> payloadOf(const ContentActionEvent::Action& action) {
    return std::visit(
        [](const auto& a) -> std::shared_ptr<const AnalyticsEventParams> {
            return std::make_shared<const std::decay_t<decltype(a.params)>>(a.params);
        },
        action);
}

}  // namespace

std::string_view toString(HomePageItem item) { return textOf(kHomePageItems, item); }
std::optional<HomePageItem> homePageItemFromString(std::string_view text) { return valueOf(kHomePageItems, text); }

std::optional<HomePageItem> homePageItemFromSectionType(SectionTypes type) {
    switch (type) {
        case SectionTypes::header: return HomePageItem::header;
        case SectionTypes::banners: return HomePageItem::banner;
        case SectionTypes::share: return HomePageItem::shareTheApp;
        case SectionTypes::shelf: return HomePageItem::shelf;
        case SectionTypes::store: return HomePageItem::storeLocator;
        case SectionTypes::folder: return HomePageItem::folder;
        case SectionTypes::rate: return HomePageItem::rateTheApp;
        case SectionTypes::orders: return HomePageItem::orders;
        case SectionTypes::dailyDeals: return HomePageItem::dailyDeals;
        case SectionTypes::timeSlots: return HomePageItem::deliveryTimeSlots;
        case SectionTypes::videoBanners: return HomePageItem::videoBanner;
        case SectionTypes::greetings: return HomePageItem::welcome;
        case SectionTypes::carousel:
        case SectionTypes::loyalty:
        case SectionTypes::maintenance:
        case SectionTypes::externalUrl:
        case SectionTypes::unsupported: return std::nullopt;
    }
    return std::nullopt;
}

std::string_view toString(ShelfChangeEvent::Action action) { return textOf(kShelfActions, action); }
std::optional<ShelfChangeEvent::Action> shelfChangeActionFromString(std::string_view text) {
    return valueOf(kShelfActions, text);
}
std::string_view toString(ShelfChangeEvent::Context context) { return textOf(kShelfContexts, context); }
std::optional<ShelfChangeEvent::Context> shelfChangeContextFromString(std::string_view text) {
    return valueOf(kShelfContexts, text);
}

Json ShelfChangeEvent::EventParams::toParameters() const {
    return Json{{"context_id", contextId},
                {"shelf_action_type", toString(shelfActionType)},
                {"shelf_context_type", toString(shelfContextType)}};
}

ShelfChangeEvent::ShelfChangeEvent(EventParams params, KovaEventInfo info)
    : StoredAnalyticsEvent(std::move(info), std::make_shared<const EventParams>(std::move(params))) {}

Json StripItemEvent::EventParams::toParameters() const {
    return Json{{"strip_type", toString(stripType)},
                {"position_in_page", positionInPage},
                {"position_in_strip", positionInStrip}};
}

StripItemEvent::StripItemEvent(EventAction action, EventParams params, KovaEventInfo info)
    : StoredAnalyticsEvent(std::move(info), std::make_shared<const EventParams>(std::move(params))),
      eventAction_(action) {}

std::string StripItemEvent::name() const {
    return eventAction_ == EventAction::show ? "strip_item_show" : "strip_item_click";
}

Json ContentActionEvent::TapActionEventParams::toParameters() const { return Json{{"content_id", contentID}}; }

Json ContentActionEvent::SwipeActionEventParams::toParameters() const {
    return Json{{"focused_content_id", focusContentId}, {"new_content_id", newContentId}};
}

ContentActionEvent::ContentActionEvent(Action action, KovaEventInfo info)
    : StoredAnalyticsEvent(std::move(info), payloadOf(action)), action_(std::move(action)) {}

std::string ContentActionEvent::name() const {
    struct Namer {
        std::string operator()(const Open&) const { return "content_open"; }
        std::string operator()(const Close&) const { return "content_close"; }
        std::string operator()(const Play&) const { return "content_play"; }
        std::string operator()(const Swipe&) const { return "content_swipe"; }
    };
    return std::visit(Namer{}, action_);
}

Json PromoMessageEvent::PromoMessageEventParams::toParameters() const {
    return Json{{"promo_type", promoTypeString(promoType)},
                {"internal_promo_id", internalPromoId},
                {"promo_message_content", promoMessageContent},
                {"promo_button_action_type", toString(promoButtonActionType)},
                {"base_internal_product_id", baseInternalProductId},
                {"promotion_internal_product_id", promoInternalProductId}};
}

PromoMessageEvent::PromoMessageEvent(EventAction action, PromoMessageEventParams params, KovaEventInfo info)
    : StoredAnalyticsEvent(std::move(info), std::make_shared<const PromoMessageEventParams>(std::move(params))),
      eventAction_(action) {}

std::string PromoMessageEvent::name() const {
    switch (eventAction_) {
        case EventAction::click: return "promo_message_click";
        case EventAction::show: return "promo_message_show";
        case EventAction::hide: return "promo_message_hide";
    }
    return {};
}

Json StayOnProductsEvent::EventParams::toParameters() const {
    return Json{{"cntr_product_id", centerProductId},
                {"left_product_id", leftProductId},
                {"right_product_id", rightProductId},
                {"duration", duration}};
}

StayOnProductsEvent::StayOnProductsEvent(EventParams params, KovaEventInfo info)
    : StoredAnalyticsEvent(std::move(info), std::make_shared<const EventParams>(std::move(params))) {}

}  // namespace kartova
