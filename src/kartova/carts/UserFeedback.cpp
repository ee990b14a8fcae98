#include "kartova/carts/UserFeedback.hpp"

namespace kartova {

const db::ObjectSchema& UserFeedback::schema() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("UserFeedback")
                                          .string("email")
                                          .integer("rate").primaryKey()
                                          .boolean("isSent")
                                          .build();
    return s;
}

const db::ObjectSchema& UserReport::schema() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("UserReport")
                                          .string("text").primaryKey()
                                          .string("email")
                                          .boolean("isSent")
                                          .build();
    return s;
}

}  // namespace kartova
