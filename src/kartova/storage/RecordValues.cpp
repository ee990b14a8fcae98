#include "kartova/storage/RecordValues.hpp"

#include "kartova/storage/ManagerLocalDatabase.hpp"

#include "objectdb/Error.hpp"
#include "objectdb/List.hpp"

#include <nlohmann/json.hpp>

#include <string>

namespace kartova {
namespace {

const db::ObjectSchema* findType(const std::vector<const db::ObjectSchema*>& types, const std::string& name) {
    for (const auto* type : types) {
        if (type->className() == name) return type;
    }
    return nullptr;
}

db::Value scalarOf(const Json& json) {
    if (json.is_boolean()) return db::Value(json.get<bool>());
    if (json.is_number_unsigned()) return db::Value(static_cast<std::int64_t>(json.get<std::uint64_t>()));
    if (json.is_number_integer()) return db::Value(json.get<std::int64_t>());
    if (json.is_number_float()) return db::Value(json.get<double>());
    if (json.is_string()) return db::Value(json.get<std::string>());
    if (json.is_null()) return db::Value();
    throw db::Error("Not a scalar: " + json.dump());
}

db::Object build(const db::ObjectSchema& schema, const Json& value, const std::vector<const db::ObjectSchema*>& types);

void setProperty(db::Object& object, const db::Property& property, const Json& json,
                 const std::vector<const db::ObjectSchema*>& types) {
    switch (property.type) {
        case db::PropertyType::backlinks: return;  // computed, never set
        case db::PropertyType::link: {
            if (json.is_null()) {
                object.setLink(property.name, db::Object());
                return;
            }
            const auto* target = findType(types, property.targetClass);
            if (!target) throw db::Error("Unknown record type " + property.targetClass);
            object.setLink(property.name, build(*target, json, types));
            return;
        }
        case db::PropertyType::linkList: {
            if (!json.is_array()) throw db::Error("Property '" + property.name + "' needs an array");
            const auto* target = findType(types, property.targetClass);
            if (!target) throw db::Error("Unknown record type " + property.targetClass);
            auto list = object.listCore(property.name);
            list.removeAll();
            for (const auto& element : json) list.append(build(*target, element, types));
            return;
        }
        case db::PropertyType::stringList:
        case db::PropertyType::integerList: {
            if (!json.is_array()) throw db::Error("Property '" + property.name + "' needs an array");
            auto list = object.listCore(property.name);
            list.removeAll();
            for (const auto& element : json) list.appendValue(scalarOf(element));
            return;
        }
        case db::PropertyType::date:
            // Dates travel as text as often as as seconds.
            if (json.is_string()) {
                object.setValueFromText(property.name, json.get<std::string>());
                return;
            }
            break;
        default: break;
    }
    object.setValue(property.name, scalarOf(json));
}

db::Object build(const db::ObjectSchema& schema, const Json& value, const std::vector<const db::ObjectSchema*>& types) {
    db::Object object(schema);
    const auto& properties = schema.properties();
    if (value.is_object()) {
        for (const auto& property : properties) {
            const auto it = value.find(property.name);
            if (it != value.end()) setProperty(object, property, *it, types);
        }
    } else if (value.is_array()) {
        std::size_t next = 0;
        for (const auto& property : properties) {
            if (property.type == db::PropertyType::backlinks) continue;
            if (next >= value.size()) break;
            setProperty(object, property, value[next++], types);
        }
    } else {
        throw db::Error("Records are made from a dictionary or an array");
    }
    return object;
}

}  // namespace

std::optional<db::Object> makeRecord(const db::ObjectSchema& schema, const Json& value,
                                     const std::vector<const db::ObjectSchema*>& types) {
    try {
        return build(schema, value, types);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<db::Object> makeRecord(const db::ObjectSchema& schema, const Json& value) {
    return makeRecord(schema, value, Manager::localRealmClasses());
}

}  // namespace kartova
