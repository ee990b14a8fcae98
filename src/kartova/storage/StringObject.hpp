#pragma once

#include "objectdb/Database.hpp"

#include <string>

namespace kartova {

/// Wraps one text, for lists of plain values inside other records.
class StringObject : public db::Record<StringObject> {
public:
    StringObject() = default;
    explicit StringObject(std::string value) { set("stringValue", value); }
    explicit StringObject(db::Object object) : Record(std::move(object)) {}
    static const db::ObjectSchema& schema();

    std::string stringValue() const { return get<std::string>("stringValue"); }
};

}  // namespace kartova
