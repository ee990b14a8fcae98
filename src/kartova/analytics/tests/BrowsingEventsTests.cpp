#include "kartova/analytics/BrowsingEvents.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <vector>

namespace kartova {
namespace {

using Screen = AnalyticsEvent::Screen;

KovaEventInfo info(std::optional<Screen> screen = Screen::smartShelf) { return KovaEventInfo("ID", "7", screen); }

Json withInfo(Json parameters, std::optional<Screen> screen = Screen::smartShelf) {
    const Json information = info(screen).toParameters();
    for (const auto& [key, value] : information.items()) parameters[key] = value;
    return parameters;
}

TEST(BrowsingEventsTest, NamesAndParameters) {
    using Shelf = ShelfChangeEvent;
    using Content = ContentActionEvent;
    using Promo = PromoMessageEvent;
    const Promo::PromoMessageEventParams promo{PromotionCatalogType::buyXGetY, "P9", "2 for 1",
                                               NotificationButtonActionType::goToShelf, "base", "promoted"};
    struct Case {
        std::shared_ptr<AnalyticsEventProtocol> event;
        const char* name;
        Json parameters;
    };
    const std::vector<Case> cases = {
        {std::make_shared<Shelf>(Shelf::EventParams("milk", Shelf::Action::voiceSearch, Shelf::Context::search),
                                 info()),
         "shelf_change",
         withInfo({{"context_id", "milk"}, {"shelf_action_type", "voice_search"}, {"shelf_context_type", "search"}})},
        {std::make_shared<Shelf>(Shelf::EventParams("12", Shelf::Action::categorySelect, Shelf::Context::category),
                                 info()),
         "shelf_change",
         withInfo({{"context_id", "12"}, {"shelf_action_type", "category_select"}, {"shelf_context_type", "category"}})},
        {std::make_shared<StripItemEvent>(StripItemEvent::EventAction::click,
                                          StripItemEvent::EventParams(HomePageItem::welcome, 3, 1), info(Screen::homepage)),
         "strip_item_click",
         withInfo({{"strip_type", "welcome"}, {"position_in_page", 3}, {"position_in_strip", 1}}, Screen::homepage)},
        {std::make_shared<StripItemEvent>(StripItemEvent::EventAction::show,
                                          StripItemEvent::EventParams(HomePageItem::footer, 0, 0), info(Screen::homepage)),
         "strip_item_show",
         withInfo({{"strip_type", "footer"}, {"position_in_page", 0}, {"position_in_strip", 0}}, Screen::homepage)},
        {std::make_shared<Content>(Content::Open{Content::TapActionEventParams("42")}, info(std::nullopt)),
         "content_open", withInfo({{"content_id", "42"}}, std::nullopt)},
        {std::make_shared<Content>(Content::Close{Content::TapActionEventParams("42")}, info(std::nullopt)),
         "content_close", withInfo({{"content_id", "42"}}, std::nullopt)},
        {std::make_shared<Content>(Content::Play{Content::TapActionEventParams("7")}, info(std::nullopt)),
         "content_play", withInfo({{"content_id", "7"}}, std::nullopt)},
        {std::make_shared<Content>(Content::Swipe{Content::SwipeActionEventParams("1", "2")}, info(std::nullopt)),
         "content_swipe", withInfo({{"focused_content_id", "1"}, {"new_content_id", "2"}}, std::nullopt)},
        {std::make_shared<Promo>(Promo::EventAction::show, promo, info()), "promo_message_show",
         withInfo({{"promo_type", promoTypeString(PromotionCatalogType::buyXGetY)},
                   {"internal_promo_id", "P9"},
                   {"promo_message_content", "2 for 1"},
                   {"promo_button_action_type", "go_to_shelf"},
                   {"base_internal_product_id", "base"},
                   {"promotion_internal_product_id", "promoted"}})},
        {std::make_shared<StayOnProductsEvent>(StayOnProductsEvent::EventParams("c", "l", "r", 2500.0), info()),
         "stay_on_products",
         withInfo({{"cntr_product_id", "c"}, {"left_product_id", "l"}, {"right_product_id", "r"}, {"duration", 2500.0}})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.event->name(), c.name);
        EXPECT_EQ(c.event->toParameters(), c.parameters) << c.name;
    }
    EXPECT_EQ(Promo(Promo::EventAction::click, promo, info()).name(), "promo_message_click");
    EXPECT_EQ(Promo(Promo::EventAction::hide, promo, info()).name(), "promo_message_hide");
}

TEST(BrowsingEventsTest, StripTypeOfEverySectionType) {
    const std::vector<std::pair<SectionTypes, std::optional<std::string_view>>> cases = {
        {SectionTypes::header, "header"},           {SectionTypes::banners, "banner"},
        {SectionTypes::carousel, std::nullopt},     {SectionTypes::share, "share_the_app"},
        {SectionTypes::shelf, "shelf"},             {SectionTypes::store, "store_locator"},
        {SectionTypes::loyalty, std::nullopt},      {SectionTypes::folder, "folder"},
        {SectionTypes::rate, "rate_the_app"},       {SectionTypes::orders, "orders"},
        {SectionTypes::dailyDeals, "daily_deals"},  {SectionTypes::timeSlots, "delivery_time_slots"},
        {SectionTypes::videoBanners, "video_banner"}, {SectionTypes::greetings, "welcome"},
        {SectionTypes::maintenance, std::nullopt},  {SectionTypes::externalUrl, std::nullopt},
        {SectionTypes::unsupported, std::nullopt},
    };
    for (const auto& [section, expected] : cases) {
        const auto item = homePageItemFromSectionType(section);
        ASSERT_EQ(item.has_value(), expected.has_value()) << toString(section);
        if (item) {
            EXPECT_EQ(toString(*item), *expected);
        }
    }
}

TEST(BrowsingEventsTest, RawValuesRoundTripAndUnknownTextsGiveNothing) {
    for (const char* text : {"header", "sub_header", "promotion_carousel", "update_the_app", "footer"}) {
        const auto item = homePageItemFromString(text);
        ASSERT_TRUE(item) << text;
        EXPECT_EQ(toString(*item), text);
    }
    for (const char* text : {"multi_shelf", "home_page", "deep_link", "cart_select", "launch"}) {
        const auto action = shelfChangeActionFromString(text);
        ASSERT_TRUE(action) << text;
        EXPECT_EQ(toString(*action), text);
    }
    EXPECT_EQ(shelfChangeContextFromString("cart"), ShelfChangeEvent::Context::cart);
    EXPECT_EQ(sectionTypesFromString("welcome_message"), SectionTypes::greetings);
    EXPECT_EQ(toString(SectionTypes::dailyDeals), "daily_deals");
    EXPECT_EQ(notificationButtonActionTypeFromString("add_to_cart"), NotificationButtonActionType::addToCart);
    EXPECT_FALSE(homePageItemFromString("Header"));
    EXPECT_FALSE(shelfChangeActionFromString("voice"));
    EXPECT_FALSE(sectionTypesFromString("greetings"));
    EXPECT_FALSE(notificationButtonActionTypeFromString("add-to-cart"));
}

}  // namespace
}  // namespace kartova
