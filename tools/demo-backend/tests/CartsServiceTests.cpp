#include "BasicAuthorization.hpp"
#include "demobackend/TestBackend.hpp"

#include "support/LoopbackClient.hpp"

#include <httplib.h>

#include <gtest/gtest.h>

namespace kartova::demo {
namespace {

class CartsRoutesTest : public ::testing::Test {
protected:
    /// An account with a phone number and a valid token.
    std::string account(const std::string& name, const std::string& phone, std::int64_t* id = nullptr) {
        const auto user = *backend->state().createUser(name + "@example.com", "pw");
        backend->state().updateUser(user, [&](DemoUser& u) { u.phone = phone; });
        if (id) *id = user;
        return backend->state().issueToken(user);
    }
    httplib::Result call(const std::string& method, const std::string& path, const std::string& token,
                         const Json& body = Json::object()) {
        auto http = test::loopbackClient(backend->baseURL());
        httplib::Headers headers;
        if (!token.empty()) headers.emplace("Authorization", basic(token));
        const auto target = "/api/" + path;
        if (method == "GET") return http.Get(target.c_str(), headers);
        if (method == "DELETE") return http.Delete(target.c_str(), headers, body.dump(), "application/json");
        if (method == "PUT") return http.Put(target.c_str(), headers, body.dump(), "application/json");
        return http.Post(target.c_str(), headers, body.dump(), "application/json");
    }
    static Json data(const httplib::Result& result) { return Json::parse(result->body).at("data"); }

    TestBackend backend;
};

TEST_F(CartsRoutesTest, BasketsBelongToTheirMembers) {
    const auto ann = account("ann", "972500000001");
    const auto ben = account("ben", "972500000002");
    EXPECT_EQ(call("GET", "carts", "")->status, 401);

    const auto created = call("POST", "carts", ann,
                              {{"name", "Home"},
                               {"uniqLocalId", "3"},
                               {"products", {{{"productId", "A"}, {"quantity", 2}}, {{"productId", "Z"}, {"quantity", 0}}}}});
    ASSERT_EQ(created->status, 200);
    const auto id = data(created).at("cartId").get<std::int64_t>();
    const auto list = data(call("GET", "carts", ann));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]["cartId"], id);
    // Lines of quantity 0 are not kept; quantities travel as text.
    ASSERT_EQ(list[0]["products"].size(), 1u);
    EXPECT_EQ(list[0]["products"][0]["productId"], "A");
    EXPECT_EQ(list[0]["products"][0]["quantity"], "2");
    EXPECT_EQ(list[0]["topic"], "10042_cart_" + std::to_string(id));
    EXPECT_EQ(list[0]["users"][0]["permissionId"], "owner");

    // Others see nothing of it.
    EXPECT_TRUE(data(call("GET", "carts", ben)).empty());
    EXPECT_EQ(call("GET", "carts/" + std::to_string(id), ben)->status, 404);
    EXPECT_EQ(call("POST", "carts/" + std::to_string(id) + "/products/A", ben, {{"quantity", 1}})->status, 404);
    EXPECT_EQ(call("GET", "carts/99999999999999999999", ann)->status, 404);
}

TEST_F(CartsRoutesTest, QuantitiesAndStatusesAreChecked) {
    const auto ann = account("ann", "972500000001");
    const auto id = std::to_string(data(call("POST", "carts", ann, {{"name", "Home"}})).at("cartId").get<std::int64_t>());
    EXPECT_EQ(call("POST", "carts/" + id + "/products/A", ann, {{"quantity", "3"}})->status, 400);
    EXPECT_EQ(call("POST", "carts/" + id + "/products/A", ann, {{"quantity", -1}})->status, 400);
    const auto set = call("POST", "carts/" + id + "/products/a%2Fb", ann, {{"quantity", 3}});
    ASSERT_EQ(set->status, 200);
    EXPECT_EQ(data(set)["products"][0]["productId"], "a/b");
    EXPECT_EQ(data(set)["products"][0]["quantity"], "3");
    EXPECT_EQ(call("POST", "carts/" + id + "/status/paid", ann)->status, 400);
    EXPECT_EQ(data(call("POST", "carts/" + id + "/status/checkout", ann))["status"], "checkout");
    EXPECT_EQ(call("DELETE", "carts/" + id + "/products/a%2Fb", ann)->status, 200);
    EXPECT_TRUE(data(call("GET", "carts/" + id, ann))["products"].empty());
}

TEST_F(CartsRoutesTest, SharingAcceptingAndLeaving) {
    std::int64_t benId = 0;
    const auto ann = account("ann", "972500000001");
    const auto ben = account("ben", "972500000002", &benId);
    const auto id = std::to_string(data(call("POST", "carts", ann, {{"name", "Home"}})).at("cartId").get<std::int64_t>());
    EXPECT_EQ(call("POST", "carts/" + id + "/share", ann, {{"externalUserIds", "x"}})->status, 400);
    const auto shared = data(call("POST", "carts/" + id + "/share", ann,
                                  {{"externalUserIds", {std::to_string(benId), "nobody"}}, {"mobilesNotLoginUsers", Json::array()}}));
    EXPECT_EQ(shared["users"].size(), 2u);

    const auto pending = data(call("GET", "carts", ben));
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0]["users"][0]["userId"], benId);
    EXPECT_EQ(pending[0]["users"][0]["permissionId"], "pending");
    EXPECT_EQ(data(call("POST", "carts/" + id + "/accept", ben))["permissionId"], "member");

    // A line set by one member is what the other reads.
    call("POST", "carts/" + id + "/products/A", ben, {{"quantity", 4}});
    EXPECT_EQ(data(call("GET", "carts/" + id, ann))["products"][0]["quantity"], "4");

    // A member leaving keeps the basket; the owner deleting ends it for everyone.
    EXPECT_EQ(call("DELETE", "carts/" + id, ben)->status, 200);
    EXPECT_TRUE(data(call("GET", "carts", ben)).empty());
    EXPECT_EQ(data(call("GET", "carts", ann)).size(), 1u);
    call("POST", "carts/" + id + "/share", ann, {{"externalUserIds", {std::to_string(benId)}}});
    EXPECT_EQ(call("DELETE", "carts/" + id, ann)->status, 200);
    EXPECT_TRUE(data(call("GET", "carts", ben)).empty());
}

}  // namespace
}  // namespace kartova::demo
