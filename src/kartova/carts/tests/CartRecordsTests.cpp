#include "CartsTest.hpp"

#include "demobackend/BrenmoorResources.hpp"
#include "foundation/Date.hpp"
#include "foundation/SharedInstances.hpp"
#include "support/SourceDir.hpp"

namespace kartova {
namespace {

using cartstest::CartsTest;

TEST_F(CartsTest, NewRecordsCarryTheirDefaults) {
    const Cart cart;
    EXPECT_EQ(cart.cartId(), -1);
    EXPECT_EQ(cart.userId(), -1);
    EXPECT_EQ(cart.uniqLocalId(), 0);
    EXPECT_EQ(cart.status(), "-999");
    EXPECT_EQ(cart.permissionId(), "");
    EXPECT_FALSE(cart.name());
    EXPECT_FALSE(cart.deleted());
    EXPECT_FALSE(cart.needUpdate());

    const CartProduct line;
    EXPECT_EQ(line.price(), -1);
    EXPECT_EQ(line.uniqLocalID(), -1);
    EXPECT_EQ(line.cartUniqId(), -1);
    EXPECT_EQ(line.ownerId(), -1);
    EXPECT_TRUE(line.productInStock());
    EXPECT_EQ(line.productId(), "");
    EXPECT_EQ(line.quantity(), 0);

    const UserInCart member;
    EXPECT_EQ(member.userId(), -999);
    EXPECT_EQ(member.permissionId(), "-999");
    for (const auto& text : {member.mobilePhone(), member.avatar(), member.firstName(), member.lastName(),
                             member.createdAt(), member.updatedAt()}) {
        ASSERT_TRUE(text);
        EXPECT_EQ(*text, "");
    }
}

TEST_F(CartsTest, ShareStatusTextsAreExactAndCaseSensitive) {
    const std::vector<std::pair<Cart::ShareStatus, std::string>> table{
        {Cart::ShareStatus::cart, "cart"}, {Cart::ShareStatus::checkout, "checkout"}, {Cart::ShareStatus::order, "order"}};
    for (const auto& [status, text] : table) {
        EXPECT_EQ(toString(status), text);
        EXPECT_EQ(shareStatusFromString(text), status);
    }
    for (const auto* text : {"Checkout", "CART", "", " order", "-999"}) EXPECT_FALSE(shareStatusFromString(text)) << text;
}

TEST_F(CartsTest, DefaultNameIsTakenOnceForTheRunInUTC) {
    // 2026-12-17 23:59:30 UTC, just before midnight.
    clock().setWallTime(1797551970);
    const auto first = Cart::defaultName();
    EXPECT_TRUE(first.ends_with(" 17.12.26")) << first;
    clock().advance(60);  // past midnight UTC
    EXPECT_EQ(Cart::defaultName(), first);
    // A new run (the shared instances reset, as between tests or gallery screens) names afresh.
    foundation::resetSharedInstances();
    EXPECT_TRUE(Cart::defaultName().ends_with(" 18.12.26")) << Cart::defaultName();
}

// The name's word follows the language the shopper reads at the moment the basket is made; only
// the day is kept for the run (a basket made after a change of language does not read in the
// old one).
TEST_F(CartsTest, DefaultNameReadsInTheLanguageOfTheMomentAndKeepsTheRunsDay) {
    demo::installBrenmoorFiles(test::sourceDir() / "tools/demo-backend/fixtures", makeTempDir("bundle"));
    clock().setWallTime(1797551970);  // 2026-12-17 23:59:30 UTC
    demo::speakBrenmoor("he");
    drain();
    EXPECT_EQ(Cart::defaultName(), "\u05E8\u05E9\u05D9\u05DE\u05D4 17.12.26");
    clock().advance(60);
    demo::speakBrenmoor("en");
    drain();
    EXPECT_EQ(Cart::defaultName(), "List 17.12.26");
}

TEST_F(CartsTest, RefreshQuantityCapsAtTheProductMaximum) {
    const auto capped = pricedProduct("p-10", 2.5, 10);
    const auto open = pricedProduct("p-open", 2.5);
    const std::vector<std::tuple<std::int64_t, std::optional<Product>, std::int64_t>> table{
        {12, capped, 10}, {4, capped, 4}, {12, std::nullopt, 12}, {12, open, 12}};
    for (const auto& [quantity, product, expected] : table) {
        CartProduct line;
        line.set("quantity", quantity);
        line.refreshQuantity(product);
        EXPECT_EQ(line.quantity(), expected);
    }
}

TEST_F(CartsTest, RolesComeFromPermissionTexts) {
    const std::vector<std::pair<std::string, std::optional<Cart::Permission>>> table{
        {"owner", Cart::Permission::owner},
        {"pending", Cart::Permission::pending},
        {"editor", Cart::Permission::member},
        {"-999", std::nullopt},
        {"", std::nullopt}};
    for (const auto& [text, role] : table) {
        Cart cart;
        cart.set("permissionId", text);
        EXPECT_EQ(cart.permission(), role) << text;
        UserInCart member;
        member.set("permissionId", text);
        EXPECT_EQ(member.status().has_value(), role.has_value()) << text;
    }
    UserInCart pending;
    pending.set("permissionId", std::string("pending"));
    EXPECT_EQ(pending.status(), UserInCartStatus::pending);
}

TEST_F(CartsTest, SharedMeansATopicAndAnotherMember) {
    auto cart = storedCart({{"uniqLocalId", 1}, {"topic", "10042_cart_7"}});
    EXPECT_FALSE(cart.isShared());  // no members
    userDB()->write([&] {
        cart.usersInCart().append(
            UserInCart(userDB()->create("UserInCart", {{"userId", 5}, {"mobilePhone", "+972500000001"}})));
    });
    EXPECT_TRUE(cart.isShared());
    userDB()->write([&] { cart.set("topic", std::string()); });
    EXPECT_FALSE(cart.isShared());
}

TEST_F(CartsTest, TimestampsAreWrittenAndReadAsISO8601) {
    const auto stamp = DefaultCartsService::timestamp();
    ASSERT_EQ(stamp.size(), 24u) << stamp;
    EXPECT_EQ(stamp.back(), 'Z');
    EXPECT_EQ(stamp[10], 'T');

    foundation::TimeZone::setCurrent(foundation::TimeZone::fixed(2 * 3600));
    const double base = 1797508800;  // 2026-12-17T12:00:00Z
    const std::vector<std::pair<std::string, std::optional<double>>> table{
        {"2026-12-17T12:00:00.000Z", base},
        {"2026-12-17T12:00:00Z", base},
        {"2026-12-17T14:00:00+02:00", base},
        {"2026-12-17T12:00:00.123456Z", base + 0.123},
        {"2026-12-17 12:00:00.5Z", base + 0.5},
        {"2026-12-17 14:00:00.000000", base},  // no zone: the device's
        {"17/12/2026, 12:00", std::nullopt},
        {"", std::nullopt},
        {"2026-13-17T12:00:00Z", std::nullopt}};
    for (const auto& [text, expected] : table) {
        const auto parsed = DefaultCartsService::parseTimestamp(text);
        ASSERT_EQ(parsed.has_value(), expected.has_value()) << text;
        if (expected) {
            EXPECT_NEAR(*parsed, *expected, 0.0015) << text;
        }
    }
    foundation::TimeZone::setCurrent(std::nullopt);
}

TEST_F(CartsTest, ApplicationIdFollowsThePlatform) {
    const std::vector<std::pair<PlatformId, std::int64_t>> table{
        {PlatformId::vantrel, 53},   {PlatformId::pickorra, 56}, {PlatformId::pastiel, 10600},
        {PlatformId::merivane, 167}, {PlatformId::velmstad, 55}, {PlatformId::brenmoor, 10042},
        {PlatformId::dunholt, 43},   {PlatformId::halvessa, 10197}};
    for (const auto& [platform, id] : table) {
        ExtractedLogic::setPlatformID(platform);
        EXPECT_EQ(DefaultCartsService::applicationId(), id);
    }
    ExtractedLogic::setPlatformID(PlatformId::dunholt);
    EXPECT_EQ(DefaultCartsService::cartTopic(812), "43_cart_812");
    ExtractedLogic::setPlatformID(PlatformId::unknown);
    EXPECT_EQ(DefaultCartsService::applicationId(), -999);
    storeInFile(DataStorageIdentificators::platform, Json{{"platformData", {{"platform_id", 77}}}});
    EXPECT_EQ(DefaultCartsService::applicationId(), 77);
}

}  // namespace
}  // namespace kartova
