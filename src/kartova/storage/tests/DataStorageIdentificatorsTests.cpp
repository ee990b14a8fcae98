#include "kartova/storage/DataStorageIdentificators.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

using D = DataStorageIdentificators;

TEST(DataStorageIdentificatorsTest, NamesAndNumbersOfTheFourStores) {
    struct Case {
        D store;
        std::string_view name;
        int number;
    };
    for (const auto& c : {Case{D::data, "Data", 0}, Case{D::staticData, "StaticData", 1},
                          Case{D::downloaded, "Downloaded", 2}, Case{D::platform, "Platform", 3}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(toString(c.store), c.name);
        EXPECT_EQ(dataStorageIdentificatorsFromString(c.name), c.store);
        EXPECT_EQ(static_cast<int>(c.store), c.number);
    }
}

TEST(DataStorageIdentificatorsTest, OtherNamesAreNoStore) {
    for (std::string_view name : {"", "data", "Data.plist", "Other"}) {
        EXPECT_EQ(dataStorageIdentificatorsFromString(name), std::nullopt) << name;
    }
}

}  // namespace
}  // namespace kartova
