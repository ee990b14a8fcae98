#include "TestRecords.hpp"
#include "objectdb/BulkLists.hpp"
#include "objectdb/Internal.hpp"
#include "objectdb/RecordReads.hpp"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <thread>

namespace kartova::db::test {
namespace {

// Four products with accented, Hebrew and hostile texts, variants, promotions and categories.
class QueryTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        mustWrite([&] {
            Promotion a;
            a.set("promotionId", std::string("A"));
            a.set("promotionType", 1);
            a.set("promotionDescription", std::string("Sale"));
            Promotion b;
            b.set("promotionId", std::string("B"));
            b.set("promotionType", 2);
            b.set("promotionDescription", std::string("Clearance"));

            Product p1 = product("p1", "Crème brûlée", "Délice", 4.5, 10);
            p1.set("productMaxQuantity", 3);
            ProductVariant v1 = variant("v1", true, "7290001234567");
            v1.set("productVariantInventoryPrice", 3.0);
            v1.list<Promotion>("productVariantInventoryPromotions").append(a);
            p1.productVariants().append(v1);
            p1.list<std::string>("productKeywords").append("dessert");
            p1.list<std::string>("productKeywords").append("french");

            Product p2 = product("p2", "Milk 100%", "Dairyland", 1.2, 50);
            p2.set("productRange", std::string("dairy"));
            p2.productVariants().append(variant("v2", false, "123_456"));
            p2.productVariants().append(variant("v3", true, "999"));
            p2.list<std::string>("productKeywords").append("drink");

            Product p3 = product("p3", "שָׁלוֹם Bread", "Bakers", 2.5, 30);
            p3.set("productIsActive", false);
            p3.set("productAgeRestriction", 18);
            p3.productVariants().append(variant("v4", true));
            p3.list<Promotion>("productPromotions").append(b);

            Product p4 = product("p4", "O'Reilly's Tea", "Tea' OR 1=1 --", 10, 20);

            for (Product* p : {&p1, &p2, &p3, &p4}) db->add(*p);

            Categories c1;
            c1.set("categoryId", std::string("c1"));
            c1.set("categoryName", std::string("Dessert"));
            c1.list<Product>("categoryProducts").append(p1);
            c1.list<Product>("categoryProducts").append(p2);
            Categories c2;
            c2.set("categoryId", std::string("c2"));
            c2.set("categoryName", std::string("Drinks"));
            c2.list<Product>("categoryProducts").append(p2);
            db->add(c1);
            db->add(c2);
            p2.setLink("productMainCategory", c1);
        });
    }

    static std::vector<std::string> ids(const Results<Product>& results) {
        std::vector<std::string> out;
        for (const auto& p : results) out.push_back(p.productId());
        return out;
    }

    std::vector<std::string> query(const Predicate& predicate) { return ids(db->objects<Product>().filter(predicate)); }
};

using Ids = std::vector<std::string>;

