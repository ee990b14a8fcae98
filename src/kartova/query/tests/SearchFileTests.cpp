// The catalogue's search file: a search it answers gives the same scored ids and the same match
// set, in the same order, as the catalogue does, and opens no connection to the catalogue; a
// change made to the catalogue with plain SQL by another program, a damaged or missing file and
// a file of another format send the search to the catalogue, and a kept file is then brought up
// to date in the background.
#include "QueryTest.hpp"

#include "support/SharedCatalogue.hpp"

#include "kartova/storage/CatalogueSearchFile.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"

#include "dispatch/Sync.hpp"
#include "objectdb/FileChanges.hpp"
#include "objectdb/SearchFile.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kartova::test {
namespace {

namespace gen = catalog_generator;
using F = ProductsFilterType;
using Ids = std::vector<std::string>;

gen::CatalogSpec spec() {
    gen::CatalogSpec s;
    s.products = 2500;
    s.variantsPerProduct = 2;
    s.stores = 2;
    s.topCategories = 3;
    s.subCategoriesPerTop = 3;
    s.brands = 30;
    return s;
}

// What a shopper's search gives: the scored ids, the whole match set in order, and whether the
// search opened a connection to the catalogue.
struct Searched {
    std::optional<Ids> scored;
    Ids matchSet;
    bool openedCatalogue = false;
};

class SearchFile : public QueryTest {
protected:
    void SetUp() override {
        QueryTest::SetUp();
        file = root() / "catalogue.kdb";
        writeSharedCatalogue(spec(), file);
        Manager::platformRealmConfigurator(file);
        database = db::Database::open();
        ASSERT_NE(database, nullptr);
    }
    void TearDown() override {
        CatalogueSearchFile::waitUntilIdle();
        database.reset();
        QueryTest::TearDown();
    }

    // On a query thread of its own, as after a launch: no connection of an earlier search left.
    Searched search(const std::string& text, bool ignoreDiacritics = true) {
        db::closeIdleConnections();
        Searched out;
        std::shared_ptr<ProductManager> manager;
        dispatch::Thread worker("ProductQueriesThread", [&](dispatch::Thread&) {
            manager = ProductManager::create();
            manager->currentQueries = {F::search(text, ignoreDiacritics)};
            manager->currentSorting = {ProductSortingTypes::searchSorting};
            out.scored = manager->applyProductsFiltersForSearch();
        });
        worker.start();
        worker.join();
        // The query thread's catalogue connection outlives it, kept for the next one.
        out.openedCatalogue = db::idleConnectionCount() > 0;
        const auto reference = manager->currentProducts();
        EXPECT_TRUE(reference);
        if (reference) {
            const auto resolved = reference->resolve();
            EXPECT_TRUE(resolved);
            if (resolved) {
                EXPECT_EQ(resolved->count(), idsOf(*resolved).size());
                out.matchSet = idsOf(*resolved);
            }
        }
        return out;
    }

    // The file of the searches below, which ignore diacritics.
    std::filesystem::path searchFile() const { return db::searchFilePath(file, 3); }

    // Plain SQL on the catalogue, as another program would write it.
    void plainSql(const std::string& sql) {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(raw);
    }

