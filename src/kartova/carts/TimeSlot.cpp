#include "kartova/carts/TimeSlot.hpp"

namespace kartova {

const db::ObjectSchema& TimeSlot::schema() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("TimeSlot")
                                          .optionalString("price")
                                          .optionalString("delimeterDate")
                                          .optionalString("endDate")
                                          .string("slotId")
                                          .optionalString("startTime")
                                          .optionalDate("validUntil")
                                          .ignored("startInterval")
                                          .ignored("endInterval")
                                          .ignored("textForAddressDelivery")
                                          .build();
    return s;
}

}  // namespace kartova
