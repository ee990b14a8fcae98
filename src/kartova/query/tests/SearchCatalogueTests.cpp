// One-word searches over the generated catalogue, in English and in Hebrew, against a reference
// worked out from the generator's products alone: the whole match set (every product with the
// folded word in its name, second title, brand or keywords, by rank and then as written) and the
// scored ids (the hundred best by rank, scored, available and active first, the first two
// swapped). Case and diacritics are ignored, Hebrew points too; the results are the same on a
// catalogue of moderate size and on a large one, and with the file's pages warm or read anew.
#include "QueryTest.hpp"

#include "CatalogGenerator.hpp"
#include "support/SharedCatalogue.hpp"

#include "kartova/query/SearchScope.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/catalog/ProductCategories.hpp"

#include "objectdb/BulkLists.hpp"
#include "objectdb/FileChanges.hpp"
#include "objectdb/Internal.hpp"
#include "objectdb/PackedRows.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace kartova::test {
namespace {

namespace gen = catalog_generator;
using F = ProductsFilterType;
using Ids = std::vector<std::string>;

// Names the search must see through: accents and capitals in English, points in Hebrew.
constexpr std::array kEnglishPrefixes = {"Cr\u00E8me", "CR\u00C8ME", "creme", "Caf\u00E9 Noir"};
constexpr std::array kHebrewPrefixes = {"\u05E9\u05C1\u05D5\u05B9\u05E7\u05D5\u05B9\u05DC\u05B8\u05D3",  // pointed
                                        "\u05E9\u05D5\u05E7\u05D5\u05DC\u05D3",                          // plain
                                        "\u05D7\u05B8\u05DC\u05B8\u05D1",                                // pointed
                                        "\u05D7\u05DC\u05D1 \u05E9\u05D5\u05E7\u05D5\u05DC\u05D3"};

gen::Catalog generated(const std::string& language) {
    gen::CatalogSpec spec;
    spec.products = 2500;
    spec.variantsPerProduct = 2;
    spec.stores = 2;
    spec.topCategories = 3;
    spec.subCategoriesPerTop = 3;
    spec.brands = 30;
    spec.language = language;
    gen::Catalog catalog = gen::generate(spec);
    const bool hebrew = language == "he";
    for (std::size_t i = 0; i < catalog.products.size(); ++i) {
        auto& product = catalog.products[i];
        if (i % 5 == 0) {
            const auto& prefixes = hebrew ? kHebrewPrefixes : kEnglishPrefixes;
            product.name = std::string(prefixes[(i / 5) % prefixes.size()]) + " " + product.name;
        }
        if (!hebrew && i % 7 == 0) std::transform(product.name.begin(), product.name.end(), product.name.begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    }
    return catalog;
}

struct Written {
    gen::Catalog catalog;
    std::filesystem::path file;
};

const Written& writtenOnce(const std::string& language) {
    static std::map<std::string, Written> written;
    auto it = written.find(language);
    if (it != written.end()) return it->second;
    // The file is written once per share; each test works on a copy.
    Written w{generated(language), {}};
    w.file = sharedDatabase("search-catalogue-" + language + ".kdb",
                            [&w](const std::filesystem::path& into) { gen::writeDatabase(w.catalog, into); });
    return written.emplace(language, std::move(w)).first->second;
}

// The products holding the folded word in a searched text, by rank and then as written.
Ids referenceMatchSet(const gen::Catalog& catalog, const std::string& word) {
    const std::string needle = db::detail::foldText(word, 3);
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < catalog.products.size(); ++i) {
        const auto& p = catalog.products[i];
        for (const auto* text : {&p.name, &p.secondTitle, &p.brand, &p.keywords}) {
            if (db::detail::foldText(*text, 3).find(needle) != std::string::npos) {
                at.push_back(i);
                break;
            }
        }
    }
    std::stable_sort(at.begin(), at.end(),
                     [&](std::size_t a, std::size_t b) { return catalog.products[a].rank > catalog.products[b].rank; });
    Ids ids;
    for (const auto i : at) ids.push_back(catalog.products[i].id);
    return ids;
}

class SearchCatalogue : public QueryTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        QueryTest::SetUp();
        const auto& w = writtenOnce(GetParam());
        ASSERT_FALSE(w.file.empty());
        const auto file = root() / "catalogue.kdb";
        std::filesystem::copy_file(w.file, file);
        Manager::platformRealmConfigurator(file);
        database = db::Database::open();
        ASSERT_NE(database, nullptr);
    }
    void TearDown() override {
        database.reset();
        QueryTest::TearDown();
    }

    // The scored ids as the shelf shows them, from the match set's first hundred records.
    Ids referenceScored(const Ids& matchSet, const std::string& word) {
        const Ids best(matchSet.begin(), matchSet.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(matchSet.size(), 100)));
        if (best.empty()) return {};
        std::vector<Product> products;
        std::vector<std::int64_t> rows;
        for (const auto& id : best) {
            products.push_back(*database->object<Product>(db::Value(id)));
            const auto one = database->objects<Product>().filter(db::Predicate::format("productId == %@", id));
            rows.push_back(db::rowIds(one.core()).at(0));
        }
        const auto categories = productCategoriesOf(*database, rows);
        const auto words = F::splitToWords(word);
        std::vector<std::pair<double, std::size_t>> scored;
        for (std::size_t i = 0; i < products.size(); ++i) {
            const std::string name = categories[i] ? categories[i]->categoryName() : std::string();
            scored.emplace_back(computeRank(products[i], words, categories[i] ? &name : nullptr), i);
        }
        std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        std::stable_partition(scored.begin(), scored.end(), [&](const auto& s) {
            return products[s.second].productInventoryAvailable() && products[s.second].productIsActive();
        });
        Ids ids;
        for (const auto& s : scored) ids.push_back(best[s.second]);
        if (ids.size() >= 2) std::swap(ids[0], ids[1]);
        return ids;
    }

    std::shared_ptr<db::Database> database;
};

