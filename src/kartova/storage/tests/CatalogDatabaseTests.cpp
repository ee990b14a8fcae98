#include "CatalogTest.hpp"

#include <gmock/gmock.h>

namespace kartova {
namespace {

TEST(CatalogCompactionTest, ThresholdsAreStrict) {
    struct Case {
        std::uint64_t total, used;
        bool compact;
    };
    constexpr std::uint64_t mib100 = 104'857'600;
    for (const auto& c : {Case{mib100, 0, false}, Case{mib100 + 1, 70'000'000, true},
                          Case{mib100 + 1, 80'000'000, false}, Case{10'000'000'000, 7'000'000'000, false},
                          Case{10'000'000'000, 6'999'999'999, true}, Case{1000, 1, false}}) {
        EXPECT_EQ(Manager::shouldCompactCatalog(c.total, c.used), c.compact) << c.total << " / " << c.used;
    }
}

class CatalogDatabaseTest : public test::CatalogTest {};

TEST_F(CatalogDatabaseTest, DefaultConfigurationOpensTheCatalogue) {
    const auto configuration = db::Configuration::defaultConfiguration();
    EXPECT_EQ(configuration.file, root() / "catalog.kdb");
    EXPECT_EQ(configuration.schemaVersion, 5u);
    std::vector<std::string> names;
    for (const auto* schema : db().schema()) names.push_back(schema->className());
    EXPECT_THAT(names, ::testing::ElementsAre("Categories", "Content", "ContentVideo", "ContentVideoProduct",
                                              "ContentProduct", "Inventory", "Promotion", "Retailer", "Store", "Product",
                                              "ProductAttribute", "Attribute", "ProductVariant"));
    EXPECT_TRUE(configuration.shouldCompactOnLaunch(104'857'601, 1));
}

TEST_F(CatalogDatabaseTest, OlderSchemaVersionOpensUnchanged) {
    const auto file = root() / "old.kdb";
    {
        db::Configuration old;
        old.file = file;
        old.schemaVersion = 4;
        old.objectTypes = Manager::platformRealmClasses();
        auto database = db::Database::open(old);
        ASSERT_NE(database, nullptr);
        database->write([&] { database->create("Product", {{"productId", "kept"}, {"productName", "Milk"}}); });
    }
    Manager::platformRealmConfigurator(file);
    auto database = db::Database::open();
    ASSERT_NE(database, nullptr);
    EXPECT_EQ(database->schemaVersion(), 5u);
    EXPECT_EQ(database->object<Product>(db::Value("kept"))->productName(), "Milk");
}

}  // namespace
}  // namespace kartova
