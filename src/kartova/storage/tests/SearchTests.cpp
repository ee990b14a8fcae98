#include "kartova/storage/ManagerSearch.hpp"
#include "kartova/storage/SearchIndex.hpp"

#include "CatalogTest.hpp"

#include <gmock/gmock.h>

namespace kartova {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(SearchWordsTest, SplitsAtSeparatorsKeepingSpaces) {
    struct Case {
        const char* text;
        std::vector<std::string> words;
    };
    for (const auto& c : {Case{"milk, bread", {"milk", " bread"}}, Case{"!!!", {}}, Case{"a-b.c", {"a", "b", "c"}},
                          Case{"tea \u2022 coffee\u00A5", {"tea ", " coffee"}}, Case{"it's \"x\"*", {"it's \"x\"*"}},
                          Case{"a, ,\t,b", {"a", "b"}}, Case{"one two", {"one two"}}}) {
        EXPECT_EQ(Manager::searchWords(c.text), c.words) << c.text;
    }
}

TEST(SearchWordsTest, GereshAndConjunction) {
    EXPECT_EQ(Manager::prepareSearchText("ג\u05F3ינס"), "ג'ינס");
    EXPECT_EQ(Manager::prepareSearchText("milk or bread"), "milk or bread");
    catalogServices().localizedString = [](std::string_view key) {
        return key == "General.Conjunctions.Or" ? std::string("or") : std::string();
    };
    EXPECT_THAT(Manager::searchWords(Manager::prepareSearchText("milk or bread")), ElementsAre("milk", "bread"));
    EXPECT_THAT(Manager::searchWords(Manager::prepareSearchText("milk or")), ElementsAre("milk or"));
    EXPECT_THAT(Manager::searchWords(Manager::prepareSearchText("milk Or bread")), ElementsAre("milk Or bread"));
    catalogServices() = CatalogServices();
}

TEST(SearchWordsTest, BlankMeansTabsAndUnicodeSpaces) {
    EXPECT_TRUE(Manager::isBlank(""));
    EXPECT_TRUE(Manager::isBlank(" \t\u00A0\u2003"));
    EXPECT_FALSE(Manager::isBlank("\n"));
    EXPECT_FALSE(Manager::isBlank(" a "));
}

TEST(SearchRankTest, WordAgainstText) {
    struct Case {
        const char* word;
        const char* text;
        double score;
    };
    for (const auto& c : {Case{"milk", "milk", 2500}, Case{"milk", "milk chocolate", 2300},
                          Case{"milk", "dark milk chocolate", 600}, Case{"milk", "chocolate milk", 300},
                          Case{"milk", "buttermilk", 100}, Case{"milk", "Milk", 2500}, Case{"Milk", "milk", 0},
                          Case{"crème", "CRÈME BRÛLÉE", 2300}, Case{"חלב", "חלב מלא", 2300}, Case{"milk", "", 0}}) {
        EXPECT_EQ(Manager::computeRank(c.word, c.text), c.score) << c.word << " / " << c.text;
    }
}

TEST(SearchFoldTest, FoldsLikeTheDatabase) {
    EXPECT_EQ(SearchIndex::fold("CRÈME Brûlée", true), "creme brulee");
    EXPECT_EQ(SearchIndex::fold("CRÈME", false), "crème");
    EXPECT_EQ(SearchIndex::fold("שָׁלוֹם", true), "שלום");
    EXPECT_EQ(SearchIndex::fold("Straße", false), "strasse");
}

TEST(SearchRankTest, PriceText) {
    EXPECT_EQ(Manager::priceText(12.9), "12.9");
    EXPECT_EQ(Manager::priceText(12), "12.0");
    EXPECT_EQ(Manager::priceText(0.1), "0.1");
}

class SearchTest : public test::CatalogTest {
protected:
    std::vector<std::string> matching(const std::string& word, bool ignoreDiacritics) {
        auto products = db().objects<Product>().filter(Manager::buildPredicate(word, ignoreDiacritics, &db()));
        auto ids = idsOf(products);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    struct Answer {
        std::optional<std::vector<std::string>> ids;
        bool cancelled = false;
    };
    Answer search(const std::string& text, bool ignoreDiacritics = true) {
        std::optional<Answer> answer;
        Manager::DBGetProductsWithSearchText(text, ignoreDiacritics, [&](auto ids, bool cancelled) {
            answer = Answer{std::move(ids), cancelled};
        });
        EXPECT_TRUE(runUntil([&] { return answer.has_value(); }, 20));
        return answer.value_or(Answer{});
    }
};

TEST_F(SearchTest, WordPredicateOnHebrewAndAccentedNames) {
    product("creme", {{"productName", "Crème Brûlée"}});
    product("shalom", {{"productName", "שָׁלוֹם עליכם"}});
    product("milk", {{"productName", "חלב תנובה"}, {"productBrand", "Tnuva"}});
    product("kw", {{"productKeywords", "dessert creme"}});
    product("second", {{"productSecondTitle", "CREME fraiche"}});
    EXPECT_THAT(matching("creme", true), ElementsAre("creme", "kw", "second"));
    EXPECT_THAT(matching("creme", false), ElementsAre("kw", "second"));
    EXPECT_THAT(matching("CRÈME", false), ElementsAre("creme"));
    EXPECT_THAT(matching("שלום", true), ElementsAre("shalom"));
    EXPECT_THAT(matching("שלום", false), IsEmpty());
    EXPECT_THAT(matching("חלב", false), ElementsAre("milk"));
    EXPECT_THAT(matching("tnu", false), ElementsAre("milk"));
}

TEST_F(SearchTest, NumericWordMatchesTheFirstVariantPrice) {
    product("a", {}, {{{"productVariantInventoryPrice", 12.0}}});
    product("b", {}, {{{"productVariantInventoryPrice", 12.99}}});
    product("c", {}, {{{"productVariantInventoryPrice", 13.0}}});
    product("d", {}, {{{"productVariantInventoryPrice", 30.0}}, {{"productVariantInventoryPrice", 12.5}}});
    product("e", {{"productName", "Pack of 12"}});
    EXPECT_THAT(matching("12", true), ElementsAre("a", "b", "e"));
}

TEST_F(SearchTest, ProductScoreWeighsFields) {
    auto p = product("p", {{"productName", "milk"}, {"productBrand", "milk co"}, {"productSecondTitle", "fresh milk"}},
                     {{{"productVariantInventoryPrice", 12.9}}});
    category("leaf", {"p"}, {{"categoryName", "Milk"}});
    EXPECT_EQ(Manager::computeRank(p, {"milk"}), 3 * 2500 + 2 * 2300 + 300 + 2500);
    EXPECT_EQ(Manager::computeRank(p, {"12"}), 4 * 1300);
    auto q = product("q", {}, {{{"productVariantInventoryPrice", 112.5}}});
    EXPECT_EQ(Manager::computeRank(q, {"12"}), 4 * 100);
}

TEST_F(SearchTest, BlankTextAnswersAtOnce) {
    std::optional<bool> cancelled;
    Manager::DBGetProductsWithSearchText("   ", true, [&](auto ids, bool c) {
        EXPECT_EQ(ids, std::nullopt);
        cancelled = c;
    });
    EXPECT_EQ(cancelled, false);
}

TEST_F(SearchTest, SeparatorsOnlyIsReportedAsCancelled) {
    const auto answer = search("!!!");
    EXPECT_EQ(answer.ids, std::nullopt);
    EXPECT_TRUE(answer.cancelled);
}

TEST_F(SearchTest, NothingFound) {
    product("p", {{"productName", "bread"}});
    const auto answer = search("milk");
    EXPECT_EQ(answer.ids, std::nullopt);
    EXPECT_FALSE(answer.cancelled);
}

TEST_F(SearchTest, RankedAvailableFirstWithTheFirstTwoExchanged) {
    product("exact", {{"productName", "Milk"}, {"productRank", 1.0}});
    product("chocolate", {{"productName", "chocolate milk"}, {"productRank", 5.0}});
    product("butter", {{"productName", "buttermilk"}, {"productRank", 4.0}});
    product("tie", {{"productName", "skimmed milk"}, {"productRank", 3.0}});
    product("soldout", {{"productName", "milk"}, {"productRank", 9.0}, {"productInventoryAvailable", false}});
    product("inactive", {{"productName", "milk"}, {"productIsActive", false}});
    product("other", {{"productName", "bread"}});
    const auto answer = search("milk");
    ASSERT_TRUE(answer.ids);
    // Scores: exact 7500, chocolate 900, tie 900 (rank order kept), butter 300, soldout last.
    EXPECT_THAT(*answer.ids, ElementsAre("chocolate", "exact", "tie", "butter", "soldout"));
}

TEST_F(SearchTest, OwnCategoryNameAddsToTheScore) {
    product("plain", {{"productName", "oat drink"}, {"productRank", 9.0}});
    product("dairy", {{"productName", "oat drink"}, {"productRank", 1.0}});
    product("third", {{"productName", "oat drink"}, {"productRank", 5.0}});
    // "dairy" sits in a big "Drinks" leaf and a small "Oat" leaf: the smaller one names it.
    category("Drinks", {"plain", "dairy", "third"}, {{"categoryName", "Drinks"}});
    category("Oat", {"dairy"}, {{"categoryName", "Oat"}});
    category("Parent", {"third"}, {{"categoryName", "Oat"}});
    addChildren("Parent", {"Oat"});
    const auto answer = search("oat");
    ASSERT_TRUE(answer.ids);
    // Delivered with the first two exchanged: "dairy" scored best.
    EXPECT_THAT(*answer.ids, ElementsAre("plain", "dairy", "third"));
}

TEST_F(SearchTest, OnlyTheHundredBestByRankAreScored) {
    db().write([&] {
        for (int i = 0; i < 150; ++i) {
            db().create("Product", {{"productId", std::to_string(i)}, {"productName", "tea"}, {"productRank", double(i)},
                                    {"productVariants", {{{"productVariantId", "v" + std::to_string(i)}}}}});
        }
    });
    const auto answer = search("tea");
    ASSERT_TRUE(answer.ids);
    ASSERT_EQ(answer.ids->size(), 100u);
    auto ids = *answer.ids;
    std::swap(ids[0], ids[1]);
    EXPECT_EQ(ids.front(), "149");
    EXPECT_EQ(ids.back(), "50");
}

TEST_F(SearchTest, SearchFollowsCatalogueChanges) {
    auto p = product("p", {{"productName", "green tea"}});
    EXPECT_THAT(*search("tea").ids, ElementsAre("p"));
    // Renamed: the catalogue's search tables follow every write, with no notice needed.
    set(p, "productName", std::string("coffee"));
    EXPECT_EQ(search("tea").ids, std::nullopt);
    EXPECT_THAT(*search("coffee").ids, ElementsAre("p"));
    product("q", {{"productName", "mint tea"}});
    EXPECT_THAT(*search("tea").ids, ElementsAre("q"));
}

TEST_F(SearchTest, DiacriticsFlagReachesTheQuery) {
    product("p", {{"productName", "Café"}});
    EXPECT_THAT(*search("cafe", true).ids, ElementsAre("p"));
    EXPECT_EQ(search("cafe", false).ids, std::nullopt);
}

}  // namespace
}  // namespace kartova
