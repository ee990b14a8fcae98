#include "kartova/user/UserCreditCard.hpp"

namespace kartova {

const db::ObjectSchema& UserCreditCard::schema() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("UserCreditCard")
                                          .integer("id").primaryKey().defaultValue(-1)
                                          .optionalString("name")
                                          .optionalString("cardToken")
                                          .optionalString("cardExpirationDate")
                                          .optionalString("lastDigits")
                                          .optionalString("type")
                                          .optionalString("createdAt")
                                          .optionalString("updatedAt")
                                          .build();
    return s;
}

}  // namespace kartova