    std::filesystem::path file;
    std::shared_ptr<db::Database> database;
};

TEST_F(SearchFile, AnswersAsTheCatalogueDoesWithoutOpeningIt) {
    // Names the folding must see through: accents and capitals, Hebrew points.
    const std::string pointed = "\u05E9\u05C1\u05D5\u05B9\u05E7\u05D5\u05B9\u05DC\u05B8\u05D3";
    const std::string plain = "\u05E9\u05D5\u05E7\u05D5\u05DC\u05D3";
    std::map<std::string, std::size_t> counts;
    std::vector<std::string> firstName;
    database->write([&] {
        std::size_t i = 0;
        for (auto product : database->objects<Product>()) {
            std::string name = product.productName();
            if (i % 40 == 0) name = "Cr\u00E8me " + name;
            if (i % 55 == 0) name = pointed + " " + name;
            if (i % 60 == 0) name = "CR\u00C8ME " + name;
            if (i % 45 == 0) name = "Creme " + name;
            if (name != product.productName()) product.setValue("productName", db::Value(name));
            std::string word;
            std::vector<std::string> words;
            for (const char c : name + " ") {
                if (std::isalpha(static_cast<unsigned char>(c))) {
                    word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                } else {
                    if (word.size() >= 3) words.push_back(word);
                    word.clear();
                }
            }
            for (const auto& w : std::set<std::string>(words.begin(), words.end())) ++counts[w];
            if (firstName.empty() && words.size() >= 2) firstName = words;
            ++i;
        }
    });
    // The catalogue's words in the most products, and in nearest twenty.
    std::string common;
    std::string rare;
    for (const auto& [word, count] : counts) {
        if (common.empty() || count > counts[common]) common = word;
        const auto from20 = [](std::size_t n) { return n > 20 ? n - 20 : 20 - n; };
        if (rare.empty() || from20(count) < from20(counts[rare])) rare = word;
    }
    ASSERT_FALSE(common.empty());
    ASSERT_FALSE(rare.empty());
    ASSERT_GE(firstName.size(), 2u);
    std::string upper = common;
    for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string brand = database->objects<Product>().first()->productBrand();
    struct Case {
        std::string text;
        bool ignoreDiacritics;
    };
    // A word in many products and in few, capitals, a brand, two words both held, either of
    // two, accents and points with and without their folding, a word in no product.
    const std::vector<Case> cases = {{common, true},
                                     {upper, true},
                                     {rare, true},
                                     {brand, true},
                                     {firstName[0] + " " + firstName[1], true},
                                     {rare + " or " + common, true},
                                     {"creme", true},
                                     {"creme", false},
                                     {"Cr\u00E8me", false},
                                     {plain, true},
                                     {pointed, false},
                                     {common, false},
                                     {"zzzq", true}};
    std::vector<Searched> fromCatalogue;
    for (const auto& c : cases) {
        fromCatalogue.push_back(search(c.text, c.ignoreDiacritics));
        EXPECT_TRUE(fromCatalogue.back().openedCatalogue) << c.text;
    }
    ASSERT_TRUE(CatalogueSearchFile::bringUpToDate(db::Configuration::defaultConfiguration()));
    bool moreThanScored = false;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].text + (cases[i].ignoreDiacritics ? " [cd]" : " [c]"));
        const auto fromFile = search(cases[i].text, cases[i].ignoreDiacritics);
        EXPECT_FALSE(fromFile.openedCatalogue);
        EXPECT_EQ(fromFile.scored, fromCatalogue[i].scored);
        EXPECT_EQ(fromFile.matchSet, fromCatalogue[i].matchSet);
        moreThanScored = moreThanScored || fromFile.matchSet.size() > 100;
        // Every case but the last finds something.
        EXPECT_EQ(fromFile.matchSet.empty(), i + 1 == cases.size());
    }
    EXPECT_TRUE(moreThanScored);
    // The folding: without it an accent must match as written.
    EXPECT_GT(fromCatalogue[6].matchSet.size(), fromCatalogue[8].matchSet.size());
    EXPECT_GT(fromCatalogue[6].matchSet.size(), fromCatalogue[7].matchSet.size());
    // A word of two letters, which the trigrams cannot look up, is the catalogue's.
    EXPECT_TRUE(search("te").openedCatalogue);
}

TEST_F(SearchFile, APlainSqlChangeToTheCatalogueIsSeenByTheNextSearch) {
    CatalogueSearchFile::keepCurrent(file);
    CatalogueSearchFile::waitUntilIdle();
    const auto before = search("cheese");
    ASSERT_FALSE(before.openedCatalogue);
    ASSERT_TRUE(before.scored && before.scored->size() > 3);
    // Another program takes the product shown third off sale: it goes behind every one shown.
    const std::string taken = (*before.scored)[2];
    plainSql("UPDATE Product SET productIsActive = 0 WHERE productId = '" + taken + "'");
    const auto after = search("cheese");
    EXPECT_TRUE(after.openedCatalogue);
    ASSERT_TRUE(after.scored);
    const auto at = std::find(after.scored->begin(), after.scored->end(), taken);
    ASSERT_NE(at, after.scored->end());
    EXPECT_GT(at - after.scored->begin(), 2);
    EXPECT_EQ(sorted(*after.scored), sorted(*before.scored));
    EXPECT_EQ(after.matchSet, before.matchSet);
    // The search that found the file stale had it brought up to date: the next one reads it.
    CatalogueSearchFile::waitUntilIdle();
    const auto again = search("cheese");
    EXPECT_FALSE(again.openedCatalogue);
    EXPECT_EQ(again.scored, after.scored);
    EXPECT_EQ(again.matchSet, after.matchSet);
}

