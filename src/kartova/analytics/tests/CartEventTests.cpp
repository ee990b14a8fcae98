#include "AnalyticsTestSupport.hpp"

#include "kartova/analytics/CartEvent.hpp"
#include "kartova/analytics/KovaEventManager.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace kartova {
namespace {

using Location = CartEvent::Location;
using Gesture = CartEvent::Gesture;
using OpenedTool = CartEvent::OpenedTool;

KovaEventInfo info() {
    return KovaEventInfo("ID", "1", AnalyticsEvent::Screen::smartShelf);
}

TEST(CartEventTest, AddEventCarriesOnlyThePresentFields) {
    auto params = CartEvent::AddEventParams::make({.productID = "P1",
                                                   .duration = 2500.0,
                                                   .openedTool = OpenedTool::textSearch,
                                                   .searchTermShelf = "milk",
                                                   .gesture = Gesture::tapMinus,
                                                   .amountOfUnits = 0,
                                                   .location = Location::externalDeepLink});
    ASSERT_TRUE(params);
    auto event = CartEvent::make(CartEvent::AddToCart{params}, info());
    ASSERT_TRUE(event);
    EXPECT_EQ(event->name(), "add_product_tocart");
    EXPECT_EQ(event->toParameters(), (Json{{"product_id", "P1"},
                                          {"location", "external_deeplink"},
                                          {"gesture", "tap_Minus"},
                                          {"amount_of_units", 0},
                                          {"duration", 2500.0},
                                          {"opened_tool", "text_search"},
                                          {"search_term_shelf", "milk"},
                                          {"event_id", "ID"},
                                          {"event_timestamp", "1"},
                                          {"screen_class_name", "Smart shelf screen"}}));
}

TEST(CartEventTest, RemoveEventAlwaysHasProductUnitsAndLocation) {
    CartEvent::RemoveEventParams params;
    params.productID = "P2";
    params.location = Location::checkoutReplaceUndo;
    auto event = CartEvent::make(CartEvent::RemoveFromCart{params}, info());
    ASSERT_TRUE(event);
    EXPECT_EQ(event->name(), "remove_product_from_cart");
    const Json parameters = event->toParameters();
    EXPECT_EQ(parameters["amount_of_units"], 0);
    EXPECT_EQ(parameters["location"], "checkout_replace_undo");
    EXPECT_FALSE(parameters.contains("gesture"));
    EXPECT_FALSE(parameters.contains("duration"));
}

TEST(CartEventTest, MissingPiecesGiveNoEvent) {
    EXPECT_FALSE(CartEvent::AddEventParams::make({.productID = "P1"})) << "no location";
    EXPECT_FALSE(CartEvent::AddEventParams::make({.location = Location::shelf})) << "no product";
    auto params = CartEvent::AddEventParams::make({.productID = "P1", .location = Location::shelf});
    EXPECT_FALSE(CartEvent::make(CartEvent::AddToCart{params}, std::nullopt)) << "no information";
    EXPECT_FALSE(CartEvent::make(CartEvent::AddToCart{std::nullopt}, info())) << "no parameters";
}

TEST(CartEventTest, PromotionTypeUsesItsAnalyticsCode) {
    auto params = CartEvent::AddEventParams::make(
        {.productID = "P1", .promoType = PromotionCatalogType::newPrice, .internalPromoID = "PR9", .location = Location::promo});
    ASSERT_TRUE(params);
    const Json parameters = params->toParameters();
    EXPECT_EQ(parameters["promo_type"], promoTypeString(PromotionCatalogType::newPrice));
    EXPECT_EQ(parameters["internal_promo_id"], "PR9");
}

TEST(CartEventTest, WireTextsRoundTripAndUnknownTextsGiveNothing) {
    EXPECT_EQ(gestureFromString("tap_Minus"), Gesture::tapMinus);
    EXPECT_FALSE(gestureFromString("tap_minus"));
    EXPECT_EQ(cartLocationFromString("product_info"), Location::productInfo);
    EXPECT_EQ(openedToolFromString("categories"), OpenedTool::categories);
    EXPECT_FALSE(openedToolFromString("camera"));
    for (auto location : {Location::shelf, Location::camera, Location::homepage, Location::promo, Location::list,
                          Location::folder, Location::checkout, Location::checkoutReplace})
        EXPECT_EQ(cartLocationFromString(toString(location)), location);
}

}  // namespace
}  // namespace kartova

namespace kartova {
namespace {

class AddToCartAssemblyTest : public analyticstest::AnalyticsTest {
protected:
    void SetUp() override {
        AnalyticsTest::SetUp();
        manager = std::make_shared<KovaEventManager>();
        receiver = std::make_shared<analyticstest::RecordingDelegate>();
        manager->setDelegate(receiver);
    }
    std::shared_ptr<KovaEventManager> manager;
    std::shared_ptr<analyticstest::RecordingDelegate> receiver;
};

TEST_F(AddToCartAssemblyTest, PiecesFromSeveralHandlersMakeOneEventOnBuild) {
    auto& subject = manager->addToCartSubject();
    subject.sendLocation(Location::shelf);
    subject.sendGesture(Gesture::drag);
    subject.sendEventInfo(KovaEventInfo("ID", "1"));
    subject.sendProductID("P1");
    subject.sendAmountOfUnits(3);
    EXPECT_TRUE(receiver->calls().empty());
    EXPECT_TRUE(subject.didSetProperties()[9]);
    subject.build();
    EXPECT_EQ(receiver->calls(),
              (std::vector<std::string>{R"(typed add_product_tocart {"amount_of_units":3,"event_id":"ID",)"
                                        R"("event_timestamp":"1","gesture":"drag","location":"shelf","product_id":"P1"})"}));
    for (bool flag : subject.didSetProperties()) EXPECT_FALSE(flag);
}

TEST_F(AddToCartAssemblyTest, BuildWithoutAProductOrWithNothingPendingSendsNothing) {
    auto& subject = manager->addToCartSubject();
    subject.sendLocation(Location::camera);
    subject.sendEventInfo(KovaEventInfo("ID", "1"));
    subject.build();
    subject.build();
    EXPECT_TRUE(receiver->calls().empty());

    subject.sendEventInfo(KovaEventInfo("ID2", "2"));
    subject.sendLocation(Location::promo);
    subject.sendProductID("P2");
    subject.build();
    ASSERT_EQ(receiver->calls().size(), 1u);
    EXPECT_NE(receiver->calls()[0].find(R"("location":"promo")"), std::string::npos) << "no stale values remain";
}

TEST_F(AddToCartAssemblyTest, AValueSentTwiceDoesNotReachTheNextAdd) {
    auto& subject = manager->addToCartSubject();
    subject.sendEventInfo(KovaEventInfo("ID1", "1"));
    subject.sendEventInfo(KovaEventInfo("ID1-again", "1"));
    subject.sendProductID("P1");
    subject.sendLocation(Location::shelf);
    subject.build();
    subject.sendEventInfo(KovaEventInfo("ID2", "2"));
    subject.sendProductID("P2");
    subject.sendLocation(Location::promo);
    subject.build();
    const auto calls = receiver->calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_NE(calls[0].find(R"("event_id":"ID1")"), std::string::npos) << calls[0];
    EXPECT_NE(calls[1].find(R"("event_id":"ID2")"), std::string::npos) << calls[1];
    EXPECT_NE(calls[1].find(R"("product_id":"P2")"), std::string::npos) << calls[1];
}

}  // namespace
}  // namespace kartova
