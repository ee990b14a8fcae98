#include "kartova/slots/CartPushContainer.hpp"

#include "foundation/JsonReader.hpp"

#include <cmath>
#include <limits>
#include <random>

namespace kartova {
namespace {

// Keyed decoding rules: a required member must be present with its JSON type; an optional one
// may be absent or null, but a value of another type fails the whole record.
struct Reader {
    const Json& json;
    bool ok = true;

    const Json* member(const char* key) const {
        const auto it = json.find(key);
        return it == json.end() ? nullptr : &*it;
    }
    std::string requiredString(const char* key) {
        const Json* value = member(key);
        if (!value || !value->is_string()) {
            ok = false;
            return {};
        }
        return value->get<std::string>();
    }
    std::optional<std::string> optionalString(const char* key) {
        const Json* value = member(key);
        if (!value || value->is_null()) return std::nullopt;
        if (!value->is_string()) {
            ok = false;
            return std::nullopt;
        }
        return value->get<std::string>();
    }
    std::int64_t requiredInteger(const char* key) {
        const Json* value = member(key);
        if (value && value->is_number_integer()) {
            if (value->is_number_unsigned() &&
                value->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                ok = false;
                return 0;
            }
            return value->get<std::int64_t>();
        }
        // A whole number written with a fraction part (5.0) still reads as that integer.
        if (value && value->is_number_float()) {
            const double d = value->get<double>();
            if (std::isfinite(d) && d == std::trunc(d) && d >= -9.2e18 && d <= 9.2e18) {
                return static_cast<std::int64_t>(d);
            }
        }
        ok = false;
        return 0;
    }
};

void putOptional(Json& json, const char* key, const std::optional<std::string>& value) {
    if (value) json[key] = *value;
}

// The record held as JSON text in a string member: none when the member is no string, the text
// is not a JSON object or array, or the record does not decode.
template <class Record>
std::optional<Record> recordFromText(const Json& payload, const char* key) {
    std::string text;
    const auto it = payload.is_object() ? payload.find(key) : payload.end();
    if (it != payload.end() && it->is_string()) text = it->get<std::string>();
    const auto parsed = foundation::parseJson(text);
    if (!parsed || !(parsed->is_object() || parsed->is_array())) return std::nullopt;
    return Record::fromJson(*parsed);
}

std::int64_t randomMessageId() {
    thread_local std::mt19937_64 engine{std::random_device{}()};
    return std::uniform_int_distribution<std::int64_t>(0, std::numeric_limits<std::int64_t>::max())(engine);
}

}  // namespace

std::optional<CartPushObject> CartPushObject::fromJson(const Json& json) {
    if (!json.is_object()) return std::nullopt;
    Reader r{json};
    CartPushObject out;
    out.name = r.optionalString("name");
    out.status = r.optionalString("status");
    out.cartId = r.requiredInteger("cartId");
    return r.ok ? std::optional(out) : std::nullopt;
}

Json CartPushObject::toJson() const {
    Json json = Json::object();
    putOptional(json, "name", name);
    putOptional(json, "status", status);
    json["cartId"] = cartId;
    return json;
}

std::optional<CartPerformerPushObject> CartPerformerPushObject::fromJson(const Json& json) {
    if (!json.is_object()) return std::nullopt;
    Reader r{json};
    CartPerformerPushObject out;
    out.avatar = r.optionalString("avatar");
    out.mobilePhone = r.requiredString("mobilePhone");
    out.userId = r.requiredInteger("userId");
    out.firstName = r.optionalString("firstName");
    out.lastName = r.optionalString("lastName");
    return r.ok ? std::optional(out) : std::nullopt;
}

Json CartPerformerPushObject::toJson() const {
    Json json = Json::object();
    putOptional(json, "avatar", avatar);
    json["mobilePhone"] = mobilePhone;
    json["userId"] = userId;
    putOptional(json, "firstName", firstName);
    putOptional(json, "lastName", lastName);
    return json;
}

std::optional<CartProductPushObject> CartProductPushObject::fromJson(const Json& json) {
    if (!json.is_object()) return std::nullopt;
    Reader r{json};
    CartProductPushObject out;
    out.productId = r.requiredString("productId");
    out.quantity = r.requiredString("quantity");
    return r.ok ? std::optional(out) : std::nullopt;
}

Json CartProductPushObject::toJson() const {
    return Json{{"productId", productId}, {"quantity", quantity}};
}

CartPushContainer CartPushContainer::fromPayload(const Json& payload) {
    CartPushContainer out;
    if (payload.is_object()) {
        if (const auto it = payload.find("type"); it != payload.end() && it->is_string()) {
            out.type = it->get<std::string>();
        }
    }
    out.cart = recordFromText<CartPushObject>(payload, "cart");
    out.performer = recordFromText<CartPerformerPushObject>(payload, "performer");
    out.product = recordFromText<CartProductPushObject>(payload, "product");
    out.id = randomMessageId();
    if (payload.is_object()) {
        if (const auto it = payload.find(messageIdKey); it != payload.end() && it->is_number_integer()) {
            if (!it->is_number_unsigned() ||
                it->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                out.id = it->get<std::int64_t>();
            }
        }
    }
    return out;
}

std::optional<CartPushContainer> CartPushContainer::fromJson(const Json& json) {
    if (!json.is_object()) return std::nullopt;
    Reader r{json};
    CartPushContainer out;
    out.type = r.optionalString("type");
    auto record = [&](const char* key, auto decode) {
        const Json* value = r.member(key);
        using Out = decltype(decode(Json()));
        if (!value || value->is_null()) return Out{};
        auto decoded = decode(*value);
        if (!decoded) r.ok = false;
        return decoded;
    };
    out.cart = record("cart", [](const Json& j) { return CartPushObject::fromJson(j); });
    out.performer = record("performer", [](const Json& j) { return CartPerformerPushObject::fromJson(j); });
    out.product = record("product", [](const Json& j) { return CartProductPushObject::fromJson(j); });
    out.id = r.requiredInteger("id");
    return r.ok ? std::optional(out) : std::nullopt;
}

Json CartPushContainer::toJson() const {
    Json json = Json::object();
    putOptional(json, "type", type);
    if (cart) json["cart"] = cart->toJson();
    if (performer) json["performer"] = performer->toJson();
    if (product) json["product"] = product->toJson();
    json["id"] = id;
    return json;
}

}  // namespace kartova