TEST_F(SearchFile, StaysCurrentAcrossACleanExit) {
    CatalogueSearchFile::keepCurrent(file);
    CatalogueSearchFile::waitUntilIdle();
    // A change this session, whose records wait in the catalogue's log: three products on sale
    // renamed.
    std::vector<std::string> renamed;
    database->write([&] {
        for (auto product : database->objects<Product>()) {
            if (!product.productIsActive() || !product.productInventoryAvailable()) continue;
            product.setValue("productName", db::Value("Quincewood jam " + std::to_string(renamed.size())));
            renamed.push_back(product.productId());
            if (renamed.size() == 3) break;
        }
    });
    ASSERT_EQ(renamed.size(), 3u);
    // The search after it finds the file stale and has it brought up to date.
    const auto before = search("quincewood");
    ASSERT_TRUE(before.openedCatalogue);
    ASSERT_TRUE(before.scored);
    ASSERT_EQ(sorted(*before.scored), sorted(renamed));
    CatalogueSearchFile::waitUntilIdle();
    ASSERT_TRUE(db::searchFileCurrent(db::Configuration::defaultConfiguration(), CatalogueSearchFile::layout()));
    ASSERT_GT(std::filesystem::file_size(file.string() + "-wal"), 0u);

    // The exit: every connection to the catalogue closes, and the log is folded into it.
    database.reset();
    db::closeIdleConnections();
    EXPECT_FALSE(std::filesystem::exists(file.string() + "-wal"));

    // The next launch's first search reads the search file alone.
    const auto after = search("quincewood");
    EXPECT_FALSE(after.openedCatalogue);
    EXPECT_EQ(after.scored, before.scored);
    EXPECT_EQ(after.matchSet, before.matchSet);

    // Another program takes the product shown first off sale after the exit: the search sees it
    // and shows it last.
    plainSql("UPDATE Product SET productIsActive = 0 WHERE productId = '" + (*before.scored)[0] + "'");
    const auto changed = search("quincewood");
    EXPECT_TRUE(changed.openedCatalogue);
    ASSERT_TRUE(changed.scored);
    EXPECT_EQ(changed.scored->back(), (*before.scored)[0]);
    EXPECT_EQ(sorted(*changed.scored), sorted(renamed));
}

TEST_F(SearchFile, ADamagedMissingOrOtherFormatFileLeavesTheSearchToTheCatalogue) {
    CatalogueSearchFile::keepCurrent(file);
    CatalogueSearchFile::waitUntilIdle();
    const auto reference = search("cheese");
    ASSERT_FALSE(reference.openedCatalogue);
    ASSERT_TRUE(reference.scored);
    const std::vector<std::pair<std::string, std::function<void()>>> spoilers = {
        {"damaged",
         [&] {
             const auto size = std::filesystem::file_size(searchFile());
             std::fstream out(searchFile(), std::ios::in | std::ios::out | std::ios::binary);
             out.seekp(0);
             out << std::string(static_cast<std::size_t>(size), 'x');
         }},
        {"missing", [&] { std::filesystem::remove(searchFile()); }},
        {"of another format",
         [&] {
             sqlite3* raw = nullptr;
             ASSERT_EQ(sqlite3_open(searchFile().c_str(), &raw), SQLITE_OK);
             const std::string sql = "UPDATE stamp SET format = " + std::to_string(db::kSearchFileFormat + 1);
             EXPECT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
             sqlite3_close(raw);
         }},
    };
    for (const auto& [what, spoil] : spoilers) {
        SCOPED_TRACE(what);
        spoil();
        const auto spoilt = search("cheese");
        EXPECT_TRUE(spoilt.openedCatalogue);
        EXPECT_EQ(spoilt.scored, reference.scored);
        EXPECT_EQ(spoilt.matchSet, reference.matchSet);
        CatalogueSearchFile::waitUntilIdle();
        EXPECT_TRUE(db::searchFileCurrent(db::Configuration::defaultConfiguration(), CatalogueSearchFile::layout()));
        const auto rebuilt = search("cheese");
        EXPECT_FALSE(rebuilt.openedCatalogue);
        EXPECT_EQ(rebuilt.scored, reference.scored);
        EXPECT_EQ(rebuilt.matchSet, reference.matchSet);
    }
}

TEST_F(SearchFile, ACommitThatChangesNothingMirroredOnlyStampsTheFileAgain) {
    ASSERT_EQ(db::writeSearchFile(*database, CatalogueSearchFile::layout(), nullptr), db::SearchFileWrite::written);
    auto product = database->objects<Product>().first();
    ASSERT_TRUE(product);
    database->write([&] { product->setValue("productRate", db::Value(4.5)); });
    EXPECT_FALSE(db::searchFileCurrent(db::Configuration::defaultConfiguration(), CatalogueSearchFile::layout()));
    EXPECT_EQ(db::writeSearchFile(*database, CatalogueSearchFile::layout(), nullptr), db::SearchFileWrite::restamped);
    EXPECT_TRUE(db::searchFileCurrent(db::Configuration::defaultConfiguration(), CatalogueSearchFile::layout()));
    database->write([&] { product->setValue("productName", db::Value(std::string("Renamed honey"))); });
    EXPECT_EQ(db::writeSearchFile(*database, CatalogueSearchFile::layout(), nullptr), db::SearchFileWrite::written);
}

// A catalogue without products still gets its file: the search then finds nothing in it.
TEST_F(SearchFile, AnEmptyCatalogueIsWrittenAndStamped) {
    database->write([&] { database->deleteAll("Product"); });
    EXPECT_EQ(db::writeSearchFile(*database, CatalogueSearchFile::layout(), nullptr), db::SearchFileWrite::written);
    EXPECT_TRUE(db::searchFileCurrent(db::Configuration::defaultConfiguration(), CatalogueSearchFile::layout()));
}

}  // namespace
}  // namespace kartova::test