TEST_P(SearchCatalogue, OneWordFindsTheReferenceMatchSetAndScoredIdsInOrder) {
    const auto& catalog = writtenOnce(GetParam()).catalog;
    const bool hebrew = std::string(GetParam()) == "he";
    const std::vector<std::string> english = {"chocolate", "CHOCOLATE", "Cr\u00E8me", "creme", "CAFE", "caf\u00E9",
                                              "honey", "tea", "Brenmoor", "zzzq"};
    const std::vector<std::string> hebrewWords = {
        "\u05E9\u05D5\u05E7\u05D5\u05DC\u05D3", "\u05E9\u05C1\u05D5\u05B9\u05E7\u05D5\u05B9\u05DC\u05B8\u05D3",
        "\u05D7\u05DC\u05D1", "\u05D7\u05B8\u05DC\u05B8\u05D1", "chocolate", "Milk"};
    struct Restore {
        std::int64_t kept = searchWholeMatchSetFirstUpTo;
        ~Restore() { searchWholeMatchSetFirstUpTo = kept; }
    } restore;
    // The file keeps the rank order packed, so the match sets below are put in rank order from it.
    const auto everyRow = db::rowIds(database->objects<Product>().core());
    const auto packedRanks = db::readPackedRows(*database, "Product.productRank.order", everyRow);
    ASSERT_FALSE(everyRow.empty());
    EXPECT_TRUE(std::all_of(packedRanks.rows.begin(), packedRanks.rows.end(), [](auto bytes) { return !bytes.empty(); }));
    // Words with more matches than are scored, and with fewer (read whole with the first rows).
    bool moreThanScored = false;
    bool fewer = false;
    for (const std::int64_t wholeFirstUpTo : {std::int64_t{1} << 40, std::int64_t{0}}) {
        searchWholeMatchSetFirstUpTo = wholeFirstUpTo;
        for (const bool warm : {false, true}) {
            for (const auto& word : hebrew ? hebrewWords : english) {
                SCOPED_TRACE(word + (warm ? " warm" : " after a launch") +
                             (wholeFirstUpTo ? ", moderate catalogue" : ", large catalogue"));
                if (!warm) db::closeIdleConnections();
                const auto matchSet = referenceMatchSet(catalog, word);
                (matchSet.size() > 100 ? moreThanScored : fewer) = true;
                auto manager = ProductManager::create();
                manager->currentQueries = {F::search(word, true)};
                manager->currentSorting = {ProductSortingTypes::searchSorting};
                const auto ids = manager->applyProductsFiltersForSearch();
                const auto scored = referenceScored(matchSet, word);
                if (scored.empty()) {
                    EXPECT_EQ(ids, std::nullopt);
                } else {
                    EXPECT_EQ(ids, scored);
                }
                const auto reference = manager->currentProducts();
                ASSERT_TRUE(reference);
                const auto resolved = reference->resolve();
                ASSERT_TRUE(resolved);
                EXPECT_EQ(resolved->count(), matchSet.size());
                EXPECT_EQ(idsOf(*resolved), matchSet);
            }
        }
    }
    EXPECT_TRUE(moreThanScored);
    EXPECT_TRUE(fewer);
}

INSTANTIATE_TEST_SUITE_P(Languages, SearchCatalogue, ::testing::Values("en", "he"));

}  // namespace
}  // namespace kartova::test
