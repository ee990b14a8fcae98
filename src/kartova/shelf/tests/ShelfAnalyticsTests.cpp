#include "kartova/shelf/ShelfAnalytics.hpp"

#include "kartova/shelfparts/ShelfProvider.hpp"

#include "support/KartovaTest.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace kartova {
namespace {

class ShelfAnalyticsTest : public test::KartovaTest {};

TEST_F(ShelfAnalyticsTest, TheOpenToolFollowsTheShelfMode) {
    using S = ShelfViewControllerState;
    using T = CartEvent::OpenedTool;
    const std::vector<std::pair<S, std::optional<T>>> cases = {
        {S::normalState, std::nullopt},
        {S::categoryViewState, T::categories},
        {S::barcodeViewState, T::scan},
        {S::keyboardState, T::textSearch},
        {S::richContentViewState, T::content},
        {S::richContentFullViewState, T::content},
        {S::productInfoRichContentState, T::content},
        {S::productInfoViewState, std::nullopt},
        {S::cartViewState, std::nullopt},
    };
    for (const auto& [state, tool] : cases) {
        EXPECT_EQ(ShelfAnalytics::openedTool(state), tool) << rawValue(state);
    }
}

TEST_F(ShelfAnalyticsTest, OnlyCategoryAndSearchShelvesNameWhereTheAddCameFrom) {
    struct Case {
        ShelfProviderType type;
        std::optional<std::string> categoryId;
        std::optional<std::string> searchTerm;
    };
    const std::vector<Case> cases = {
        {ShelfProviderType::Category, "c7", std::nullopt},
        {ShelfProviderType::Search, std::nullopt, "milk"},
        {ShelfProviderType::SmartShelf, std::nullopt, std::nullopt},
        {ShelfProviderType::DeepLink, std::nullopt, std::nullopt},
        {ShelfProviderType::RichContent, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const ShelfProvider provider(c.type, ShelfProducts(std::vector<std::string>{"1"}), "c7", nullptr, std::nullopt,
                                     "title", "milk");
        const auto origin = ShelfAnalytics::shelfOrigin(&provider);
        EXPECT_EQ(origin.categoryId, c.categoryId) << toString(c.type);
        EXPECT_EQ(origin.searchTerm, c.searchTerm) << toString(c.type);
    }
    const auto none = ShelfAnalytics::shelfOrigin(nullptr);
    EXPECT_FALSE(none.categoryId || none.searchTerm);
}

TEST_F(ShelfAnalyticsTest, EventsCarryTheirPayloadAndTheShelfScreen) {
    const Json screen = "Smart shelf screen";
    struct Case {
        std::string name;
        Json parameters;
        Json expected;  // the parameters besides the id and the time
    };
    const auto remove = ShelfAnalytics::removeFromCartEvent("p1", CartEvent::Location::shelf, CartEvent::Gesture::tapMinus,
                                                            1500, 2);
    ASSERT_TRUE(remove);
    const std::vector<Case> cases = {
        {ShelfAnalytics::shelfChangeEvent("c7", ShelfChangeEvent::Context::category, ShelfChangeEvent::Action::categorySelect)
             .name(),
         ShelfAnalytics::shelfChangeEvent("c7", ShelfChangeEvent::Context::category, ShelfChangeEvent::Action::categorySelect)
             .toParameters(),
         {{"context_id", "c7"},
          {"shelf_action_type", "category_select"},
          {"shelf_context_type", "category"},
          {"screen_class_name", screen}}},
        {remove->name(),
         remove->toParameters(),
         {{"product_id", "p1"},
          {"location", "shelf"},
          {"gesture", "tap_Minus"},
          {"duration", 1500.0},
          {"amount_of_units", 2},
          {"screen_class_name", screen}}},
        {ShelfAnalytics::stayOnProductsEvent("c", "l", "r", 3200).name(),
         ShelfAnalytics::stayOnProductsEvent("c", "l", "r", 3200).toParameters(),
         {{"cntr_product_id", "c"},
          {"left_product_id", "l"},
          {"right_product_id", "r"},
          {"duration", 3200.0},
          {"screen_class_name", screen}}},
        // Content actions are the one shelf event without a screen.
        {ShelfAnalytics::contentActionEvent(ContentActionEvent::Open{ContentActionEvent::TapActionEventParams("42")}).name(),
         ShelfAnalytics::contentActionEvent(ContentActionEvent::Open{ContentActionEvent::TapActionEventParams("42")})
             .toParameters(),
         {{"content_id", "42"}}},
    };
    const std::vector<std::string> names = {"shelf_change", "remove_product_from_cart", "stay_on_products", "content_open"};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        EXPECT_EQ(c.name, names[i]);
        auto parameters = c.parameters;
        ASSERT_TRUE(parameters.contains("event_id")) << c.name;
        ASSERT_TRUE(parameters.contains("event_timestamp")) << c.name;
        parameters.erase("event_id");
        parameters.erase("event_timestamp");
        EXPECT_EQ(parameters, c.expected) << c.name;
    }
}

TEST_F(ShelfAnalyticsTest, TwoEventsOfOneMillisecondStillDifferByTheirIds) {
    const auto first = ShelfAnalytics::eventInfo();
    const auto second = ShelfAnalytics::eventInfo();
    EXPECT_EQ(first.timestamp(), second.timestamp());
    EXPECT_NE(first.id(), second.id());
    EXPECT_EQ(first.screen(), AnalyticsEvent::Screen::smartShelf);
    EXPECT_EQ(ShelfAnalytics::eventInfo(false).screen(), std::nullopt);
}

TEST_F(ShelfAnalyticsTest, TheStayIsMeasuredOnTheMainClock) {
    const double start = ShelfAnalytics::nowMilliseconds();
    advance(2.5);
    EXPECT_DOUBLE_EQ(ShelfAnalytics::durationSince(start), 2500.0);
}

}  // namespace
}  // namespace kartova
