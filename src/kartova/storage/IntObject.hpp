#pragma once

#include "objectdb/Database.hpp"

#include <cstdint>

namespace kartova {

/// Wraps one integer, for lists of plain values inside other records.
class IntObject : public db::Record<IntObject> {
public:
    IntObject() = default;
    explicit IntObject(std::int64_t value) { set("intValue", value); }
    explicit IntObject(db::Object object) : Record(std::move(object)) {}
    static const db::ObjectSchema& schema();

    std::int64_t intValue() const { return get<std::int64_t>("intValue"); }
};

}  // namespace kartova
