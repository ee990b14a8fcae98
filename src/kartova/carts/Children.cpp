#include "kartova/carts/Children.hpp"

namespace kartova {

const db::ObjectSchema& Children::schema() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("Children")
                                          .optionalString("name")
                                          .optionalString("yearOfBirth")
                                          .optionalString("dayOfBirth")
                                          .optionalString("monthOfBirth")
                                          .boolean("isABoy")
                                          .ignored("birthDate")
                                          .build();
    return s;
}

const db::ObjectSchema& Interests::schema() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("Interests").optionalString("name").build();
    return s;
}

}  // namespace kartova
