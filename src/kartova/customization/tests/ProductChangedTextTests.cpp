#include "CustomizationTest.hpp"

#include "kartova/basket/ContactManager.hpp"
#include "kartova/customization/push/DefaultCartPushNotificationHandler.hpp"
#include "kartova/util/TextOperations.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

class ProductChangedTextTest : public test::CustomizationTest {
protected:
    void SetUp() override {
        CustomizationTest::SetUp();
        useLanguage(Json{{"Notifications",
                          {{"CartUserNotifications",
                            {{"ChangedProductQuantity", changedText},
                             {"In", "in "},
                             {"InSharedBasket", "shared"},
                             {"IncreasedNumberOfItems", addedText},
                             {"DecreasedNumberOfItems", removedText},
                             {"AddedPrefix", "to "},
                             {"RemovedPrefix", "from "}}}}},
                         {"SupportingViews",
                          {{"BasketView", {{"ProductsCountSingle", "item"}, {"ProductsCountPlural", "items"}}}}}});
        writeUser("Cart", Json{{"uniqLocalId", 1},
                               {"cartId", 42},
                               {"products", Json::array({Json{{"uniqLocalID", 10}, {"productId", "unit"}, {"quantity", 2}},
                                                         Json{{"uniqLocalID", 11}, {"productId", "half"}, {"quantity", 0}}})}});
        product("unit", Json{{"productSaleStep", 1.0}, {"productMeasure", 0}});
        product("half", Json{{"productSaleStep", 0.5}, {"productMeasure", 0}});
        product("gram", Json{{"productName", "Cheese"}, {"productSaleStep", 0.1}, {"productMeasure", 1}});
    }

    static CartPushContainer push(std::optional<std::int64_t> cartId, const std::string& productId,
                                  const std::string& quantity) {
        CartPushContainer c;
        if (cartId) c.cart = CartPushObject{.name = "Home", .status = std::nullopt, .cartId = *cartId};
        c.product = CartProductPushObject{.productId = productId, .quantity = quantity};
        return c;
    }

    DefaultCartProductChangedHandler handler{"kartova.cart.product.changed"};
    std::string changedText = "Changed";
    std::string addedText = "Added";
    std::string removedText = "Removed";
};

// The highlighted action is counted in user-perceived characters: a flag, a family joined by
// zero-width joiners, a skin tone and Hebrew points each stay one character.
class ProductChangedEmojiTextTest : public ProductChangedTextTest {
protected:
    void SetUp() override {
        changedText = "\U0001F468\u200D\U0001F469\u200D\U0001F467 \u05D4\u05D5\u05B9\u05E1\u05B7\u05E3";
        addedText = "\U0001F44D\U0001F3FD Added";
        removedText = "\U0001F1EE\U0001F1F1 Removed";
        ProductChangedTextTest::SetUp();
    }
};

TEST_F(ProductChangedEmojiTextTest, ActionLengthsCountGraphemes) {
    const std::vector<std::pair<std::string, std::int64_t>> cases = {{"5", 7}, {"1", 9}, {"2", 6}};
    for (const auto& [quantity, count] : cases) {
        EXPECT_EQ(handler.message(push(42, "unit", quantity)).count, count) << quantity;
    }
}

TEST_F(ProductChangedTextTest, TextsFollowTheQuantityChangeAndTheSaleUnit) {
    using M = ProductChangedNotificationMessage::Message;
    struct Case {
        CartPushContainer container;
        M expected;
    };
    const std::vector<Case> cases = {
        {push(42, "unit", "5"), {"Added 3 items to shared  \u201CHome\u201D", 5}},
        {push(42, "unit", "1"), {"Removed item 1 from shared  \u201CHome\u201D", 7}},
        {push(42, "unit", "2"), {"Changedshared  \u201CHome\u201D", 7}},
        {push(42, "half", "4"), {"Added 2 items to shared  \u201CHome\u201D", 5}},
        {push(42, "gram", "9"), {"ChangedCheese in shared  \u201CHome\u201D", 0}},
        {push(7, "unit", "5"), {"Changed shared Home", 0}},  // basket not stored here
        // Far beyond any real quantity: clamped to the 64-bit range, then scaled as a double.
        {push(42, "unit", "99999999999999999999"), {"Added 9223372036854775808 items to shared  \u201CHome\u201D", 5}},
    };
    for (const auto& c : cases) {
        const auto message = handler.message(c.container);
        EXPECT_EQ(message.text, c.expected.text) << c.container.product->quantity;
        EXPECT_EQ(message.count, c.expected.count) << c.container.product->quantity;
    }
}

TEST_F(ProductChangedTextTest, DisplayNamesPreferTheContactsThenThePushThenTheNumber) {
    writeUser("Contact", Json{{"phoneNumber", "+972521111111"}, {"firstName", "Dana"}, {"lastName", ""}});
    CartPerformerPushObject known{.mobilePhone = "+972521111111", .userId = 1};
    EXPECT_EQ(ContactManager::contactName(known), "\u200F" "Dana ");
    CartPerformerPushObject named{.mobilePhone = "+972529999999", .userId = 2, .firstName = "Avi"};
    EXPECT_EQ(ContactManager::contactName(named), "Avi");
    CartPerformerPushObject bare{.mobilePhone = "+972529999999", .userId = 3};
    EXPECT_EQ(ContactManager::contactName(bare), "+972529999999");
    EXPECT_FALSE(compactedAndJoined({std::nullopt, std::string(" \t")}, " "));
}

}  // namespace
}  // namespace kartova
