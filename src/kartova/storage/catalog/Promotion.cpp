#include "kartova/storage/catalog/Promotion.hpp"

#include "kartova/util/JsonParser.hpp"
#include "kartova/storage/catalog/ProductVariant.hpp"
#include "objectdb/BulkValues.hpp"

#include <nlohmann/json.hpp>

#include <array>
#include <charconv>
#include <chrono>

namespace kartova {

namespace {

constexpr std::array<std::string_view, 11> kPromoTypeStrings = {
    "empty",
    "new_price",
    "buy_x_for_y",
    "buy_x_get_y",
    "buy_x_get_y_with_z_discount_off",
    "buy_x_get_y_with_z_percent_off",
    "other",
    "coupon",
    "spend_x_get_y_off",
    "popup_product",
    "bold_price",
};

// A member read as text: strings as they are, numbers in their JSON form, else "".
std::string textMember(const Json& object, const char* name) {
    auto it = object.find(name);
    if (it == object.end() || it->is_null()) return {};
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number()) return it->dump();
    return {};
}

// A member read as integer: numbers (fractions cut off) and texts of whole numbers, else 0.
std::int64_t integerMember(const Json& object, const char* name) {
    auto it = object.find(name);
    if (it == object.end()) return 0;
    if (it->is_number_integer()) return it->get<std::int64_t>();
    if (it->is_number_float()) return static_cast<std::int64_t>(it->get<double>());
    if (it->is_string()) {
        const auto& s = it->get_ref<const std::string&>();
        std::int64_t value = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
        if (ec == std::errc() && end == s.data() + s.size()) return value;
    }
    return 0;
}

}  // namespace

std::optional<PromotionCatalogType> promotionCatalogTypeFromRaw(std::int64_t rawValue) {
    if (rawValue < 0 || rawValue > 10) return std::nullopt;
    return static_cast<PromotionCatalogType>(rawValue);
}

std::string_view promoTypeString(PromotionCatalogType type) {
    return kPromoTypeStrings[static_cast<std::size_t>(type)];
}

Promotion::Promotion() : Record() {
    const double now =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    set("promotionStartDate", db::Date{now});
    set("promotionEndDate", db::Date{now});
}

const db::ObjectSchema& Promotion::schema() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("Promotion")
                                          .string("promotionId").primaryKey()
                                          .string("promotionDescription")
                                          .date("promotionStartDate")
                                          .date("promotionEndDate")
                                          .integer("promotionLimit")
                                          .string("promotionAttributes")
                                          .doubleValue("promotionMinimumPurchase")
                                          .string("promotionIcon")
                                          .integer("promotionPriority")
                                          .integer("promotionType")
                                          .string("promotionLink")
                                          .boolean("multiPromotion").defaultValue(true)
                                          .boolean("promotionIsLoyalty").defaultValue(true)
                                          .boolean("promotionIsOnlyForLoyaltyUsers").defaultValue(true)
                                          .boolean("promotionIsPersonal").defaultValue(true)
                                          .boolean("promotionIsCoupon").defaultValue(true)
                                          .backlinks("promotionProductVariants", "ProductVariant",
                                                     "productVariantInventoryPromotions")
                                          .ignored("buyUnits")
                                          .ignored("getUnits")
                                          .ignored("newPrice")
                                          .ignored("units")
                                          .ignored("discount")
                                          .ignored("messageType")
                                          .ignored("unitsTotal")
                                          .ignored("getPrice")
                                          .ignored("promotedProduct")
                                          .build();
    return s;
}

const Promotion::Fields& Promotion::fields() const {
    static const Fields empty;
    return fields_ ? *fields_ : empty;
}

db::Results<ProductVariant> Promotion::promotionProductVariants() const {
    return backlinks<ProductVariant>("promotionProductVariants");
}

void Promotion::parseAttributes() {
    if (promotionType() < 1) return;
    const Json object = [&] {
        auto parsed = JsonParser::parse(promotionAttributes());
        return parsed && parsed->is_object() ? std::move(*parsed) : Json::object();
    }();
    Fields f;
    f.newPrice = textMember(object, "price");
    f.buyUnits = integerMember(object, "buyUnits");
    f.getUnits = integerMember(object, "getUnits");
    f.units = integerMember(object, "units");
    f.discount = integerMember(object, "discount");
    f.messageType = integerMember(object, "message_type");
    f.unitsTotal = integerMember(object, "buyXitems");
    f.getPrice = textMember(object, "getPrice");
    f.promotedProduct = textMember(object, "promotedProduct");
    if (f.buyUnits == 0) f.buyUnits = f.unitsTotal;
    if (f.getUnits == 0) f.getUnits = f.unitsTotal;
    if (f.units == 0) f.units = f.unitsTotal;
    if (f.newPrice.empty()) f.newPrice = f.getPrice;
    if (fields_) {
        *fields_ = std::move(f);
    } else {
        fields_ = std::make_shared<Fields>(std::move(f));
    }
}

std::vector<std::string> Promotion::getBuyRangeProducts() const {
    std::vector<std::string> ids;
    if (!isManaged()) return ids;
    // A promotion over a whole aisle has thousands of variants: their ids in one read, not a
    // record loaded for each.
    const auto values = db::columnValues(promotionProductVariants().core(), "productVariantId");
    ids.reserve(values.size());
    for (const auto& value : values) ids.push_back(value.isNull() ? std::string() : value.asString());
    return ids;
}

std::optional<PromotionCatalogType> Promotion::getPromotionType() const {
    return promotionCatalogTypeFromRaw(promotionType());
}

}  // namespace kartova
