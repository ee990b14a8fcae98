// The catalogue file's search tables, kept availability and shelf indexes on the generated
// catalogue: the text search matches exactly what folding every product's texts matches, a delta
// update leaves the search tables and the kept availability current, and a catalogue file of the
// previous schema version gains all of them (and lists indexed with their elements) when it is
// opened.
#include "DeltaFixture.hpp"

#include "CatalogGenerator.hpp"
#include "support/SharedCatalogue.hpp"

#include "kartova/query/ProductManager.hpp"
#include "kartova/query/ProductsFilterType.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/ManagerSearch.hpp"
#include "kartova/storage/SearchIndex.hpp"
#include "kartova/storage/catalog/CatalogRecords.hpp"
#include "kartova/storage/catalog/ProductPredicates.hpp"

#include "objectdb/BulkLists.hpp"
#include "objectdb/tests/SearchIndexCheck.hpp"

#include <gmock/gmock.h>
#include <sqlite3.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <string_view>

namespace kartova::test {
namespace {

namespace gen = catalog_generator;
using Ids = std::vector<std::string>;

gen::CatalogSpec spec() {
    gen::CatalogSpec s;
    s.products = 3000;
    s.variantsPerProduct = 3;
    s.stores = 3;
    s.brands = 40;
    return s;
}

const gen::Catalog& generated() {
    static const gen::Catalog catalog = gen::generate(spec());
    return catalog;
}

Ids sortedIds(const db::Results<Product>& products) {
    Ids ids;
    for (const auto& product : products) ids.push_back(product.productId());
    std::sort(ids.begin(), ids.end());
    return ids;
}

class CatalogSearchTableTest : public DeltaTest {
protected:
    // The generated catalogue's file, written once per share; each test works on a copy.
    static std::filesystem::path writtenOnce() {
        return sharedDatabase("search-tables-catalogue.kdb",
                              [](const std::filesystem::path& into) { gen::writeDatabase(generated(), into); });
    }

    void SetUp() override {
        DeltaTest::SetUp();
        file = root() / "catalogue.kdb";
        ASSERT_FALSE(writtenOnce().empty());
        std::filesystem::copy_file(writtenOnce(), file);
        Manager::platformRealmConfigurator(file);
    }

    // Texts the generator does not write: accents, Hebrew points, a sharp s, quotes.
    void addForeignProducts() {
        seed([](db::Database& database) {
            const std::vector<std::array<const char*, 5>> products = {
                {"x1", "Crème Brûlée", "Délice", "dessert", "150 g"},
                {"x2", "CREME fraiche", "Hollow Farm", "", "CHOCOLATE"},
                {"x3", "שָׁלוֹם Bread", "לחם", "bread", ""},
                {"x4", "O'Reilly's \"Tea\"", "Tea' OR 1=1 --", "tea", ""},
                {"x5", "Straße Milk", "Milchhof", "milk", "1 l"},
            };
            for (const auto& p : products) {
                Product product;
                product.set("productId", std::string(p[0]));
                product.set("productName", std::string(p[1]));
                product.set("productBrand", std::string(p[2]));
                product.set("productKeywords", std::string(p[3]));
                product.set("productSecondTitle", std::string(p[4]));
                database.add(product);
            }
        });
    }

    // What the search predicate must match: every word (any word with " or ") in one of the
    // four folded texts of the product.
    Ids byFoldingEveryProduct(const std::string& text, bool ignoreDiacritics) {
        return byFolding(ProductsFilterType::splitToWords(text), text.find(" or ") != std::string::npos,
                         ignoreDiacritics);
    }

