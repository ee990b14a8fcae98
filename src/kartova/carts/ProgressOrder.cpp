#include "kartova/carts/ProgressOrder.hpp"

namespace kartova {

const db::ObjectSchema& ProgressOrder::schema() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("ProgressOrder")
                                          .string("orderID").primaryKey()
                                          .string("status")
                                          .boolean("handeled")
                                          .ignored("orderStatus")
                                          .build();
    return s;
}

}  // namespace kartova
