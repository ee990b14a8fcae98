#include "kartova/storage/StringObject.hpp"

namespace kartova {

const db::ObjectSchema& StringObject::schema() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("StringObject").string("stringValue").build();
    return s;
}

}  // namespace kartova
