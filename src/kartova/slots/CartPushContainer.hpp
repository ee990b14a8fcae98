#pragma once

#include "foundation/Json.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace kartova {

/// The shared basket of a shared-basket push.
struct CartPushObject {
    std::optional<std::string> name;
    /// "cart", "checkout" or "order".
    std::optional<std::string> status;
    std::int64_t cartId = 0;

    /// Keyed decoding: none when `cartId` is missing or not a whole JSON number, or an optional
    /// member is neither absent, null nor a string.
    static std::optional<CartPushObject> fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const CartPushObject&) const = default;
};

/// The member whose action caused a shared-basket push.
struct CartPerformerPushObject {
    std::optional<std::string> avatar;
    std::string mobilePhone;
    std::int64_t userId = 0;
    std::optional<std::string> firstName;
    std::optional<std::string> lastName;

    static std::optional<CartPerformerPushObject> fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const CartPerformerPushObject&) const = default;
};

/// The product line a shared-basket push is about; the quantity travels as decimal text.
struct CartProductPushObject {
    std::string productId;
    std::string quantity;

    static std::optional<CartProductPushObject> fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const CartProductPushObject&) const = default;
};

/// One decoded shared-basket push. The backend sends each record as JSON text inside a string
/// member of the payload.
struct CartPushContainer {
    /// The payload member where the push-messaging service puts its message id.
    static constexpr const char* messageIdKey = "message_id";

    std::optional<std::string> type;
    std::optional<CartPushObject> cart;
    std::optional<CartPerformerPushObject> performer;
    std::optional<CartProductPushObject> product;
    /// The messaging service's id when it is an integer, else a random non-negative value.
    std::int64_t id = 0;

    /// Never fails: each record that is missing or does not decode is left absent.
    static CartPushContainer fromPayload(const Json& payload);
    /// Keyed form: records as nested objects, the message id as "id".
    static std::optional<CartPushContainer> fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const CartPushContainer&) const = default;
};

}  // namespace kartova