std::string repeated(std::string_view text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

struct PredicateCase {
    Predicate predicate;
    Ids expected;
};

TEST_F(QueryTest, PredicateLanguageSelectsTheRightRecords) {
    const std::vector<std::string> none;
    Categories c1 = *db->object<Categories>("c1");
    const std::vector<PredicateCase> cases = {
        // Comparisons and literals
        {Predicate::parse("productIsActive == true"), {"p1", "p2", "p4"}},
        {Predicate::parse("productIsActive = YES"), {"p1", "p2", "p4"}},
        {Predicate::parse("productSortPrice > 2"), {"p1", "p3", "p4"}},
        {Predicate::parse("productSortPrice >= 2.5 AND productSortPrice <= 4.5"), {"p1", "p3"}},
        {Predicate::parse("productSortPrice <> 10"), {"p1", "p2", "p3"}},
        {Predicate::parse("productSortPrice =< 1.2"), {"p2"}},
        {Predicate::parse("productSortPrice => 10"), {"p4"}},
        {Predicate::parse("productSortPrice < -1"), {}},
        {Predicate::parse("productSortPrice BETWEEN {1, 3}"), {"p2", "p3"}},
        {Predicate::format("productSortPrice BETWEEN {%f, %f}", 1.0, 3.0), {"p2", "p3"}},
        {Predicate::parse("productName == ''"), {}},
        {Predicate::parse("productRange == nil"), {"p1", "p3", "p4"}},
        {Predicate::parse("productRange != nil"), {"p2"}},
        {Predicate::parse("productMaxQuantity == nil"), {"p2", "p3", "p4"}},
        {Predicate::format("productMaxQuantity == %d", 3), {"p1"}},
        {Predicate::format("productAgeRestriction <= %ld", 17L), {"p1", "p2", "p4"}},
        {Predicate::format("%K == %@", std::string("productId"), std::string("p3")), {"p3"}},
        {Predicate::format("productId == %@ AND productIsActive == %@", "p1", true), {"p1"}},
        // IN
        {Predicate::format("productBrand IN %@", std::vector<std::string>{"Dairyland", "Bakers"}), {"p2", "p3"}},
        {Predicate::parse("productBrand IN {'Bakers', 'Délice'}"), {"p1", "p3"}},
        {Predicate::format("productId IN %@", std::vector<std::string>{}), {}},
        {Predicate::parse("productBrand IN[c] {'dairyland'}"), {"p2"}},
        // Logic
        {Predicate::parse("TRUEPREDICATE"), {"p1", "p2", "p3", "p4"}},
        {Predicate::parse("FALSEPREDICATE"), {}},
        {Predicate::parse("NOT productIsActive == true"), {"p3"}},
        {Predicate::parse("!(productSortPrice < 3) || productId == 'p2'"), {"p1", "p2", "p4"}},
        {Predicate::parse("(productId == 'p1' OR productId == 'p2') && NOT (productId == 'p2')"), {"p1"}},
        {Predicate::parse("NOT productMaxQuantity > 1"), {"p2", "p3", "p4"}},
        // Strings, case and diacritics
        {Predicate::parse("productName CONTAINS[c] 'MILK'"), {"p2"}},
        {Predicate::parse("productName CONTAINS 'milk'"), {}},
        {Predicate::parse("productName CONTAINS[cd] 'creme'"), {"p1"}},
        {Predicate::parse("productName CONTAINS[d] 'Creme'"), {"p1"}},
        {Predicate::parse("productName CONTAINS[c] 'creme'"), {}},
        {Predicate::parse("productName ==[cd] 'CREME BRULEE'"), {"p1"}},
        {Predicate::parse("productName BEGINSWITH[cd] 'שלום'"), {"p3"}},
        {Predicate::parse("productName CONTAINS[d] 'שלום'"), {"p3"}},
        {Predicate::parse("productName CONTAINS 'שלום'"), {}},
        {Predicate::parse("productName ENDSWITH 'Tea'"), {"p4"}},
        {Predicate::parse("productName ENDSWITH[c] 'BREAD'"), {"p3"}},
        {Predicate::parse("productName LIKE[c] 'milk*'"), {"p2"}},
        {Predicate::parse("productName LIKE 'M?lk*'"), {"p2"}},
        {Predicate::parse("productName LIKE 'Milk'"), {}},
        // Hostile argument values stay values
        {Predicate::format("productName CONTAINS %@", "%"), {"p2"}},
        {Predicate::format("productName CONTAINS %@", "_"), {}},
        {Predicate::format("productName BEGINSWITH %@", "%"), {}},
        {Predicate::format("ANY productVariants.productVariantBarcode CONTAINS %@", "_"), {"p2"}},
        {Predicate::format("productBrand == %@", "Tea' OR 1=1 --"), {"p4"}},
        {Predicate::format("productName == %@", "' OR 1=1 --"), {}},
        {Predicate::format("productName CONTAINS[cd] %@", "\"; DROP TABLE Product; --"), {}},
        {Predicate::parse("productName CONTAINS \"O'Reilly\""), {"p4"}},
        {Predicate::parse("productName CONTAINS 'O\\'Reilly'"), {"p4"}},
        // Lists of links: ANY / ALL / NONE, nested, @count, SUBQUERY
        {Predicate::parse("ANY productVariants.productVariantInventoryAvailable == true AND productIsActive == true"), {"p1", "p2"}},
        {Predicate::parse("ALL productVariants.productVariantInventoryAvailable == true"), {"p1", "p3", "p4"}},
        {Predicate::parse("NONE productVariants.productVariantInventoryAvailable == true"), {"p4"}},
        {Predicate::parse("productVariants.productVariantBarcode == '999'"), {"p2"}},
        {Predicate::parse("ALL productVariants.productVariantInventoryPromotions.promotionType == 2"), {"p2", "p3", "p4"}},
        {Predicate::parse("NONE productMainCategory.categoryProducts.productSortPrice > 4"), {"p1", "p3", "p4"}},
        {Predicate::format("ANY productVariants.productVariantBarcode CONTAINS[cd] %@", "7290"), {"p1"}},
        {Predicate::parse("ANY productVariants.productVariantInventoryPrice > 1"), {"p1"}},
        {Predicate::parse("productVariants.@count == 2"), {"p2"}},
        {Predicate::parse("productVariants.@count == 0"), {"p4"}},
        {Predicate::parse("ANY productVariants.productVariantInventoryPromotions.@count > 0"), {"p1"}},
        {Predicate::format("ANY productVariants.productVariantInventoryPromotions.promotionId IN %@", std::vector<std::string>{"A"}), {"p1"}},
        {Predicate::format("ANY productPromotions.promotionType IN %@ OR ANY productVariants.productVariantInventoryPromotions.promotionType IN %@",
                           std::vector<int>{2}, std::vector<int>{2}),
         {"p3"}},
        {Predicate::parse("SUBQUERY(productVariants, $v, $v.productVariantInventoryAvailable == true).@count >= 1"), {"p1", "p2", "p3"}},
        {Predicate::parse("SUBQUERY(productVariants, $v, $v.productVariantInventoryAvailable == false AND "
                          "$v.productVariantBarcode BEGINSWITH '123').@count == 1"),
         {"p2"}},
        {Predicate::parse("SUBQUERY(productMainCategory.categoryProducts, $p, $p.productSortPrice > 4).@count > 0"), {"p2"}},
        {Predicate::parse("SUBQUERY(productCategories, $c, $c.categoryName == 'Drinks' AND "
                          "ANY $c.categoryProducts.productVariants.productVariantBarcode == '999').@count > 0 OR "
                          "productCategories.@count == 0"),
         {"p2", "p3", "p4"}},
        // To-one links, backlinks, lists of strings
        {Predicate::parse("productMainCategory.categoryName == 'Dessert'"), {"p2"}},
        {Predicate::parse("productMainCategory.categoryName != 'Dessert'"), {"p1", "p3", "p4"}},
        {Predicate::format("productMainCategory == %@", c1), {"p2"}},
        // ... by the linked record's key: a nil link matches neither the key nor its negation's
        // opposite
        {Predicate::parse("productMainCategory.categoryId == 'c1'"), {"p2"}},
        {Predicate::parse("'c1' == productMainCategory.categoryId"), {"p2"}},
        {Predicate::parse("productMainCategory.categoryId == 'c2'"), {}},
        {Predicate::parse("NOT productMainCategory.categoryId == 'c1'"), {"p1", "p3", "p4"}},
        {Predicate::parse("NOT productMainCategory.categoryId == 'c2'"), {"p1", "p2", "p3", "p4"}},
        {Predicate::parse("productMainCategory.categoryId != 'c1'"), {"p1", "p3", "p4"}},
        {Predicate::parse("productMainCategory.categoryId == nil"), {"p1", "p3", "p4"}},
        {Predicate::parse("productMainCategory.categoryId ==[c] 'C1'"), {"p2"}},
        {Predicate::format("productMainCategory.categoryId IN %@", std::vector<std::string>{"c2", "c1"}), {"p2"}},
        {Predicate::format("NOT productMainCategory.categoryId IN %@", std::vector<std::string>{"c1"}), {"p1", "p3", "p4"}},
        {Predicate::parse("productMainCategory.categoryId == 'c1' OR productId == 'p4'"), {"p2", "p4"}},
        {Predicate::parse("NOT (productMainCategory.categoryId == 'c1' AND productIsActive == true)"), {"p1", "p3", "p4"}},
        {Predicate::parse("productMainCategory == nil"), {"p1", "p3", "p4"}},
        {Predicate::parse("ANY productMainCategory.categoryProducts.productId == 'p1'"), {"p2"}},
        {Predicate::parse("ANY productMainCategory.categoryProducts.productVariants.productVariantBarcode == '999'"), {"p2"}},
        {Predicate::parse("ANY productCategories.categoryId == 'c2'"), {"p2"}},
        {Predicate::parse("productCategories.@count == 2"), {"p2"}},
        {Predicate::parse("ANY productKeywords == 'french'"), {"p1"}},
        {Predicate::parse("'drink' IN productKeywords"), {"p2"}},
        {Predicate::parse("productKeywords.@count == 0"), {"p3", "p4"}},
        // Built in code
        {Predicate::andPredicates({Predicate::parse("productIsActive == true"), Predicate::parse("productSortPrice < 5")}), {"p1", "p2"}},
        {Predicate::orPredicates({Predicate::parse("productId == 'p4'"), Predicate::parse("productId == 'p3'")}), {"p3", "p4"}},
        {Predicate::notPredicate(Predicate::parse("productIsActive == true")), {"p3"}},
        {Predicate::andPredicates({}), {"p1", "p2", "p3", "p4"}},
        {Predicate::orPredicates({}), {}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        const auto& c = cases[i];
        ASSERT_TRUE(c.predicate.isValid()) << c.predicate.error();
        auto results = db->objects<Product>().filter(c.predicate);
        EXPECT_EQ(results.error(), "");
        EXPECT_EQ(ids(results), c.expected) << results.error();
        EXPECT_EQ(results.count(), c.expected.size());
    }
    EXPECT_EQ(db->objects<Product>().count(), 4u);  // nothing was dropped along the way
}

TEST_F(QueryTest, ARecordsLinkToAKeyIsFoundThroughTheIndexes) {
    mustWrite([&] {
        Categories c3;
        c3.set("categoryId", std::string("c3"));
        db->add(c3);
        for (int i = 0; i < 3000; ++i) {
            Product p = product("n" + std::to_string(i), "Plain", "Bulk", 1, 1);
            db->add(p);
            if (i % 1000 == 7) p.setLink("productMainCategory", c3);
        }
    });
    const auto stepsOf = [&](const Predicate& predicate, Ids& found) {
        const auto before = queryStepsOnThisThread();
        found = query(predicate);
        return queryStepsOnThisThread() - before;
    };
    Ids found;
    // A subquery per product would take several steps for each of the 3,004.
    EXPECT_LT(stepsOf(Predicate::parse("productMainCategory.categoryId == 'c3'"), found), 500u);
    EXPECT_EQ(found, (Ids{"n7", "n1007", "n2007"}));
    EXPECT_LT(stepsOf(Predicate::format("productMainCategory.categoryId IN %@", std::vector<std::string>{"c3", "c1"}), found),
              500u);
    EXPECT_EQ(found, (Ids{"p2", "n7", "n1007", "n2007"}));
    // In a list, the list's own rows are read first, as before.
    const auto listed = db->object<Categories>("c1")->list<Product>("categoryProducts").filter(
        Predicate::parse("productMainCategory.categoryId == 'c1'"));
    EXPECT_EQ(ids(listed), Ids{"p2"});
}

// A key is unique in a file this layer made, but a file whose layout lacks the key's unique
// index opens all the same, and may hold a key twice: a link compared with the key finds every
// record that links to any record holding it (none for a key no record holds), as IN does, not
// only those that link to the first one found.
TEST_F(QueryTest, ALinkComparedWithAKeyFindsTheRecordsOfEveryLinkedRecordThatHoldsIt) {
    auto& connection = db->impl().connection;
    connection.exec("DROP INDEX \"Categories.pk\"");
    mustWrite([&] {
        Categories twin;
        twin.set("categoryId", std::string("c3"));
        twin.set("categoryName", std::string("Dessert again"));
        db->add(twin);
        Product p5 = product("p5", "Custard", "Délice", 3, 5);
        db->add(p5);
        p5.setLink("productMainCategory", twin);
        db->object<Product>("p1")->setLink("productMainCategory", *db->object<Categories>("c2"));
    });
    // The twin takes the key of c1 after it, where no unique index refuses it.
    connection.exec("UPDATE Categories SET categoryId = 'c1' WHERE categoryId = 'c3'");
    const std::vector<PredicateCase> cases = {
        {Predicate::parse("productMainCategory.categoryId == 'c1'"), {"p2", "p5"}},
        {Predicate::parse("'c1' == productMainCategory.categoryId"), {"p2", "p5"}},
        {Predicate::parse("NOT productMainCategory.categoryId == 'c1'"), {"p1", "p3", "p4"}},
        {Predicate::parse("productMainCategory.categoryId == 'c1' AND productBrand == 'Délice'"), {"p5"}},
        {Predicate::parse("productMainCategory.categoryId == 'c1' OR productId == 'p4'"), {"p2", "p4", "p5"}},
        {Predicate::format("productMainCategory.categoryId IN %@", std::vector<std::string>{"c1"}), {"p2", "p5"}},
        {Predicate::parse("productMainCategory.categoryId == 'c2'"), {"p1"}},
        // A key no record holds: no record, and every one for its negation.
        {Predicate::parse("productMainCategory.categoryId == 'c9'"), {}},
        {Predicate::parse("NOT productMainCategory.categoryId == 'c9'"), {"p1", "p2", "p3", "p4", "p5"}},
        {Predicate::parse("productMainCategory.categoryId == 'c9' OR productId == 'p3'"), {"p3"}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        const auto& c = cases[i];
        ASSERT_TRUE(c.predicate.isValid()) << c.predicate.error();
        auto results = db->objects<Product>().filter(c.predicate);
        EXPECT_EQ(ids(results), c.expected) << results.error();
        EXPECT_EQ(results.count(), c.expected.size());
    }
}

TEST_F(QueryTest, DatesFloatsAndIntegerListsCompare) {
    mustWrite([&] {
        for (int id : {1, 2, 3}) {
            Store s;
            s.set("storeId", id);
            s.set("storeRating", 1.5f * static_cast<float>(id));
            if (id != 2) s.set("storeOpenedAt", Date{1000.0 * id});
            s.list<std::int64_t>("storeZones").append(id * 10);
            db->add(s);
        }
    });
    auto storeIds = [&](const Predicate& p) {
        std::vector<std::int64_t> out;
        for (const auto& s : db->objects<Store>().filter(p)) out.push_back(s.get<std::int64_t>("storeId"));
        return out;
    };
    using StoreIds = std::vector<std::int64_t>;
    EXPECT_EQ(storeIds(Predicate::format("storeOpenedAt > %@", Date{1500})), (StoreIds{3}));
    EXPECT_EQ(storeIds(Predicate::parse("storeOpenedAt == nil")), (StoreIds{2}));
    EXPECT_EQ(storeIds(Predicate::parse("storeRating >= 3")), (StoreIds{2, 3}));
    EXPECT_EQ(storeIds(Predicate::parse("ANY storeZones == 20")), (StoreIds{2}));
    EXPECT_EQ(storeIds(Predicate::format("ANY storeZones IN %@", std::vector<int>{10, 30})), (StoreIds{1, 3}));
    EXPECT_EQ(storeIds(Predicate::format("storeId IN %@", std::vector<std::int64_t>{3, 1})), (StoreIds{1, 3}));
    auto stores = db->objects<Store>();
    EXPECT_EQ(stores.max("storeOpenedAt"), Value(Date{3000}));
    EXPECT_EQ(stores.min("storeRating"), Value(1.5));
}

// A long IN list is bound as one array rather than a parameter per value: the same rows as the
// short list, whatever the values hold, and past SQLite's cap on parameters.
TEST_F(QueryTest, LongInListsSelectWhatShortOnesDo) {
    mustWrite([&] {
        for (int id : {1, 2, 3}) {
            Store s;
            s.set("storeId", id);
            s.list<std::int64_t>("storeZones").append(id * 10);
            db->add(s);
        }
    });
    // The values, then as many that match nothing.
    auto padded = [](std::vector<std::string> values, std::size_t to = 500) {
        for (std::size_t i = values.size(); i < to; ++i) values.push_back("none-" + std::to_string(i));
        return values;
    };
    const std::string invalidUtf8 = "\xff\xfe";
    struct Case {
        const char* name;
        Predicate predicate;
        Ids expected;
    };
    const Case cases[] = {
        {"ids", Predicate::format("productId IN %@", padded({"p3", "p1"})), {"p1", "p3"}},
        {"hostile texts", Predicate::format("productBrand IN %@", padded({"Tea' OR 1=1 --", "Bakers"})), {"p3", "p4"}},
        {"folded", Predicate::format("productBrand IN[cd] %@", padded({"delice", "DAIRYLAND"})), {"p1", "p2"}},
        {"not folded", Predicate::format("productBrand IN %@", padded({"delice", "DAIRYLAND"})), {}},
        {"through a list", Predicate::format("ANY productVariants.productVariantId IN %@", padded({"v3", "v4"})), {"p2", "p3"}},
        {"an invalid text among them", Predicate::format("productId IN %@", padded({"p2", invalidUtf8})), {"p2"}},
        {"duplicates", Predicate::format("productId IN %@", padded({"p4", "p4", "p4"})), {"p4"}},
        {"NOT", Predicate::format("NOT productId IN %@", padded({"p1", "p2"})), {"p3", "p4"}},
        // One more than the 250,000 parameters Debian's SQLite allows a statement.
        {"past the parameter cap", Predicate::format("productId IN %@", padded({"p2"}, 250001)), {"p2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(query(c.predicate), c.expected);
    }

    auto storeIds = [&](const Predicate& p) {
        std::vector<std::int64_t> out;
        for (const auto& s : db->objects<Store>().filter(p)) out.push_back(s.get<std::int64_t>("storeId"));
        return out;
    };
    std::vector<std::int64_t> numbers(400, -7);
    numbers[5] = 3;
    numbers[399] = 1;
    EXPECT_EQ(storeIds(Predicate::format("storeId IN %@", numbers)), (std::vector<std::int64_t>{1, 3}));
    numbers[10] = 20;
    EXPECT_EQ(storeIds(Predicate::format("ANY storeZones IN %@", numbers)), (std::vector<std::int64_t>{2}));
    // A text among numbers compares as it does in a short list: with the column's type.
    std::vector<Value> mixed(400, Value(std::int64_t{-7}));
    mixed[3] = Value(std::string("2"));
    mixed[4] = Value();
    EXPECT_EQ(storeIds(Predicate::format("storeId IN %@", mixed)), storeIds(Predicate::format("storeId IN %@", std::vector<Value>{Value(std::string("2")), Value()})));
}

TEST_F(QueryTest, BadPredicatesGiveAnErrorAndAnEmptyResult) {
    const std::vector<Predicate> cases = {
        Predicate::parse("productNope == 1"),
        Predicate::parse("productName =="),
        Predicate::parse("productName == 'unterminated"),
        Predicate::parse("productName == %@"),
        Predicate::format("productName == %@", "a", "b"),
        Predicate::parse("productVariants.productNope == 1"),
        Predicate::parse("productName.foo == 1"),
        Predicate::parse("productVariants == 'x'"),
        Predicate::parse("SUBQUERY(productVariants, $v, $v.nope == 1).@count > 0"),
        Predicate::parse("productSortPrice BETWEEN {1}"),
        Predicate::parse("productName MATCHES 'x'"),
        Predicate::format("%K == 1", "productId; DROP TABLE Product"),
        Predicate::parse("productName == 1 ; DROP TABLE Product"),
        Predicate::andPredicates({Predicate::parse("productIsActive == true"), Predicate::parse("x ==")}),
        // Integer formats with arguments that have no integer form.
        Predicate::format("productSortPrice == %d", std::numeric_limits<double>::quiet_NaN()),
        Predicate::format("productSortPrice == %i", std::numeric_limits<double>::infinity()),
        Predicate::format("productSortPrice == %u", 1e19),
        Predicate::format("productSortPrice == %d", Date{1000}),
        Predicate::format("productSortPrice == %ld", "7"),
        // Nesting past the limit, which would overflow the parser's or SQLite's stack.
        Predicate::parse(repeated("NOT ", 20) + "productIsActive == true"),
        Predicate::parse(repeated("!", 5000) + "productIsActive == true"),
        Predicate::parse(repeated("(", 5000) + "productIsActive == true" + repeated(")", 5000)),
        Predicate::parse("productId IN " + repeated("{", 5000) + "'p1'" + repeated("}", 5000)),
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        auto results = db->objects<Product>().filter(cases[i]);
        EXPECT_NE(results.error(), "");
        EXPECT_EQ(results.count(), 0u);
        EXPECT_TRUE(ids(results).empty());
        EXPECT_EQ(results.first(), std::nullopt);
    }
    EXPECT_NE(db->objects("NoSuchType").error(), "");
    EXPECT_EQ(db->objects("NoSuchType").count(), 0u);
    EXPECT_EQ(db->objects<Product>().count(), 4u);
}

TEST_F(QueryTest, LongChainsAndNestingUpToTheLimitCompile) {
    // 1,000 OR-ed terms, written out and built, and 1,000 AND-ed terms.
    std::string text = "productId == 'p1'";
    std::vector<Predicate> terms{Predicate::parse("productId == 'p1'")};
    for (int i = 0; i < 998; ++i) {
        text += " OR productId == 'x" + std::to_string(i) + "'";
        terms.push_back(Predicate::format("productId == %@", "x" + std::to_string(i)));
    }
    text += " || (productId == 'p3' OR productId == 'none')";
    terms.push_back(Predicate::parse("productId == 'p3'"));
    EXPECT_EQ(query(Predicate::parse(text)), (Ids{"p1", "p3"}));
    EXPECT_EQ(query(Predicate::orPredicates(terms)), (Ids{"p1", "p3"}));
    std::string all = "productIsActive == true";
    for (int i = 0; i < 999; ++i) all += " AND productSortPrice > " + std::to_string(i % 3);
    EXPECT_EQ(query(Predicate::parse(all)), (Ids{"p1", "p4"}));

    // Twelve levels (the most a text may nest) around the heaviest comparison still run.
    const std::string heavy = "ANY productVariants.productVariantInventoryPromotions.promotionId == 'A'";
    EXPECT_EQ(query(Predicate::parse(repeated("NOT ", 12) + heavy)), (Ids{"p1"}));
    EXPECT_EQ(query(Predicate::parse(repeated("NOT (", 6) + heavy + repeated(")", 6))), (Ids{"p1"}));
    EXPECT_EQ(query(Predicate::parse(repeated("NOT ", 6) + "SUBQUERY(productVariants, $v, " + repeated("NOT ", 4) +
                                     "ANY $v.productVariantInventoryPromotions.promotionId == 'A').@count > 0")),
              (Ids{"p1"}));
    EXPECT_NE(Predicate::parse(repeated("NOT ", 13) + heavy).error(), "");
}

TEST_F(QueryTest, AQuerySqliteRefusesIsEmptyWithTheError) {
    // Built in code, a predicate nests without the parser's limit; SQLite refuses it at prepare.
    Predicate deep = Predicate::parse("productIsActive == true");
    for (int i = 0; i < 40; ++i) deep = Predicate::notPredicate(deep);
    ASSERT_TRUE(deep.isValid());
    const auto results = [&] { return db->objects<Product>().filter(deep); };
    EXPECT_EQ(results().count(), 0u);
    EXPECT_EQ(results().first(), std::nullopt);
    EXPECT_TRUE(ids(results()).empty());
    EXPECT_THAT(results().error(), testing::HasSubstr("parser stack overflow"));
    auto counted = results();
    EXPECT_EQ(counted.count(), 0u);
    EXPECT_NE(counted.error(), "");
}

TEST_F(QueryTest, SortsKeepStorageOrderOnTies) {
    auto all = db->objects<Product>();
    EXPECT_EQ(ids(all.sorted("productRank", false)), (Ids{"p2", "p3", "p4", "p1"}));
    EXPECT_EQ(ids(all.sorted({{"productIsActive", false}, {"productSortPrice", true}})), (Ids{"p2", "p1", "p4", "p3"}));
    EXPECT_EQ(ids(all.sorted("productAgeRestriction")), (Ids{"p1", "p2", "p4", "p3"}));  // ties: storage order
    EXPECT_EQ(ids(all.sorted("productMainCategory.categoryName", false)), (Ids{"p2", "p1", "p3", "p4"}));
    EXPECT_NE(all.sorted("productVariants.productVariantId").error(), "");
    EXPECT_NE(all.sorted("nope").error(), "");
}

TEST_F(QueryTest, DistinctKeepsTheFirstOfEachCombination) {
    auto all = db->objects<Product>();
    EXPECT_EQ(ids(all.distinct({"productIsActive"})), (Ids{"p1", "p3"}));
    EXPECT_EQ(ids(all.sorted("productRank", false).distinct({"productIsActive"})), (Ids{"p2", "p3"}));
    EXPECT_EQ(ids(all.distinct({"productIsActive", "productAgeRestriction"})), (Ids{"p1", "p3"}));
    EXPECT_EQ(all.distinct({"productIsActive"}).count(), 2u);
    EXPECT_DOUBLE_EQ(*all.distinct({"productIsActive"}).sum("productSortPrice").asDouble(), 7.0);
}

TEST_F(QueryTest, AggregatesOverAResult) {
    auto all = db->objects<Product>();
    EXPECT_EQ(all.min("productSortPrice"), Value(1.2));
    EXPECT_EQ(all.max("productSortPrice"), Value(10.0));
    EXPECT_DOUBLE_EQ(*all.sum("productSortPrice").asDouble(), 18.2);
    EXPECT_EQ(all.sum("productAgeRestriction"), Value(std::int64_t{18}));
    EXPECT_DOUBLE_EQ(*all.average("productSortPrice"), 4.55);
    EXPECT_EQ(all.max("productName"), Value("שָׁלוֹם Bread"));

    auto none = all.filter("productSortPrice > 100");
    EXPECT_EQ(none.min("productSortPrice"), std::nullopt);
    EXPECT_EQ(none.average("productSortPrice"), std::nullopt);
    EXPECT_EQ(none.sum("productAgeRestriction"), Value(std::int64_t{0}));
    EXPECT_THROW(all.sum("productVariants"), Error);
}

TEST_F(QueryTest, ElementAccessFirstLastAndIndexOf) {
    auto sorted = db->objects<Product>().sorted("productSortPrice");
    EXPECT_EQ(sorted.first()->productId(), "p2");
    EXPECT_EQ(sorted.last()->productId(), "p4");
    EXPECT_EQ(sorted[1].productId(), "p3");
    EXPECT_EQ(sorted.indexOf(*db->object<Product>("p1")), 2u);
    EXPECT_EQ(sorted.filter("productId == 'p1'").indexOf(*db->object<Product>("p2")), std::nullopt);
    EXPECT_THROW(sorted[4], std::out_of_range);
}

// More rows than a result reads ids for at first: counts, the first rows, rows past them and a
// walk agree with each other and follow commits.
TEST_F(QueryTest, CountsFirstRowsAndLaterRowsAgreeOnALargeResult) {
    mustWrite([&] {
        for (int i = 0; i < 70; ++i) {
            Product p = product("bulk" + std::to_string(i), "Bulk", "Brand", 100 + (i * 37) % 70, i % 5);
            db->add(p);
        }
    });
    const auto bulk = [&] { return db->objects<Product>().filter("productName == 'Bulk'").sorted("productSortPrice"); };
    Ids walked = ids(bulk());
    ASSERT_EQ(walked.size(), 70u);
    Ids expected(walked.begin(), walked.end());
    std::sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
        const auto price = [](const std::string& id) { return (std::stoi(id.substr(4)) * 37) % 70; };
        return price(a) < price(b);
    });
    EXPECT_EQ(walked, expected);

    // Counted first, then read by position: the first rows, then one past them, then the first
    // again.
    auto counted = bulk();
    EXPECT_EQ(counted.count(), 70u);
    for (std::size_t i : {0u, 5u, 31u, 32u, 69u, 3u}) EXPECT_EQ(counted[i].productId(), walked[i]) << i;
    EXPECT_THROW(counted[70], std::out_of_range);

    // Read by position first: the count is still the whole result.
    auto firstRead = bulk();
    EXPECT_EQ(firstRead[1].productId(), walked[1]);
    EXPECT_EQ(firstRead.first()->productId(), walked[0]);
    EXPECT_EQ(firstRead.count(), 70u);
    EXPECT_EQ(firstRead.last()->productId(), walked[69]);

    // A commit moves the count and the first rows of a result that read them.
    auto live = bulk();
    ASSERT_EQ(live.count(), 70u);
    ASSERT_EQ(live[0].productId(), walked[0]);
    mustWrite([&] {
        Product cheapest = product("bulk-new", "Bulk", "Brand", 1);
        db->add(cheapest);
        db->remove(*db->object<Product>(walked[1]));
    });
    EXPECT_EQ(live.count(), 70u);
    EXPECT_EQ(live[0].productId(), "bulk-new");
    EXPECT_EQ(live[1].productId(), walked[0]);
    EXPECT_EQ(live[2].productId(), walked[2]);

    // A small result read by position holds every id at once.
    auto small = bulk().filter("productSortPrice < 103");
    EXPECT_EQ(small[0].productId(), "bulk-new");
    EXPECT_EQ(small.count(), 3u);
    EXPECT_THROW(small[3], std::out_of_range);

    // Distinct results and results of a failed query keep their answers.
    EXPECT_EQ(bulk().distinct({"productSortPrice"}).count(), 70u);
    auto broken = db->objects<Product>().filter("productNope == 1");
    EXPECT_EQ(broken.count(), 0u);
    EXPECT_FALSE(broken.first().has_value());
    EXPECT_FALSE(broken.error().empty());
}

// A condition on a collection's elements picks the rows of a sorted set: reading every row (its
// own statement, sorting what a scan keeps) and reading the first rows by position (walking the
// sort's index) give the same records in the same order, ties in storage order.
TEST_F(QueryTest, AConditionOnElementsReadsInSortOrderWholeAndByPosition) {
    Promotion sale;
    mustWrite([&] {
        sale.set("promotionId", std::string("S"));
        sale.set("promotionType", 3);
        for (int i = 0; i < 60; ++i) {
            Product p = product("el" + std::to_string(i), "Element", "Brand", 1 + i % 7, i % 4);
            ProductVariant plain = variant("el" + std::to_string(i) + "-a", true);
            ProductVariant onSale = variant("el" + std::to_string(i) + "-b", i % 5 != 0);
            if (i % 3 != 1) onSale.list<Promotion>("productVariantInventoryPromotions").append(sale);
            p.productVariants().append(plain);
            p.productVariants().append(onSale);
            db->add(p);
        }
    });
    const auto picked = [&] {
        return db->objects<Product>()
            .filter("productName == 'Element' AND ANY productVariants.productVariantInventoryPromotions.@count > 0")
            .sorted({{"productRank", false}, {"productSortPrice", true}});
    };
    const auto inOrder = [](bool onSale) {
        Ids out;
        for (int rank = 3; rank >= 0; --rank) {
            for (int price = 1; price <= 7; ++price) {
                for (int i = 0; i < 60; ++i) {
                    if (i % 4 == rank && 1 + i % 7 == price && (i % 3 != 1) == onSale) out.push_back("el" + std::to_string(i));
                }
            }
        }
        return out;
    };
    const Ids expected = inOrder(true);
    ASSERT_EQ(expected.size(), 40u);
    EXPECT_EQ(ids(picked()), expected);
    auto byPosition = picked();
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(byPosition[i].productId(), expected[i]) << i;
    EXPECT_EQ(byPosition.count(), expected.size());

    // None of the elements: the other rows, in the same order.
    EXPECT_EQ(ids(db->objects<Product>()
                      .filter("productName == 'Element' AND NONE productVariants.productVariantInventoryPromotions.@count > 0")
                      .sorted({{"productRank", false}, {"productSortPrice", true}})),
              inOrder(false));
}

// Elements are read a page of rows at a time: whatever order they are asked for in, each holds
// its own record's values (as one loaded alone does), and they follow commits and the writes of
// an open transaction.
TEST_F(QueryTest, RowsReadByThePageHoldTheirOwnValues) {
    mustWrite([&] {
        for (int i = 0; i < 75; ++i) {
            Product p = product("page" + std::to_string(i), "Page " + std::to_string(i), "Brand " + std::to_string(i % 4),
                                (i * 29) % 75, i);
            p.setValue("productMaxQuantity", i % 3 == 0 ? Value() : Value(std::int64_t{i}));
            db->add(p);
        }
    });
    const auto pages = [&] {
        return db->objects<Product>().filter("productId BEGINSWITH 'page'").sorted("productSortPrice");
    };
    const auto expectAlone = [&](const Product& read) {
        const auto alone = db->object<Product>(read.productId());
        ASSERT_TRUE(alone.has_value());
        EXPECT_EQ(read.productName(), alone->productName());
        EXPECT_EQ(read.value("productBrand"), alone->value("productBrand"));
        EXPECT_EQ(read.value("productSortPrice"), alone->value("productSortPrice"));
        EXPECT_EQ(read.value("productMaxQuantity"), alone->value("productMaxQuantity")) << read.productId();
    };
    // Counted only, then read out of order: inside the first rows, across their end, at the end,
    // back to the start.
    auto shelf = pages();
    ASSERT_EQ(shelf.count(), 75u);
    for (std::size_t i : {20u, 0u, 31u, 32u, 74u, 40u, 1u, 19u}) {
        SCOPED_TRACE(i);
        const Product read = shelf[i];
        EXPECT_EQ(read.productName(), "Page " + read.productId().substr(4));
        expectAlone(read);
    }
    // A walk reads every element once.
    std::size_t walked = 0;
    for (const auto& p : pages()) {
        expectAlone(p);
        ++walked;
    }
    EXPECT_EQ(walked, 75u);

    // A commit reaches rows of a page read before it, and a row deleted is gone.
    const std::string third = shelf[3].productId();
    const std::string fourth = shelf[4].productId();
    mustWrite([&] {
        shelf[3].set("productName", std::string("Renamed"));
        db->remove(*db->object<Product>(fourth));
    });
    EXPECT_EQ(shelf[3].productName(), "Renamed");
    EXPECT_NE(shelf[4].productId(), fourth);
    EXPECT_EQ(shelf.count(), 74u);

    // Inside a write, a row changed through another handle reads as written.
    mustWrite([&] {
        ASSERT_EQ(shelf[3].productId(), third);
        db->object<Product>(third)->set("productName", std::string("Written"));
        EXPECT_EQ(shelf[3].productName(), "Written");
        EXPECT_EQ(shelf[5].productName(), "Page " + shelf[5].productId().substr(4));
    });
    EXPECT_EQ(shelf[3].productName(), "Written");
}

// What a thread reads is counted where it reads: a count and the ids load no record, an element
// loads its page of rows, a record loaded alone counts once, and another thread's reads are its own.
TEST_F(QueryTest, RecordsReadAreCountedOnTheThreadThatReadsThem) {
    mustWrite([&] {
        for (int i = 0; i < 75; ++i) {
            Product p = product("read" + std::to_string(i), "Read", "Brand", i, i);
            db->add(p);
        }
    });
    const auto start = recordsReadOnThisThread();
    const auto read = [&] { return recordsReadOnThisThread() - start; };
    auto shelf = db->objects<Product>().filter("productId BEGINSWITH 'read'").sorted("productSortPrice");
    ASSERT_EQ(shelf.count(), 75u);
    EXPECT_EQ(rowIds(shelf.core()).size(), 75u);
    EXPECT_EQ(read(), 0u) << "counting and the ids read no record";
    EXPECT_EQ(shelf[0].productId(), "read0");
    EXPECT_EQ(read(), detail::kPageRows) << "the first element reads its page";
    EXPECT_EQ(shelf[1].productId(), "read1");
    EXPECT_EQ(read(), detail::kPageRows) << "its neighbour comes from the same page";
    const auto alone = db->object<Product>("read70");
    ASSERT_TRUE(alone.has_value());
    EXPECT_EQ(alone->productName(), "Read");
    EXPECT_EQ(read(), detail::kPageRows + 1) << "a record found alone";

    std::uint64_t elsewhere = 0;
    std::thread([&] {
        auto other = Database::open(db->configuration());
        ASSERT_NE(other, nullptr);
        for (const auto& p : other->objects<Product>().filter("productId BEGINSWITH 'read'")) EXPECT_FALSE(p.productId().empty());
        elsewhere = recordsReadOnThisThread();
    }).join();
    EXPECT_EQ(elsewhere, 75u);
    EXPECT_EQ(read(), detail::kPageRows + 1) << "another thread's reads are not this one's";
}

TEST_F(QueryTest, ListsAndResultsFilterAgain) {
    Product p2 = *db->object<Product>("p2");
    auto available = p2.productVariants().filter("productVariantInventoryAvailable == true");
    ASSERT_EQ(available.count(), 1u);
    EXPECT_EQ(available[0].get<std::string>("productVariantId"), "v3");
    auto inListOrder = p2.productVariants().asResults();
    EXPECT_EQ(inListOrder[0].get<std::string>("productVariantId"), "v2");
    EXPECT_EQ(p2.productVariants().sorted({{"productVariantBarcode", false}})[0].get<std::string>("productVariantId"), "v3");

    auto active = db->objects<Product>().filter("productIsActive == true");
    auto cheapActive = active.filter("productSortPrice < %f", 5.0);
    EXPECT_EQ(ids(cheapActive), (Ids{"p1", "p2"}));
    EXPECT_EQ(active.count(), 3u);  // the first result is unchanged
    EXPECT_EQ(ids(db->object<Categories>("c1")->list<Product>("categoryProducts").filter("productSortPrice > 2")), (Ids{"p1"}));
    EXPECT_EQ(ids(db->object<Categories>("c1")->list<Product>("categoryProducts").filter("productNope > 2")), Ids{});
}

// A result over the type's own records (filtered and sorted, not distinct) filters further to what
// the same predicates over the type select, ties and all: a caller may filter it instead of its ids.
TEST_F(QueryTest, AFilterOfTheTypeFiltersAsItsIdsWould) {
    const auto category = *db->object<Categories>("c1");
    struct Case {
        const char* name;
        ResultsCore results;
        bool filteredType;
    };
    const std::vector<Case> cases{
        {"every record", db->objects<Product>().core(), true},
        {"filtered and sorted", db->objects<Product>().filter("productIsActive == true").sorted("productRank", false).core(),
         true},
        {"made distinct", db->objects<Product>().distinct({"productBrand"}).core(), false},
        {"a list's elements", category.list<Product>("categoryProducts").asResults().core(), false},
        {"a filtered list", category.list<Product>("categoryProducts").filter("productSortPrice > 0").core(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.results.isFilteredType(), c.filteredType);
    }
    EXPECT_FALSE(ResultsCore().isFilteredType());

    const auto shelf = db->objects<Product>().filter("productSortPrice < %f", 50.0).sorted("productRank", false);
    const auto shelfIds = ids(shelf);
    ASSERT_GT(shelfIds.size(), 1u);
    EXPECT_EQ(ids(shelf.filter("productIsActive == true").sorted("productBrand")),
              ids(db->objects<Product>().filter("productId IN %@ AND productIsActive == true", shelfIds).sorted("productBrand")));
}

// A whole list as a result (no condition, no sort) is read from the list alone, not joined to
// the records: it must still hold what the list holds, in its order, through every change.
TEST_F(QueryTest, AWholeListAsAResultHoldsTheListThroughChanges) {
    const auto category = *db->object<Categories>("c1");
    const auto list = category.list<Product>("categoryProducts");
    const auto listed = [&] {
        Ids out;
        for (std::size_t i = 0; i < list.count(); ++i) out.push_back(list[i].productId());
        return out;
    };
    struct Step {
        const char* name;
        std::function<void()> change;
        Ids expected;
    };
    const std::vector<Step> steps = {
        {"as made", [] {}, {"p1", "p2"}},
        {"one listed twice", [&] { list.append(*db->object<Product>("p4")); list.append(*db->object<Product>("p1")); },
         {"p1", "p2", "p4", "p1"}},
        {"one put first", [&] { list.insert(0, *db->object<Product>("p3")); }, {"p3", "p1", "p2", "p4", "p1"}},
        {"one taken out", [&] { list.remove(2); }, {"p3", "p1", "p4", "p1"}},
        {"a listed record deleted", [&] { db->remove(*db->object<Product>("p1")); }, {"p3", "p4"}},
        {"emptied", [&] { list.removeAll(); }, {}},
    };
    const auto kept = list.asResults();
    EXPECT_EQ(kept.count(), 2u);
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        mustWrite(step.change);
        EXPECT_EQ(listed(), step.expected);
        for (const auto& whole : {kept, list.asResults(), list.sorted({})}) {
            EXPECT_EQ(ids(whole), step.expected);
            EXPECT_EQ(whole.count(), step.expected.size());
        }
        // The same list read joined to its records (a condition every product meets).
        EXPECT_EQ(ids(list.filter("productSortPrice > -1")), step.expected);
        const auto fresh = list.asResults();
        EXPECT_EQ(fresh.count(), step.expected.size());  // counted before any row is read
        EXPECT_EQ(fresh.max("productSortPrice").has_value(), !step.expected.empty());
    }
}

TEST_F(QueryTest, ResultsAreLiveAndBulkOperationsWork) {
    auto active = db->objects<Product>().filter("productIsActive == true").sorted("productRank", false);
    EXPECT_EQ(active.count(), 3u);
    mustWrite([&] { active.setValue("productIsActive", false); });
    EXPECT_EQ(active.count(), 0u);
    EXPECT_FALSE(db->object<Product>("p1")->get<bool>("productIsActive"));
    EXPECT_THROW(active.setValue("productIsActive", true), Error);  // outside a transaction

    auto all = db->objects<Product>();
    mustWrite([&] { all.setValue("productIsActive", true); });
    EXPECT_EQ(ids(active), (Ids{"p2", "p3", "p4", "p1"}));

    mustWrite([&] { all.filter("productSortPrice > 2").deleteAll(); });
    EXPECT_EQ(ids(all), (Ids{"p2"}));
    EXPECT_EQ(db->object<Categories>("c1")->list<Product>("categoryProducts").count(), 1u);
    EXPECT_EQ(ids(active), (Ids{"p2"}));
}

}  // namespace
}  // namespace kartova::db::test
