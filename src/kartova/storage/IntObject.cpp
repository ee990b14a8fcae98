#include "kartova/storage/IntObject.hpp"

namespace kartova {

const db::ObjectSchema& IntObject::schema() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("IntObject").integer("intValue").defaultValue(-1).build();
    return s;
}

}  // namespace kartova
