#include "QueryTest.hpp"

#include "kartova/query/SearchScope.hpp"
#include "kartova/util/tests/LogCapture.hpp"

#include "dispatch/Sync.hpp"
#include "objectdb/PackedRows.hpp"
#include "objectdb/RecordReads.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace kartova::test {
namespace {

using F = ProductsFilterType;
using Ids = std::vector<std::string>;

TEST(SearchWords, SplitsAndLowercases) {
    const std::vector<std::pair<std::string, Ids>> cases = {
        {"", {}},
        {"   \t ", {}},
        {",,; -", {}},
        {"\n\n", {"\n\n"}},
        {"Milk, Bread", {"milk", "bread"}},
        {"milk or bread", {"milk", "bread"}},
        {"milk OR bread", {"milk", "or", "bread"}},
        {"or milk", {"or", "milk"}},
        {"coca-cola", {"coca", "cola"}},
        {"3.5% 1/2", {"3.5%", "1/2"}},
        {"rock'n roll", {"rock\u2019n", "roll"}},
        {"best*", {"best\u2019"}},
        {"milk milk", {"milk", "milk"}},
        {"ÉCLAIR Ωmega", {"éclair", "ωmega"}},
        {"a|b;c:d", {"a", "b", "c", "d"}},
        {"x\u00A0y", {"x\u00A0y"}},
    };
    for (const auto& [text, words] : cases) EXPECT_EQ(ProductsFilterType::splitToWords(text), words) << text;
    EXPECT_FALSE(ProductsFilterType::buildPredicateForSearch("", false));
    EXPECT_FALSE(ProductsFilterType::buildPredicateForSearch(" \t", false));
    EXPECT_FALSE(ProductsFilterType::buildPredicateForSearch(",,; -", true));
    EXPECT_TRUE(ProductsFilterType::buildPredicateForSearch("\n", true));
}

class Search : public QueryTest {
protected:
    std::vector<std::string> search(const std::string& text, bool ignoreDiacritics) {
        return matching({F::search(text, ignoreDiacritics)});
    }
};

TEST_F(Search, HebrewPointsAndAccents) {
    product("pointed", {{"productName", "\u05E9\u05B8\u05C1\u05DC\u05D5\u05B9\u05DD"}});  // shalom with points
    product("plain", {{"productName", "\u05E9\u05DC\u05D5\u05DD \u05E2\u05DC\u05D9\u05DB\u05DD"}});
    product("accented", {{"productName", "Cr\u00E8me Br\u00FBl\u00E9e"}});
    product("upper", {{"productName", "CREME fraiche"}});
    product("brand", {{"productBrand", "Cr\u00E8meCo"}});

    EXPECT_EQ(search("\u05E9\u05DC\u05D5\u05DD", false), (Ids{"plain"}));
    EXPECT_EQ(search("\u05E9\u05DC\u05D5\u05DD", true), (Ids{"plain", "pointed"}));
    EXPECT_EQ(search("cr\u00E8me", false), (Ids{"accented", "brand"}));
    EXPECT_EQ(search("creme", false), (Ids{"upper"}));
    EXPECT_EQ(search("CREME", true), (Ids{"accented", "brand", "upper"}));
}

TEST_F(Search, WordsModesAndFields) {
    product("m", {{"productName", "Milk 3.5%"}});
    product("b", {{"productName", "White bread"}, {"productKeywords", "bakery"}});
    product("mb", {{"productName", "Bread"}, {"productSecondTitle", "with milk"}});
    product("o", {{"productName", "Orange"}, {"productBrand", "Or Farms"}});
    product("q", {{"productName", "say \"hi\" 50% off \\ (now)"}});

    EXPECT_EQ(search("Milk, Bread", false), (Ids{"mb"}));
    EXPECT_EQ(search("milk or bread", false), (Ids{"b", "m", "mb"}));
    EXPECT_EQ(search("milk OR bread", false), Ids{});  // "or" is a word: nothing holds all three
    EXPECT_EQ(search("bakery", false), (Ids{"b"}));
    EXPECT_EQ(search("milk milk", false), (Ids{"m", "mb"}));
    EXPECT_EQ(search("3.5%", false), (Ids{"m"}));
    EXPECT_EQ(search("35", false), Ids{});
    EXPECT_EQ(search("\"hi\"", false), (Ids{"q"}));
    EXPECT_EQ(search("50%", false), (Ids{"q"}));
    EXPECT_EQ(search("(now) AND TRUEPREDICATE", false), Ids{});
    EXPECT_EQ(search("(now)", false), (Ids{"q"}));
    // The builder drops backslashes before the search words are made.
    EXPECT_EQ(search("off\\", false), (Ids{"q"}));
}

TEST_F(Search, IndexFollowsNewProducts) {
    const auto honey = *ProductsFilterType::buildPredicateForSearch("honey", true);
    product("a", {{"productName", "Honey"}});
    EXPECT_EQ(idsOf(db().objects<Product>().filter(honey)), (Ids{"a"}));
    product("b", {{"productName", "Honey jar"}});
    EXPECT_EQ(sorted(idsOf(db().objects<Product>().filter(honey))), (Ids{"a", "b"}));
}

TEST_F(Search, IndexFollowsRenamedProducts) {
    const auto a = product("a", {{"productName", "Honey"}});
    EXPECT_EQ(search("honey", true), (Ids{"a"}));
    // Same number of products, new text: the catalogue's search tables follow the write.
    set(a, "productName", std::string("Strawberry jam"));
    EXPECT_EQ(idsOf(db().objects<Product>().filter(*ProductsFilterType::buildPredicateForSearch("jam", true))),
              (Ids{"a"}));
    EXPECT_EQ(search("jam", true), (Ids{"a"}));
    EXPECT_EQ(search("honey", true), Ids{});
}

TEST_F(Search, IndexWordsStayInsideOneText) {
    product("a", {{"productName", "ab"}, {"productSecondTitle", "cd"}, {"productBrand", "AB"}, {"productKeywords", ""}});
    product("b", {{"productName", "xabcd"}});
    product("c", {{"productName", "abc"}, {"productSecondTitle", "def"}});
    EXPECT_EQ(search("bc", false), (Ids{"b", "c"}));
    EXPECT_EQ(search("cde", false), Ids{});  // never across two texts
    EXPECT_EQ(search("abcd", false), (Ids{"b"}));
    EXPECT_EQ(sorted(search("ab cd", false)), (Ids{"a", "b"}));
    EXPECT_EQ(search("cd zz", false), Ids{});
    EXPECT_EQ(sorted(search("cd or zz", false)), (Ids{"a", "b"}));
}

TEST(SearchRank, PointsOfAWord) {
    EXPECT_EQ(computeRank("milk", "Milk"), 1300);
    EXPECT_EQ(computeRank("milk", "milk 3%"), 1100);
    EXPECT_EQ(computeRank("milk", "fresh milk"), 300);
    EXPECT_EQ(computeRank("milk", "buttermilk"), 100);
    EXPECT_EQ(computeRank("milk", "a milk b"), 600);
    EXPECT_EQ(computeRank("milk", "milk milk milk"), 1800);
    EXPECT_EQ(computeRank("milk", "dairy farm"), 0);
    EXPECT_EQ(computeRank("cr\u00E8me", "Cre\u0300me"), 1300);  // canonically equal forms
    EXPECT_EQ(computeRank("creme", "Cr\u00E8me"), 0);          // diacritics are not folded
    // ASCII text is lower-cased on its own, other text through ICU: the same points.
    EXPECT_EQ(computeRank("milk", "FRESH MILK"), 300);
    EXPECT_EQ(computeRank("milk", "Cr\u00E8me MILK"), 300);
    EXPECT_EQ(computeRank("\u00E9t\u00E9", "\u00C9T\u00C9"), 1300);
}

class SearchRun : public QueryTest {
protected:
    std::optional<Ids> run(const std::string& text) {
        auto manager = ProductManager::create();
        manager->currentQueries = {F::search(text, true)};
        manager->currentSorting = {ProductSortingTypes::searchSorting};
        return manager->applyProductsFiltersForSearch();
    }
};

TEST_F(SearchRun, WorkedScoreAndCategory) {
    product("milk", {{"productName", "milk 3%"}, {"productBrand", "dairy farm"}, {"productSecondTitle", "fresh milk"}});
    category("c", {"milk"}, {{"categoryName", "milk and cream"}});
    EXPECT_EQ(computeRank(*db().object<Product>(db::Value("milk")), {"milk"}, nullptr), 3600);
    const std::string category = "milk and cream";
    EXPECT_EQ(computeRank(*db().object<Product>(db::Value("milk")), {"milk"}, &category), 4700);
    EXPECT_EQ(computeRank(*db().object<Product>(db::Value("milk")), {}, &category), 0);
}

TEST_F(SearchRun, OrderAvailabilityAndSwap) {
    const Json available = Json::array({Json{{"productVariantInventoryAvailable", true}}});
    product("low", {{"productName", "soap bar"}, {"productRank", 9.0}, {"productInventoryAvailable", true}});
    product("high", {{"productName", "soap"}, {"productRank", 1.0}, {"productInventoryAvailable", true}});
    product("tieA", {{"productName", "green soap x"}, {"productRank", 5.0}, {"productInventoryAvailable", true}});
    product("tieB", {{"productName", "blue soap x"}, {"productRank", 6.0}, {"productInventoryAvailable", true}});
    product("best", {{"productName", "soap"}, {"productBrand", "soap"}, {"productRank", 2.0},
                     {"productInventoryAvailable", false}});
    product("other", {{"productName", "shampoo"}});

    // Available by score: high 3900, low 3300, tieB 1800 (rank 6), tieA 1800 (rank 5); then the
    // unavailable best; and the first two swap.
    EXPECT_EQ(run("SOAP"), (Ids{"low", "high", "tieB", "tieA", "best"}));
}

TEST_F(SearchRun, OneTwoAndNoMatches) {
    product("a", {{"productName", "tea"}, {"productInventoryAvailable", true}});
    product("b", {{"productName", "tea bags"}, {"productInventoryAvailable", false}});
    EXPECT_EQ(run("bags"), (Ids{"b"}));
    // Available first, then the swap puts the unavailable one first.
    EXPECT_EQ(run("tea"), (Ids{"b", "a"}));
    EXPECT_EQ(run("coffee"), std::nullopt);
    // No usable words: rank order, available first, swapped.
    set(*db().object<Product>(db::Value("b")), "productRank", 5.0);
    EXPECT_EQ(run("   "), (Ids{"b", "a"}));
}

TEST_F(SearchRun, OtherFiltersBelowTheBestRankedCandidates) {
    // More matches than are ranked, the brand's ones the lowest by rank.
    db().write([&] {
        for (int i = 0; i < 130; ++i) {
            db().create("Product",
                        {{"productId", "t" + std::to_string(i)},
                         {"productName", "tea"},
                         {"productBrand", i < 3 ? "X" : "Y"},
                         {"productRank", static_cast<double>(i)},
                         {"productInventoryAvailable", true}});
        }
    });
    auto manager = ProductManager::create();
    manager->currentQueries = {F::search("tea", false), F::brand("X")};
    EXPECT_EQ(manager->applyProductsFiltersForSearch(), (Ids{"t1", "t2", "t0"}));
    manager->currentQueries = {F::search("tea", false)};
    const auto all = manager->applyProductsFiltersForSearch();
    ASSERT_TRUE(all);
    EXPECT_EQ(all->size(), 100u);
    EXPECT_EQ((*all)[0], "t128");
    EXPECT_EQ((*all)[1], "t129");
    EXPECT_EQ(manager->currentProducts()->resolve()->count(), 130u);
}

TEST_F(SearchRun, StoresTheResultForOtherThreads) {
    product("a", {{"productName", "tea"}});
    auto manager = ProductManager::create();
    manager->currentQueries = {F::search("tea", false)};
    manager->applyProductsFiltersForSearch();
    const auto reference = manager->currentProducts();
    ASSERT_TRUE(reference);
    std::optional<std::size_t> count;
    std::thread([&] {
        const auto resolved = reference->resolve();
        if (resolved) count = resolved->count();
    }).join();
    EXPECT_EQ(count, 1u);
}

TEST_F(SearchRun, WithoutACatalogue) {
    db::Configuration broken = db::Configuration::defaultConfiguration();
    broken.file = makeTempDir("not-a-file");
    db::Configuration::setDefaultConfiguration(broken);
    LogCapture log;
    EXPECT_EQ(run("tea"), Ids{});
    bool logged = false;
    for (const auto& line : log.lines()) logged = logged || line.find("makeRealmConnection in ProductManager") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(SearchRun, OnALargeCatalogueTheMatchSetFollowsTheScoredIdsWithTheSameResults) {
    // More matches than are scored, ranks with ties, some unavailable, a word in every field.
    db().write([&] {
        for (int i = 0; i < 150; ++i) {
            db().create("Product", {{"productId", "p" + std::to_string(i)},
                                    {"productName", i % 5 == 0 ? "green tea" : (i % 7 == 0 ? "coffee" : "tea bags")},
                                    {"productBrand", i % 11 == 0 ? "Teatime" : "House"},
                                    {"productSecondTitle", i % 13 == 0 ? "with milk" : ""},
                                    {"productRank", static_cast<double>(i % 17)},
                                    {"productInventoryAvailable", i % 3 != 0}});
        }
    });
    struct Restore {
        std::int64_t kept = searchWholeMatchSetFirstUpTo;
        ~Restore() { searchWholeMatchSetFirstUpTo = kept; }
    } restore;
    struct Mode {
        const char* name;
        std::int64_t wholeFirstUpTo;
        bool rankOrderPacked;  // the file keeps the products' rank order packed
        bool matchSetAfterIds;  // read after the scored ids are handed over
    };
    // On a large catalogue the first rows are found along the rank index and the match set is
    // read after them, unless the search is of one word and the connection holds the whole rank
    // order (the earlier search read it from the packed order): then the word's match set is put
    // in order with no read, and the first rows are its first.
    const std::vector<Mode> modes = {{"a catalogue of moderate size", 100000, true, false},
                                     {"a large catalogue", 0, true, true},
                                     {"a large catalogue with no packed rank order", 0, false, true}};
    const std::vector<std::string> texts = {"tea", "GREEN", "tea bags", "coffee", "milk", "teatime"};
    std::map<std::string, std::pair<std::optional<Ids>, Ids>> firstSeen;
    struct KeepOrder {
        ~KeepOrder() { db::keepPackedOrder("Product", "productRank"); }
    } keepOrder;
    for (const auto& mode : modes) {
        searchWholeMatchSetFirstUpTo = mode.wholeFirstUpTo;
        if (!mode.rankOrderPacked) db::forgetPackedRows("Product.productRank.order");
        for (const auto& text : texts) {
            SCOPED_TRACE(std::string(mode.name) + ": " + text);
            auto manager = ProductManager::create();
            manager->currentQueries = {F::search(text, true)};
            manager->currentSorting = {ProductSortingTypes::searchSorting};
            manager->applyProductsFiltersForSearch();  // this connection now holds the file's pages
            std::optional<std::uint64_t> atIds;
            const auto ids = manager->applyProductsFiltersForSearch([&](const auto&) { atIds = db::statementsRunOnThisThread(); });
            ASSERT_TRUE(atIds);
            const bool readAfterIds = db::statementsRunOnThisThread() > *atIds;
            EXPECT_EQ(db::holdsPackedOrder(db(), "Product", "productRank", false), mode.rankOrderPacked);
            const auto reference = manager->currentProducts();
            ASSERT_TRUE(reference);
            const auto matchSet = idsOf(*reference->resolve());
            EXPECT_FALSE(matchSet.empty());
            // Fewer matches than are scored are all read with the first rows.
            const bool oneWord = text.find(' ') == std::string::npos;
            EXPECT_EQ(readAfterIds,
                      mode.matchSetAfterIds && matchSet.size() > 100 && !(oneWord && mode.rankOrderPacked));
            const auto [seen, added] = firstSeen.emplace(text, std::make_pair(ids, matchSet));
            if (!added) {
                EXPECT_EQ(ids, seen->second.first);
                EXPECT_EQ(matchSet, seen->second.second);
            }
        }
    }
}

TEST_F(SearchRun, ASearchCancelledWhenItsIdsAreHandedOverReadsNoMatchSet) {
    db().write([&] {
        for (int i = 0; i < 150; ++i) {
            db().create("Product", {{"productId", "t" + std::to_string(i)}, {"productName", "tea"},
                                    {"productRank", static_cast<double>(i)}, {"productInventoryAvailable", true}});
        }
    });
    // Read as on a large catalogue, the match set follows the ids whether or not the query
    // thread's connection holds the file's pages.
    struct Restore {
        std::int64_t kept = searchWholeMatchSetFirstUpTo;
        ~Restore() { searchWholeMatchSetFirstUpTo = kept; }
    } restore;
    searchWholeMatchSetFirstUpTo = 0;
    // With the rank order packed, one word's match set is put in order with its first rows (it
    // costs no read of a record), and nothing is left to stop: without it the set is read after.
    struct KeepOrder {
        ~KeepOrder() { db::keepPackedOrder("Product", "productRank"); }
    } keepOrder;
    db::forgetPackedRows("Product.productRank.order");
    // The statements each run takes once its ids are handed over (the match set past the
    // scored hundred, and what ending the run costs).
    std::map<bool, std::uint64_t> afterIds;
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled by a newer search" : "run to its end");
        auto manager = ProductManager::create();
        manager->currentQueries = {F::search("tea", true)};
        manager->currentSorting = {ProductSortingTypes::searchSorting};
        std::optional<Ids> handed;
        std::optional<Ids> returned;
        dispatch::Thread worker("ProductQueriesThread", [&](dispatch::Thread& self) {
            std::uint64_t atIds = 0;
            returned = manager->applyProductsFiltersForSearch([&](const auto& ids) {
                handed = ids;
                atIds = db::statementsRunOnThisThread();
                if (cancel) self.cancel();
            });
            afterIds[cancel] = db::statementsRunOnThisThread() - atIds;
        });
        worker.start();
        worker.join();
        ASSERT_TRUE(handed);
        EXPECT_EQ(handed->size(), 100u);
        EXPECT_EQ(returned.has_value(), !cancel);
        EXPECT_EQ(manager->currentProducts().has_value(), !cancel);
    }
    // Cancelled, the 150 matches are not read past the 100 scored.
    EXPECT_LT(afterIds[true], afterIds[false]);
}

TEST_F(SearchRun, ScoresFromTheProductsColumnsAsFromTheirRecords) {
    // More matches than are scored; texts missing or empty, availability and activity unset or
    // false, products in no category, in one, or in two (the smaller one is their own).
    db().write([&] {
        for (int i = 0; i < 140; ++i) {
            Json fields = {{"productId", "p" + std::to_string(i)},
                           {"productName", i % 4 == 0 ? "Tea" : (i % 4 == 1 ? "green TEA bags" : "herbal tea x")},
                           {"productRank", static_cast<double>(i % 23)}};
            if (i % 3 != 0) fields["productBrand"] = i % 5 == 0 ? "tea" : "House";
            if (i % 6 != 0) fields["productSecondTitle"] = i % 4 == 2 ? "with tea" : "";
            if (i % 5 != 0) fields["productInventoryAvailable"] = i % 3 != 1;
            if (i % 9 == 0) fields["productIsActive"] = false;
            db().create("Product", fields);
        }
    });
    ASSERT_EQ(db().objects<Product>().count(), 140u);
    std::vector<std::string> big;
    std::vector<std::string> small;
    for (int i = 0; i < 140; ++i) {
        if (i % 2 == 0) big.push_back("p" + std::to_string(i));
        if (i % 10 == 1 || i % 8 == 0) small.push_back("p" + std::to_string(i));
    }
    category("big", big, {{"categoryName", "Tea time"}});
    category("small", small, {{"categoryName", "tea"}});

    // The reference: the hundred best by rank, scored from their records with their own
    // category, available and active ones first, the first two swapped.
    const auto words = ProductsFilterType::splitToWords("tea");
    const auto candidates = db().objects<Product>()
                                .filter(ProductsFilterType::buildProductPredicate({F::search("tea", true)}, false))
                                .sorted({{"productRank", false}});
    ASSERT_EQ(db().objects<Product>().count(), 140u);
    ASSERT_EQ(candidates.count(), 140u);
    std::vector<std::pair<double, Product>> scored;
    for (std::size_t i = 0; i < 100; ++i) {
        const auto product = candidates[i];
        const auto category = product.productCategory();
        const auto name = category ? std::optional(category->categoryName()) : std::nullopt;
        scored.emplace_back(computeRank(product, words, name ? &*name : nullptr), product);
    }
    std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::stable_partition(scored.begin(), scored.end(), [](const auto& s) {
        return s.second.productInventoryAvailable() && s.second.productIsActive();
    });
    Ids expected;
    for (const auto& s : scored) expected.push_back(s.second.productId());
    std::swap(expected[0], expected[1]);

    // The same on a cold and a warm connection, and read again after a commit.
    for (const char* when : {"first", "again", "after a commit"}) {
        SCOPED_TRACE(when);
        if (std::string(when) == "after a commit") set(*db().object<Product>(db::Value("p0")), "productRate", 2.0);
        EXPECT_EQ(run("tea"), expected);
    }
}

TEST_F(SearchRun, OnlyALeafCategoryNamesAProduct) {
    // Same texts: by rank a before b before c, unless a category's name scores. A parent named
    // with the word lists a (whose leaf is not) and c (in no leaf): neither takes its name.
    product("a", {{"productName", "tea"}, {"productRank", 3.0}, {"productInventoryAvailable", true}});
    product("b", {{"productName", "tea"}, {"productRank", 2.0}, {"productInventoryAvailable", true}});
    product("c", {{"productName", "tea"}, {"productRank", 1.0}, {"productInventoryAvailable", true}});
    category("drinks", {"a"}, {{"categoryName", "drinks"}});
    category("herbs", {"b"}, {{"categoryName", "tea"}});
    category("shop", {"a", "c"}, {{"categoryName", "tea"}});
    addChildren("shop", {"drinks", "herbs"});
    // b scores its leaf's name: b, a, c, the first two swapped.
    EXPECT_EQ(run("tea"), (Ids{"a", "b", "c"}));
}

TEST_F(SearchRun, CategoryNamesAreReadAgainOnlyAfterACommitToCategories) {
    // Same name and brand: by rank a before b before c, unless a category's name scores.
    product("a", {{"productName", "tea"}, {"productRank", 3.0}, {"productInventoryAvailable", true}});
    product("b", {{"productName", "tea"}, {"productRank", 2.0}, {"productInventoryAvailable", true}});
    product("c", {{"productName", "tea"}, {"productRank", 1.0}, {"productInventoryAvailable", true}});
    category("shelf", {"a", "b", "c"}, {{"categoryName", "drinks"}});
    category("named", {"c"}, {{"categoryName", "herbs"}});
    run("tea");

    struct Step {
        const char* name;
        std::function<void()> change;
        Ids expected;
        bool readsCategories;  // reads category records to find the names
    };
    const std::vector<Step> steps = {
        {"nothing changed", [] {}, {"b", "a", "c"}, false},
        {"a product's rating changed", [&] { set(*db().object<Product>(db::Value("a")), "productRate", 4.0); },
         {"b", "a", "c"}, false},
        {"c's own category renamed to the word",
         [&] { set(*db().object<Categories>(db::Value("named")), "categoryName", std::string("tea")); },
         {"a", "c", "b"}, true},
        {"b put in the smaller category too", [&] { category("named", {"c", "b"}); }, {"c", "b", "a"}, true},
        {"the larger category renamed to the word",
         [&] { set(*db().object<Categories>(db::Value("shelf")), "categoryName", std::string("tea")); },
         {"b", "a", "c"}, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        const auto before = db::recordsReadOnThisThread();
        EXPECT_EQ(run("tea"), step.expected);
        // The scoring reads no product records: any record read is a category's.
        EXPECT_EQ(db::recordsReadOnThisThread() > before, step.readsCategories);
    }
}

}  // namespace
}  // namespace kartova::test
