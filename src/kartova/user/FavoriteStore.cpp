#include "kartova/user/FavoriteStore.hpp"

#include "kartova/entry/Constants.hpp"

namespace kartova {

const db::ObjectSchema& FavoriteStore::schema() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("FavoriteStore")
                                          .string("favoriteStoreID").primaryKey().defaultValue(emptyStringID)
                                          .boolean("deleted")
                                          .boolean("isUpdated")
                                          .boolean("needUpdate")
                                          .optionalString("updatedAt")
                                          .build();
    return s;
}

}  // namespace kartova
