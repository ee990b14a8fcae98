#include "kartova/api/RecordSerialization.hpp"

#include "foundation/Date.hpp"
#include "objectdb/List.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <vector>

namespace kartova {
namespace {

std::string dateText(const db::Date& date) {
    static const foundation::DateFormatter formatter("yyyy-MM-dd'T'HH:mm:ssZ", foundation::TimeZone::utc());
    return formatter.format(foundation::Date{date.secondsSince1970});
}

Json scalar(const db::Value& value) {
    if (const auto* b = value.getIf<bool>()) return *b;
    if (const auto* i = value.getIf<std::int64_t>()) return *i;
    if (const auto* d = value.getIf<double>()) return *d;
    if (const auto* s = value.getIf<std::string>()) return *s;
    if (const auto* date = value.getIf<db::Date>()) return dateText(*date);
    if (const auto* blob = value.getIf<db::Blob>()) return Json::binary(*blob);
    return nullptr;
}

bool onPath(const std::vector<db::Object>& path, const db::Object& record) {
    return std::any_of(path.begin(), path.end(), [&](const db::Object& o) { return o.isSameObject(record); });
}

Json serialise(const db::Object& record, std::vector<db::Object>& path) {
    Json dictionary = Json::object();
    path.push_back(record);
    for (const auto& property : record.objectSchema().properties()) {
        if (property.type == db::PropertyType::backlinks) continue;
        if (property.isScalar()) {
            const auto value = record.value(property.name);
            if (!value.isNull()) dictionary[property.name] = scalar(value);
        } else if (property.type == db::PropertyType::link) {
            const auto linked = record.linkedObject(property.name);
            if (!linked.isNull() && !onPath(path, linked)) {
                dictionary[property.name] = serialise(linked, path);
            }
        } else if (property.type == db::PropertyType::linkList) {
            Json array = Json::array();
            const auto list = record.listCore(property.name);
            for (std::size_t i = 0; i < list.count(); ++i) {
                const auto element = list.objectAt(i);
                if (element.isNull() || onPath(path, element)) continue;
                array.push_back(serialise(element, path));
            }
            dictionary[property.name] = std::move(array);
        } else {
            // Lists of plain values (gift cards, promotion ids) travel with their values.
            Json array = Json::array();
            const auto list = record.listCore(property.name);
            for (std::size_t i = 0; i < list.count(); ++i) array.push_back(scalar(list.valueAt(i)));
            dictionary[property.name] = std::move(array);
        }
    }
    path.pop_back();
    return dictionary;
}

}  // namespace

Json toDictionary(const db::Object& record) {
    if (record.isNull()) return Json::object();
    std::vector<db::Object> path;
    return serialise(record, path);
}

std::vector<std::string> properties(const db::Object& record) {
    std::vector<std::string> names;
    if (record.isNull()) return names;
    for (const auto& property : record.objectSchema().properties()) {
        if (property.type != db::PropertyType::backlinks) names.push_back(property.name);
    }
    return names;
}

}  // namespace kartova
