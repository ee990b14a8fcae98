#include "kartova/user/UserMemberShip.hpp"

namespace kartova {

const db::ObjectSchema& UserMemberShip::schema() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("UserMemberShip")
                                          .integer("memberCardID").defaultValue(-1)
                                          .optionalString("login")
                                          .integer("uid").defaultValue(-1)
                                          .boolean("isMember")
                                          .boolean("isOnline")
                                          .boolean("hasClubCard")
                                          .optionalString("cardNumber")
                                          .ignored("pass")
                                          .integer("sourceID").defaultValue(-1)
                                          .integer("points")
                                          .integer("uniqLocalID").primaryKey()
                                          .boolean("deleted")
                                          .optionalString("createdAt")
                                          .optionalString("updatedAt")
                                          .boolean("needUpdate")
                                          .build();
    return s;
}

}  // namespace kartova