    Ids byFolding(const std::vector<std::string>& words, bool anyWord, bool ignoreDiacritics) {
        auto& folded = foldedTexts[ignoreDiacritics ? 1 : 0];
        if (folded.empty()) {
            for (const auto& product : realm().objects<Product>()) {
                folded.emplace_back(product.productId(),
                                    std::array<std::string, 4>{SearchIndex::fold(product.productName(), ignoreDiacritics),
                                                               SearchIndex::fold(product.productSecondTitle(), ignoreDiacritics),
                                                               SearchIndex::fold(product.productBrand(), ignoreDiacritics),
                                                               SearchIndex::fold(product.productKeywords(), ignoreDiacritics)});
            }
        }
        Ids ids;
        for (const auto& [id, texts] : folded) {
            std::size_t found = 0;
            for (const auto& word : words) {
                const auto folded = SearchIndex::fold(word, ignoreDiacritics);
                if (std::any_of(texts.begin(), texts.end(),
                                [&](const std::string& t) { return t.find(folded) != std::string::npos; })) {
                    ++found;
                }
            }
            if (anyWord ? found > 0 : found == words.size()) ids.push_back(id);
        }
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    Ids searched(const std::string& text, bool ignoreDiacritics) {
        const auto predicate = ProductsFilterType::buildPredicateForSearch(text, ignoreDiacritics);
        EXPECT_TRUE(predicate);
        return predicate ? sortedIds(realm().objects<Product>().filter(*predicate)) : Ids{};
    }

    void expectSearchesMatchTheFolding(const std::vector<std::string>& texts) {
        for (const auto& text : texts) {
            for (const bool ignoreDiacritics : {true, false}) {
                const auto expected = byFoldingEveryProduct(text, ignoreDiacritics);
                EXPECT_EQ(searched(text, ignoreDiacritics), expected)
                    << "'" << text << "' ignoring diacritics: " << ignoreDiacritics;
                // The shelf's search word predicate, one word at a time.
                if (text.find_first_of(" ,|;:-0123456789") == std::string::npos) {
                    EXPECT_EQ(sortedIds(realm().objects<Product>().filter(
                                  Manager::buildPredicate(text, ignoreDiacritics, &realm()))),
                              byFolding({text}, false, ignoreDiacritics))
                        << "'" << text << "'";
                }
            }
        }
    }

    std::int64_t rawCount(const std::string& sql) {
        sqlite3* raw = nullptr;
        EXPECT_EQ(sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* s = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(raw, sql.c_str(), -1, &s, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
        const std::int64_t n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
        sqlite3_finalize(s);
        sqlite3_close(raw);
        return n;
    }

    // Products whose kept availability differs from "some variant available".
    std::size_t inconsistentAvailability() {
        const auto products = realm().objects<Product>();
        return products.filter("anyVariantAvailable == true AND NOT (ANY productVariants.productVariantInventoryAvailable == true)")
                   .count() +
               products.filter("anyVariantAvailable == false AND ANY productVariants.productVariantInventoryAvailable == true")
                   .count();
    }
    // Products whose kept promotion differs from "some variant with a store promotion".
    std::size_t inconsistentPromotion() {
        const auto products = realm().objects<Product>();
        return products.filter("anyVariantPromoted == true AND NOT (ANY productVariants.productVariantInventoryPromotions.@count > 0)")
                   .count() +
               products.filter("anyVariantPromoted == false AND ANY productVariants.productVariantInventoryPromotions.@count > 0")
                   .count();
    }

    std::filesystem::path file;
    // Each product's four folded texts, per folding mode, read once per test.
    std::array<std::vector<std::pair<std::string, std::array<std::string, 4>>>, 2> foldedTexts;
};

const std::vector<std::string> kTexts = {
    "chocolate", "CHOCOLATE", "choc", "late", "milk", "Organic Milk", "organic or juice", "farm", "Hollow Farm",
    "g", "15", "ch", "150 g", "creme", "CRÈME", "crème", "brûl", "brul", "שלום", "שָׁלוֹם", "לחם", "o'reilly",
    "\"tea\"", "1=1", "strasse", "straße", "zzzz", "light,fresh", "juice|bread"};

TEST_F(CatalogSearchTableTest, SearchMatchesWhatFoldingEveryProductMatches) {
    addForeignProducts();
    expectSearchesMatchTheFolding(kTexts);
}

// The products a search scores are its first hundred by rank, read without the rest: the same
// as the first hundred of its whole match set, which follows for the filter tree.
TEST_F(CatalogSearchTableTest, ASearchScoresTheFirstRowsOfItsWholeMatchSet) {
    addForeignProducts();
    for (const auto& text : kTexts) {
        for (const bool ignoreDiacritics : {true, false}) {
            const std::vector<ProductsFilterType> queries = {ProductsFilterType::search(text, ignoreDiacritics)};
            const auto predicate = ProductsFilterType::buildProductPredicate(queries, false);
            const auto whole = realm().objects<Product>().filter(predicate).sorted({{"productRank", false}});
            const auto all = db::rowIds(whole.core());
            const auto alone = realm().objects<Product>().filter(predicate).sorted({{"productRank", false}});
            const auto first = db::firstRowIds(alone.core(), 100);
            EXPECT_EQ(first, std::vector<std::int64_t>(all.begin(), all.begin() + std::min<std::size_t>(100, all.size())))
                << "'" << text << "' ignoring diacritics: " << ignoreDiacritics;

            const auto manager = ProductManager::create();
            manager->newQuery(std::nullopt, queries, {ProductSortingTypes::searchSorting}, nullptr);
            std::optional<std::vector<std::string>> heard;
            const auto ids = manager->applyProductsFiltersForSearch([&](const auto& first) { heard = first; });
            EXPECT_EQ(heard, ids) << "'" << text << "'";
            Ids scored = ids.value_or(Ids{});
            std::sort(scored.begin(), scored.end());
            Ids expected;
            for (std::size_t i = 0; i < first.size(); ++i) expected.push_back(whole[i].productId());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(scored, expected) << "'" << text << "' ignoring diacritics: " << ignoreDiacritics;
            const auto matchSet = manager->currentProducts();
            ASSERT_TRUE(matchSet);
            EXPECT_EQ(matchSet->resolve()->count(), all.size()) << "'" << text << "'";
        }
    }
}

TEST_F(CatalogSearchTableTest, ADeltaLeavesSearchAndAvailabilityCurrent) {
    const auto delta = gen::evolve(
        generated(), gen::DeltaSpec{.updatedProducts = 300, .insertedProducts = 50, .deletedProducts = 20, .updatedVariants = 200},
        2);
    for (const auto& [name, text] : delta.files) writeFile(name, text);
    const auto before = searched("(2)", true);
    EXPECT_THAT(before, ::testing::IsEmpty());
    ASSERT_TRUE(runUpdate().success);
    foldedTexts = {};
    // Renamed products carry the revision in their names: found by it, and by their old words
    // only as far as their new texts hold them.
    EXPECT_THAT(searched("(2)", true), ::testing::SizeIs(::testing::Ge(300u)));
    expectSearchesMatchTheFolding({"(2)", "chocolate", "milk", "organic or juice"});
    EXPECT_EQ(inconsistentAvailability(), 0u);
    // The shelf's availability filter agrees with the variants.
    ASSERT_THAT(sortedIds(realm().objects<Product>().filter(db::Predicate::parse(kAvailableProductPredicate))),
                ::testing::SizeIs(::testing::Gt(0u)));
    EXPECT_EQ(sortedIds(realm().objects<Product>().filter(db::Predicate::parse(kAvailableProductPredicate))),
              sortedIds(realm().objects<Product>().filter(
                  "ANY productVariants.productVariantInventoryAvailable == true AND productIsActive == true")));
}

// A delta's renamed, added and removed products reach the search tables when it commits: the
// tables then hold exactly what indexing the whole updated catalogue afresh gives.
TEST_F(CatalogSearchTableTest, ADeltasSearchTablesAreWhatARebuildGives) {
    const auto delta = gen::evolve(
        generated(), gen::DeltaSpec{.updatedProducts = 400, .insertedProducts = 60, .deletedProducts = 30, .updatedVariants = 50},
        2);
    for (const auto& [name, text] : delta.files) writeFile(name, text);
    ASSERT_TRUE(runUpdate().success);
    const std::vector<std::string> texts = {"productName", "productBrand", "productKeywords", "productSecondTitle"};
    for (const int folding : {1, 3}) {
        EXPECT_EQ(db::test::searchIndexDifference(file, "Product", texts, folding), "") << folding;
    }
    EXPECT_EQ(rawCount("SELECT count(*) FROM \"Product.search.pending\""), 0);
    EXPECT_THAT(searched("(2)", true), ::testing::SizeIs(::testing::Ge(400u)));
}

TEST_F(CatalogSearchTableTest, AnExistingCatalogueFileGainsIndexSearchTablesAndKeptAvailability) {
    // The file as the previous schema version left it: no shelf indexes, no search tables, no
    // kept availability or promotion.
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
        std::vector<std::string> drops;
        {
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(raw,
                               "SELECT type, name FROM sqlite_master WHERE name LIKE 'Product.search.%' AND type IN "
                               "('table', 'trigger') OR name LIKE 'Product.idx.%.%' OR name LIKE 'Product.anyVariant%.%'",
                               -1, &s, nullptr);
            while (sqlite3_step(s) == SQLITE_ROW) {
                const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
                const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
                // A search table's own shadow tables go with it.
                if (type == "table" && std::count(name.begin(), name.end(), '_') > 0) continue;
                drops.push_back("DROP " + std::string(type == "table" ? "TABLE" : type == "index" ? "INDEX" : "TRIGGER") +
                                " IF EXISTS \"" + name + "\"");
            }
            sqlite3_finalize(s);
        }
        // Two search tables and their pending rows' table, three triggers noting the rows, the
        // shelf's, the search's and the promotions filter's two (rank and price order) indexes,
        // five triggers keeping availability and seven keeping promotion.
        ASSERT_THAT(drops, ::testing::SizeIs(::testing::Ge(3u + 3u + 4u + 5u + 7u)));
        // The search's rank index as the previous version made it, before it held the smart
        // shelf's columns.
        drops.push_back("CREATE INDEX \"Product.idx.productRank.productIsActive\" ON Product (productRank, productIsActive)");
        drops.push_back("ALTER TABLE Product DROP COLUMN anyVariantAvailable");
        drops.push_back("ALTER TABLE Product DROP COLUMN anyVariantPromoted");
        for (const auto& sql : drops) {
            char* message = nullptr;
            EXPECT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << sql << ": " << message;
            sqlite3_free(message);
        }
        drops.clear();
        // The schema text the previous version wrote: no composite indexes, searchable texts or
        // kept Booleans.
        std::string schema;
        {
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(raw, "SELECT value FROM _kartova_meta WHERE key = 'schema'", -1, &s, nullptr);
            if (sqlite3_step(s) == SQLITE_ROW) schema = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            sqlite3_finalize(s);
        }
        schema = std::regex_replace(schema, std::regex(R"(!idx\([^)]*\);|!search|anyVariant\w+:bool!any\([^)]*\);)"), "");
        ASSERT_EQ(schema.find("anyVariant"), std::string::npos);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(raw, "UPDATE _kartova_meta SET value = ?1 WHERE key = 'schema'", -1, &s, nullptr);
        sqlite3_bind_text(s, 1, schema.c_str(), -1, SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(s), SQLITE_DONE);
        sqlite3_finalize(s);
        for (const auto& sql : drops) {
            char* message = nullptr;
            EXPECT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << sql << ": " << message;
            sqlite3_free(message);
        }
        sqlite3_close(raw);
    }
    EXPECT_EQ(rawCount("SELECT count(*) FROM sqlite_master WHERE name LIKE 'Product.search.%'"), 0);
    EXPECT_EQ(rawCount("SELECT count(*) FROM pragma_table_info('Product') WHERE name LIKE 'anyVariant%'"), 0);

    std::string error;
    auto opened = db::Database::open(db::Configuration::defaultConfiguration(), &error);
    ASSERT_NE(opened, nullptr) << error;
    EXPECT_EQ(opened->schemaVersion(), Manager::kCatalogSchemaVersion);
    EXPECT_EQ(inconsistentAvailability(), 0u);
    EXPECT_EQ(inconsistentPromotion(), 0u);
    EXPECT_GT(opened->objects<Product>().filter("anyVariantPromoted == true").count(), 0u);
    EXPECT_GT(opened->objects<Product>().filter("anyVariantPromoted == false").count(), 0u);
    EXPECT_EQ(rawCount("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name LIKE 'Product.idx.%.%'"), 4);
    EXPECT_EQ(rawCount("SELECT count(*) FROM sqlite_master WHERE name = "
                       "'Product.idx.productRank.productIsActive.anyVariantAvailable.productId'"),
              1);
    EXPECT_EQ(rawCount("SELECT count(*) FROM sqlite_master WHERE name = 'Product.idx.productRank.productIsActive'"), 0);
    const auto products = static_cast<std::int64_t>(generated().products.size());
    EXPECT_EQ(rawCount("SELECT count(*) FROM \"Product.search.1\""), products);
    EXPECT_EQ(rawCount("SELECT count(*) FROM \"Product.search.3\""), products);
    expectSearchesMatchTheFolding({"chocolate", "Hollow Farm", "ch"});
}

TEST_F(CatalogSearchTableTest, AnExistingCatalogueFileGainsListIndexesThatHoldTheElementsAndOwners) {
    // The file as the previous layout left it: each list table indexed by owner and position, a
    // list of records also by its element alone.
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
        std::vector<std::string> changes;
        {
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(raw, "SELECT name, tbl_name FROM sqlite_master WHERE type = 'index' AND name LIKE '%.list'",
                               -1, &s, nullptr);
            while (sqlite3_step(s) == SQLITE_ROW) {
                std::string name = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
                const std::string table = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
                changes.push_back("DROP INDEX \"" + name + "\"");
                name.replace(name.size() - 4, 4, "owner");
                changes.push_back("CREATE INDEX \"" + name + "\" ON \"" + table + "\" (owner, pos)");
            }
            sqlite3_finalize(s);
            sqlite3_prepare_v2(raw, "SELECT name, tbl_name FROM sqlite_master WHERE type = 'index' AND name LIKE '%.value.owner'",
                               -1, &s, nullptr);
            while (sqlite3_step(s) == SQLITE_ROW) {
                std::string name = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
                const std::string table = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
                changes.push_back("DROP INDEX \"" + name + "\"");
                name.resize(name.size() - std::string_view(".owner").size());
                changes.push_back("CREATE INDEX \"" + name + "\" ON \"" + table + "\" (value)");
            }
            sqlite3_finalize(s);
        }
        // Product, category, variant, store and content lists at least, of records and of their elements.
        ASSERT_THAT(changes, ::testing::SizeIs(::testing::Ge(2u * 8u + 2u * 6u)));
        changes.push_back(
            "UPDATE _kartova_meta SET value = replace(value, '!lists(owner,pos,value;value,owner);', '') WHERE key = 'schema'");
        for (const auto& sql : changes) {
            char* message = nullptr;
            EXPECT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << sql << ": " << message;
            sqlite3_free(message);
        }
        sqlite3_close(raw);
    }
    const auto lists = rawCount("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name LIKE '%.owner' AND "
                       "name NOT LIKE '%.value.owner'");
    const auto recordLists = rawCount("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name LIKE '%.value'");
    EXPECT_EQ(rawCount("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name LIKE '%.list'"), 0);
    EXPECT_EQ(rawCount("SELECT count(*) FROM _kartova_meta WHERE value LIKE '%!lists(%'"), 0);

    std::string error;
    auto opened = db::Database::open(db::Configuration::defaultConfiguration(), &error);
    ASSERT_NE(opened, nullptr) << error;
    EXPECT_EQ(opened->schemaVersion(), Manager::kCatalogSchemaVersion);
    EXPECT_EQ(rawCount("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name LIKE '%.owner' AND "
                       "name NOT LIKE '%.value.owner'"), 0);
    EXPECT_EQ(rawCount("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name LIKE '%.list' AND "
                       "sql LIKE '%(owner, pos, value)'"),
              lists);
    EXPECT_EQ(rawCount("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name LIKE '%.value'"), 0);
    EXPECT_EQ(rawCount("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name LIKE '%.value.owner' AND "
                       "sql LIKE '%(value, owner)'"),
              recordLists);
    EXPECT_EQ(rawCount("SELECT count(*) FROM _kartova_meta WHERE value LIKE '%!lists(owner,pos,value;value,owner);%'"), 1);

    // The lists read as the generator wrote them, in order, through the new index.
    for (const auto& category : generated().categories) {
        const auto record = opened->object<Categories>(db::Value(category.id));
        ASSERT_TRUE(record) << category.id;
        Ids ids;
        for (const auto& product : record->categoryProducts()) ids.push_back(product.productId());
        EXPECT_EQ(ids, category.productIds) << category.id;
    }
    for (std::size_t i = 0; i < generated().products.size(); i += 97) {
        const auto& product = generated().products[i];
        Ids variants;
        for (const auto& variant : opened->object<Product>(db::Value(product.id))->productVariants()) {
            variants.push_back(variant.productVariantId());
        }
        Ids expected;
        for (const auto& variant : product.variants) expected.push_back(variant.id);
        EXPECT_EQ(variants, expected) << product.id;
        // The categories that list it, found from the element's index.
        const auto row = db::rowIdOf(*opened->object<Product>(db::Value(product.id)));
        std::set<std::string> listing;
        const auto owners = db::listOwnerRowIds(*opened, "Categories", "categoryProducts", {row});
        for (const auto owner : owners.front()) {
            listing.insert(Categories(db::objectWithRowId(*opened, "Categories", owner)).categoryId());
        }
        std::set<std::string> generatedListing;
        for (const auto& category : generated().categories) {
            if (std::find(category.productIds.begin(), category.productIds.end(), product.id) != category.productIds.end()) {
                generatedListing.insert(category.id);
            }
        }
        EXPECT_EQ(listing, generatedListing) << product.id;
    }
    EXPECT_EQ(opened->objects<Product>().filter("ANY productVariants.productVariantInventoryAvailable == true").count(),
              opened->objects<Product>().filter("anyVariantAvailable == true").count());
}

}  // namespace
}  // namespace kartova::test
