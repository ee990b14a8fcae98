#include "kartova/carts/UserFeedback.hpp"

namespace kartova {

UserFeedback::UserFeedback(std::string email, std::int64_t rate) {
    set("email", std::move(email));
    set("rate", rate);
}

const db::ObjectSchema& UserFeedback::schema() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("UserFeedback")
                                          .string("id").primaryKey()
                                          .string("email")
                                          .integer("rate")
                                          .boolean("isSent")
                                          .build();
    return s;
}

UserReport::UserReport(std::string text, std::string email) {
    set("text", std::move(text));
    set("email", std::move(email));
}

const db::ObjectSchema& UserReport::schema() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("UserReport")
                                          .string("id").primaryKey()
                                          .string("text")
                                          .string("email")
                                          .boolean("isSent")
                                          .build();
    return s;
}

}  // namespace kartova
