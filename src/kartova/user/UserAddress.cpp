#include "kartova/user/UserAddress.hpp"

#include "kartova/customization/CustomizationLayer.hpp"
#include "kartova/entry/DefaultDataCustomizationLayer.hpp"

namespace kartova {

const db::ObjectSchema& UserAddress::schema() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("UserAddress")
                                          .integer("addressId").primaryKey().defaultValue(-1)
                                          .integer("uid").defaultValue(-1)
                                          .optionalString("name")
                                          .optionalString("city")
                                          .optionalString("house")
                                          .optionalString("floor")
                                          .optionalString("apartment")
                                          .optionalString("zip")
                                          .optionalString("street")
                                          .optionalString("location")
                                          .optionalString("placeId")
                                          .optionalString("storeId")
                                          .boolean("needUpdate")
                                          .boolean("deleted")
                                          .optionalString("createdAt")
                                          .optionalString("updatedAt")
                                          .optionalBoolean("isDeliveryAvailable")
                                          .build();
    return s;
}

std::string UserAddress::getAddressName() const {
    return CustomizationLayer::current()->data()->getCustomNameFromAddress(*this);
}

}  // namespace kartova
