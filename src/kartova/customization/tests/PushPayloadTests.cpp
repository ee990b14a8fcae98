#include "kartova/slots/CartPushContainer.hpp"
#include "kartova/customization/push/DefaultCartPushNotificationHandler.hpp"

#include "foundation/JsonReader.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

Json payloadWith(const char* member, const Json& value) {
    return Json{{"type", "kartova.cart.changed"}, {member, value}};
}

TEST(CartPushContainerTest, RecordsAreReadFromJsonTextEachFallingBackOnItsOwn) {
    const Json payload = {
        {"type", "kartova.cart.product.changed"},
        {"cart", R"({"name":"Home","status":"cart","cartId":42})"},
        {"performer", R"({"avatar":null,"mobilePhone":"+972541234567","userId":7,"firstName":"Noa"})"},
        {"product", "{broken"},
        {CartPushContainer::messageIdKey, 99},
        {"aps", {{"alert", "ignored"}}},
    };
    const auto container = CartPushContainer::fromPayload(payload);
    EXPECT_EQ(container.type, "kartova.cart.product.changed");
    ASSERT_TRUE(container.cart);
    EXPECT_EQ(container.cart->name, "Home");
    EXPECT_EQ(container.cart->cartId, 42);
    ASSERT_TRUE(container.performer);
    EXPECT_EQ(container.performer->mobilePhone, "+972541234567");
    EXPECT_FALSE(container.performer->avatar);  // JSON null reads as absent
    EXPECT_EQ(container.performer->firstName, "Noa");
    EXPECT_FALSE(container.performer->lastName);
    EXPECT_FALSE(container.product);
    EXPECT_EQ(container.id, 99);
}

TEST(CartPushContainerTest, MembersOfTheWrongShapeGiveNoRecord) {
    struct Case {
        const char* member;
        Json value;
        bool present;
    };
    const std::vector<Case> cases = {
        {"cart", Json{{"cartId", 1}}, false},                         // a nested object, not JSON text
        {"cart", R"({"cartId":"1"})", false},                         // cartId as a string
        {"cart", R"({"cartId":1})", true},                            // name may be missing
        {"cart", R"({"cartId":1,"name":5})", false},                  // optional member of the wrong type
        {"cart", R"([{"cartId":1}])", false},                         // an array
        {"cart", R"(17)", false},                                     // not an object or array
        {"product", R"({"productId":"p","quantity":3})", false},      // quantity as a number
        {"product", R"({"productId":"p","quantity":"3"})", true},
        {"performer", R"({"userId":3})", false},                      // no mobilePhone
        {"performer", R"({"mobilePhone":"+1","userId":3.0})", true},  // a whole number with a fraction part
        {"performer", R"({"mobilePhone":"+1","userId":true})", false},
    };
    for (const auto& c : cases) {
        const auto container = CartPushContainer::fromPayload(payloadWith(c.member, c.value));
        const bool present = std::string(c.member) == "cart"      ? container.cart.has_value()
                             : std::string(c.member) == "product" ? container.product.has_value()
                                                                  : container.performer.has_value();
        EXPECT_EQ(present, c.present) << c.member << " " << c.value.dump();
    }
}

TEST(CartPushContainerTest, OnlyTypeGivesRandomNonNegativeIdsDrawnIndependently) {
    const Json payload = {{"type", "kartova.cart.changed"}, {CartPushContainer::messageIdKey, "not an integer"}};
    const auto first = CartPushContainer::fromPayload(payload);
    const auto second = CartPushContainer::fromPayload(payload);
    EXPECT_EQ(first.type, "kartova.cart.changed");
    EXPECT_FALSE(first.cart || first.performer || first.product);
    EXPECT_GE(first.id, 0);
    EXPECT_GE(second.id, 0);
    EXPECT_NE(first.id, second.id);
    EXPECT_FALSE(CartPushContainer::fromPayload(Json{{"type", 5}}).type);
}

TEST(CartPushContainerTest, KeyedFormNestsRecordsAndRoundTrips) {
    CartPushContainer container;
    container.type = "kartova.cart.user.added";
    container.cart = CartPushObject{.name = std::nullopt, .status = "checkout", .cartId = 3};
    container.product = CartProductPushObject{.productId = "p1", .quantity = "2"};
    container.id = 12;
    const Json json = container.toJson();
    EXPECT_FALSE(json["cart"].contains("name"));  // absent optional left out
    EXPECT_EQ(json["id"], 12);
    EXPECT_EQ(CartPushContainer::fromJson(json), container);
    EXPECT_FALSE(CartPushContainer::fromJson(Json{{"type", "x"}}));  // id is required
}

// The banner's title and body are read by type: a member of another type gives the empty text
// (nlohmann's value(key, default) threw out of the handler and ended the app).
TEST(CartPushRequest, AlertMembersOfAnotherTypeGiveEmptyTexts) {
    struct Case {
        const char* aps;
        const char* title;
        const char* body;
    };
    const Case cases[] = {
        {R"({"alert": {"title": "Home", "body": "Noa added milk"}})", "Home", "Noa added milk"},
        {R"({"alert": {"title": 5, "body": ["x"]}})", "", ""},
        {R"({"alert": {"title": null, "body": {"text": "x"}}})", "", ""},
        {R"({"alert": {"title": true, "body": "Noa added milk"}})", "", "Noa added milk"},
        {R"({"alert": "Noa added milk"})", "", "Noa added milk"},
        {R"({"alert": 7})", "", ""},
        {R"("aps")", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.aps);
        const auto payload = foundation::parseJson(std::string(R"({"type": "kartova.cart.changed", "aps": )") + c.aps + "}");
        ASSERT_TRUE(payload);
        std::vector<notifications::NotificationRequest> requests;
        const auto keep = [&requests](notifications::NotificationRequest request) { requests.push_back(std::move(request)); };
        DefaultCartPushNotificationHandler("cart.changed").fetchRequest(*payload, keep);
        DefaultCartUserAddedHandler("cart.user.added").fetchRequest(*payload, keep);
        ASSERT_EQ(requests.size(), 2u);
        for (const auto& request : requests) {
            EXPECT_EQ(request.title, c.title);
            EXPECT_EQ(request.body, c.body);
        }
        EXPECT_EQ(requests[0].categoryIdentifier, "kartova.cart");
        EXPECT_EQ(requests[1].categoryIdentifier, "kartova.cart.invite");
    }
}

}  // namespace
}  // namespace kartova
