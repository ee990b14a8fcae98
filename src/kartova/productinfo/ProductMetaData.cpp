#include "kartova/productinfo/ProductMetaData.hpp"


#include <utility>

namespace kartova {
namespace {

constexpr std::string_view kProductMetaDataClassKey = "$class";
constexpr std::string_view kProductMetaDataURLClass = "ProductMetaDataURL";

std::string productMetaDataText(const Json& object, std::string_view key) {
    if (!object.is_object()) return {};
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

bool productMetaDataFlag(const Json& object, std::string_view key) {
    if (!object.is_object()) return false;
    const auto found = object.find(key);
    return found != object.end() && found->is_boolean() && found->get<bool>();
}

const Json* productMetaDataMember(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

}  // namespace

Json ProductMetaDataURL::encode() const {
    return Json{{std::string(kProductMetaDataClassKey), std::string(kProductMetaDataURLClass)},
                {"urlTitleLabelKey", titleText},
                {"isSelfURL", isSelfURL},
                {"forceURLText", forceURL}};
}

std::optional<ProductMetaDataURL> ProductMetaDataURL::decode(const Json& archived) {
    if (!archived.is_object()) return std::nullopt;
    const auto className = productMetaDataText(archived, kProductMetaDataClassKey);
    // Stored under a module prefix or none; any other class is not a link.
    const bool isURL = className == kProductMetaDataURLClass ||
                       (className.size() > kProductMetaDataURLClass.size() &&
                        className.compare(className.size() - kProductMetaDataURLClass.size() - 1, std::string::npos,
                                          "." + std::string(kProductMetaDataURLClass)) == 0);
    if (!isURL) return std::nullopt;
    return ProductMetaDataURL(productMetaDataText(archived, "urlTitleLabelKey"),
                              productMetaDataFlag(archived, "isSelfURL"),
                              productMetaDataText(archived, "forceURLText"));
}

Json ProductMetaData::encode(std::string_view className) const {
    return Json{{std::string(kProductMetaDataClassKey), std::string(className)},
                {"keySearching", keySearching},
                {"depth", depth},
                {"value", value},
                {"isTitle", isTitle},
                {"subtitleValue", subtitleValue},
                {"headTitle", headTitle},
                {"subheadTitle", subheadTitle},
                {"bubbleText", bubbleType},
                {"bubbleImageURL", bubbleImageURL},
                {"isWarning", isWarning},
                {"URLData", urlData ? urlData->encode() : Json()}};
}

ProductMetaData ProductMetaData::decode(const Json& archived) {
    ProductMetaData record;
    record.keySearching = productMetaDataText(archived, "keySearching");
    if (const auto* depth = productMetaDataMember(archived, "depth"); depth && depth->is_number_integer()) {
        record.depth = depth->get<std::int64_t>();
    }
    record.value = productMetaDataText(archived, "value");
    record.isTitle = productMetaDataFlag(archived, "isTitle");
    record.subtitleValue = productMetaDataText(archived, "subtitleValue");
    record.headTitle = productMetaDataText(archived, "headTitle");
    record.subheadTitle = productMetaDataText(archived, "subheadTitle");
    record.bubbleType = productMetaDataText(archived, "bubbleText");
    record.bubbleImageURL = productMetaDataText(archived, "bubbleImageURL");
    record.isWarning = productMetaDataFlag(archived, "isWarning");
    if (const auto* link = productMetaDataMember(archived, "URLData")) {
        if (auto url = ProductMetaDataURL::decode(*link)) {
            record.urlData = std::make_shared<const ProductMetaDataURL>(std::move(*url));
        }
    }
    return record;
}

ExtraAttributeGroup::ExtraAttributeGroup(std::string key, const Json& dict) : key(std::move(key)) {
    const auto* data = productMetaDataMember(dict, "data");
    if (!data || !data->is_object()) return;
    if (const auto* v = productMetaDataMember(*data, "groupedChildren"); v && v->is_boolean()) groupedChildren = v->get<bool>();
    if (const auto* v = productMetaDataMember(*data, "inlineTitleKey"); v && v->is_string()) inlineTitleKey = v->get<std::string>();
    if (const auto* v = productMetaDataMember(*data, "titleIcon"); v && v->is_string()) titleIcon = v->get<std::string>();
    if (const auto* v = productMetaDataMember(*data, "hiddenTitle"); v && v->is_boolean()) hiddenTitle = v->get<bool>();
}

ExtraProperty::ExtraProperty(std::string key, const Json& dict) : key(std::move(key)) {
    const auto* data = productMetaDataMember(dict, "data");
    if (!data || !data->is_object()) return;
    unit = productMetaDataText(*data, "unit");
}

}  // namespace kartova
