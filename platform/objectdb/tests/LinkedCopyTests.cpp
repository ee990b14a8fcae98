#include "TestRecords.hpp"

#include "objectdb/BulkLists.hpp"
#include "objectdb/ObjectValues.hpp"

#include "dispatch/MainQueue.hpp"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kartova::db::test {
namespace {

// A store's stock of a variant, shaped like the catalogue's inventories.
class Stock : public Record<Stock> {
public:
    using Record::Record;
    static const ObjectSchema& schema() {
        static const ObjectSchema s = ObjectSchema::Builder("Stock")
                                          .string("stockId").primaryKey()
                                          .string("stockStore")
                                          .link("stockVariant", "ProductVariant")
                                          .optionalDouble("stockPrice")
                                          .optionalBoolean("stockAvailable")
                                          .string("stockNote")
                                          .linkList("stockPromotions", "Promotion")
                                          .build();
        return s;
    }
};

class LinkedCopies : public DatabaseTest {
protected:
    void SetUp() override {
        auto& main = dispatch::DispatchQueue::main();
        main.bindToCurrentThread();
        main.setClock(std::make_shared<dispatch::ManualClock>());
        auto types = catalogueTypes();
        types.push_back(&Stock::schema());
        const auto config = configurationAt("copies.kdb", types);
        Database::deleteFiles(config.file);
        db = Database::open(config);
        ASSERT_NE(db, nullptr);
    }

    void stock(const std::string& id, const std::string& store, const char* variant, std::optional<double> price,
               std::optional<bool> available, const std::vector<std::string>& promotions) {
        Stock s;
        s.set("stockId", id);
        s.set("stockStore", store);
        if (price) s.set("stockPrice", *price);
        if (available) s.set("stockAvailable", *available);
        db->add(s);
        if (variant) s.setLink("stockVariant", *db->object<ProductVariant>(std::string(variant)));
        for (const auto& promotion : promotions) s.list<Promotion>("stockPromotions").append(*db->object<Promotion>(promotion));
    }

    std::vector<std::string> promotionsOf(const std::string& variant) {
        std::vector<std::string> ids;
        for (const auto& promotion : db->object<ProductVariant>(variant)->list<Promotion>("productVariantInventoryPromotions")) {
            ids.push_back(promotion.get<std::string>("promotionId"));
        }
        return ids;
    }

    const std::vector<db::LinkedCopy> copies{{"stockPrice", "productVariantInventoryPrice", false},
                                             {"stockAvailable", "productVariantInventoryAvailable", true},
                                             {"stockPromotions", "productVariantInventoryPromotions", false}};
};

TEST_F(LinkedCopies, TheLastLinkingRecordGivesEachValueAndOnlyWhatDiffersIsWrittenAndTold) {
    mustWrite([&] {
        for (const char* id : {"P1", "P2", "P3"}) {
            Promotion p;
            p.set("promotionId", std::string(id));
            db->add(p);
        }
        for (const char* id : {"v1", "v2", "v3", "v4"}) {
            ProductVariant v = variant(id, true);
            v.set("productVariantInventoryPrice", 5.0);
            db->add(v);
        }
        db->object<ProductVariant>(std::string("v2"))->list<Promotion>("productVariantInventoryPromotions").append(
            *db->object<Promotion>(std::string("P1")));
        // Store "a" is read first, "b" over it. v1: b's null price wins, its null availability
        // keeps a's, b's promotions in b's order. v2: both of a's stocks, the later one wins,
        // and it matches what v2 holds. v3: only b, whose null availability keeps the stored
        // value. v4: no stock. One stock links to nothing.
        stock("a1", "a", "v1", 2.0, false, {"P2"});
        stock("b1", "b", "v1", std::nullopt, std::nullopt, {"P3", "P1"});
        stock("a2", "a", "v2", 9.0, false, {});
        stock("a3", "a", "v2", 5.0, true, {"P1"});
        stock("b3", "b", "v3", 4.0, std::nullopt, {});
        stock("a0", "a", nullptr, 1.0, true, {"P2"});
    });
    std::map<std::string, std::set<std::string>> heard;
    std::vector<NotificationToken> tokens;
    for (const char* id : {"v1", "v2", "v3", "v4"}) {
        tokens.push_back(db->object<ProductVariant>(std::string(id))->observe([&heard, id](const ObjectChange& change) {
            for (const auto& name : change.changedProperties) heard[id].insert(name);
        }));
    }
    dispatch::DispatchQueue::main().drain();

    LinkedCopyOutcome outcome;
    mustWrite([&] {
        outcome = copyToLinkedRecords({db->objects<Stock>().filter("stockStore == %@", std::string("a")).core(),
                                       db->objects<Stock>().filter("stockStore == %@", std::string("b")).core()},
                                      "stockVariant", copies);
    });
    dispatch::DispatchQueue::main().drain();

    const auto rowOf = [&](const char* id) { return rowIdOf(*db->object<ProductVariant>(std::string(id))); };
    EXPECT_EQ(outcome.covered, (std::vector<std::int64_t>{rowOf("v1"), rowOf("v2"), rowOf("v3")}));
    EXPECT_EQ(outcome.linking, (std::vector<std::size_t>{3, 2}));
    const auto v = [&](const char* id) { return *db->object<ProductVariant>(std::string(id)); };
    EXPECT_TRUE(v("v1").value("productVariantInventoryPrice").isNull());
    EXPECT_EQ(v("v1").value("productVariantInventoryAvailable"), Value(false));
    EXPECT_EQ(promotionsOf("v1"), (std::vector<std::string>{"P3", "P1"}));
    EXPECT_EQ(v("v2").value("productVariantInventoryPrice"), Value(5.0));
    EXPECT_EQ(v("v2").value("productVariantInventoryAvailable"), Value(true));
    EXPECT_EQ(promotionsOf("v2"), std::vector<std::string>{"P1"});
    EXPECT_EQ(v("v3").value("productVariantInventoryPrice"), Value(4.0));
    EXPECT_EQ(v("v3").value("productVariantInventoryAvailable"), Value(true));
    EXPECT_TRUE(promotionsOf("v3").empty());
    EXPECT_EQ(v("v4").value("productVariantInventoryPrice"), Value(5.0));
    EXPECT_EQ(heard, (std::map<std::string, std::set<std::string>>{
                         {"v1", {"productVariantInventoryPrice", "productVariantInventoryAvailable",
                                 "productVariantInventoryPromotions"}},
                         {"v3", {"productVariantInventoryPrice"}}}));

    // A list read before the copy reads the copied one.
    mustWrite([&] {
        outcome = copyToLinkedRecords({db->objects<Stock>().filter("stockStore == %@", std::string("a")).core()}, "stockVariant", copies);
    });
    EXPECT_EQ(promotionsOf("v1"), std::vector<std::string>{"P2"});
    EXPECT_EQ(v("v1").value("productVariantInventoryPrice"), Value(2.0));
}

// A copied list is written, and told, only where its elements or their order differ from the
// stored list's: positions left with gaps by a removal are no difference.
TEST_F(LinkedCopies, AListIsWrittenOnlyWhereItsElementsOrTheirOrderDiffer) {
    struct Case {
        const char* variant;
        std::vector<std::string> stored;
        std::vector<std::string> copied;
        bool told;
    };
    const std::vector<Case> cases{
        {"v1", {"P1", "P2"}, {"P2", "P1"}, true},   // the same elements in another order
        {"v2", {"P1", "P2"}, {"P1"}, true},         // a shorter list
        {"v3", {"P1"}, {"P1", "P2"}, true},         // a longer one
        {"v4", {"P1", "P2"}, {"P1", "P2"}, false},  // the same
        {"v5", {}, {}, false},
        {"v6", {}, {"P3"}, true},
        {"v8", {"P2"}, {}, true},  // emptied: only the stored side holds an element
        {"v7", {"P3", "P1", "P2"}, {"P1", "P2"}, false},  // stored with a gap: the first removed below
    };
    mustWrite([&] {
        for (const char* id : {"P1", "P2", "P3"}) {
            Promotion p;
            p.set("promotionId", std::string(id));
            db->add(p);
        }
        for (const Case& c : cases) {
            ProductVariant v = variant(c.variant, true);
            db->add(v);
            for (const auto& promotion : c.stored) {
                db->object<ProductVariant>(std::string(c.variant))->list<Promotion>("productVariantInventoryPromotions").append(
                    *db->object<Promotion>(promotion));
            }
            stock(std::string("s") + c.variant, "a", c.variant, std::nullopt, std::nullopt, c.copied);
        }
    });
    mustWrite([&] {
        db->object<ProductVariant>(std::string("v7"))->list<Promotion>("productVariantInventoryPromotions").remove(0);
    });
    std::set<std::string> told;
    std::vector<NotificationToken> tokens;
    for (const Case& c : cases) {
        tokens.push_back(db->object<ProductVariant>(std::string(c.variant))->observe([&told, id = c.variant](const ObjectChange& change) {
            for (const auto& name : change.changedProperties) {
                if (name == "productVariantInventoryPromotions") told.insert(id);
            }
        }));
    }
    dispatch::DispatchQueue::main().drain();

    mustWrite([&] {
        copyToLinkedRecords({db->objects<Stock>().filter("stockStore == %@", std::string("a")).core()}, "stockVariant",
                            {{"stockPromotions", "productVariantInventoryPromotions", false}});
    });
    dispatch::DispatchQueue::main().drain();

    std::set<std::string> toldOf;
    for (const Case& c : cases) {
        EXPECT_EQ(promotionsOf(c.variant), c.copied) << c.variant;
        if (c.told) toldOf.insert(c.variant);
    }
    EXPECT_EQ(told, toldOf);
}

// With targets, only their records take values (and lists), and only the stocks linking to one
// of them count; a stock whose variant is no target leaves that variant as it was, even where
// it is the last to link to it.
TEST_F(LinkedCopies, OnlyTheTargetsTakeValuesAndOnlyTheirStocksCount) {
    mustWrite([&] {
        Promotion p;
        p.set("promotionId", std::string("P1"));
        db->add(p);
        for (const char* id : {"v1", "v2", "v3"}) {
            ProductVariant v = variant(id, false);
            v.set("productVariantInventoryPrice", 5.0);
            v.set("productVariantBarcode", std::string(id) == "v2" ? std::string("kept") : std::string("todo"));
            db->add(v);
        }
        stock("a1", "a", "v1", 2.0, true, {"P1"});
        stock("a2", "a", "v2", 3.0, true, {"P1"});
        stock("b2", "b", "v2", 4.0, true, {});
        stock("b3", "b", "v3", 6.0, std::nullopt, {"P1"});
    });
    std::map<std::string, std::set<std::string>> heard;
    std::vector<NotificationToken> tokens;
    for (const char* id : {"v1", "v2", "v3"}) {
        tokens.push_back(db->object<ProductVariant>(std::string(id))->observe([&heard, id](const ObjectChange& change) {
            for (const auto& name : change.changedProperties) heard[id].insert(name);
        }));
    }
    dispatch::DispatchQueue::main().drain();

    LinkedCopyOutcome outcome;
    const auto targets = db->objects<ProductVariant>().filter("productVariantBarcode == %@", std::string("todo")).core();
    mustWrite([&] {
        outcome = copyToLinkedRecords({db->objects<Stock>().filter("stockStore == %@", std::string("a")).core(),
                                       db->objects<Stock>().filter("stockStore == %@", std::string("b")).core()},
                                      "stockVariant", copies, &targets);
    });
    dispatch::DispatchQueue::main().drain();

    const auto rowOf = [&](const char* id) { return rowIdOf(*db->object<ProductVariant>(std::string(id))); };
    EXPECT_EQ(outcome.covered, (std::vector<std::int64_t>{rowOf("v1"), rowOf("v3")}));
    EXPECT_EQ(outcome.linking, (std::vector<std::size_t>{1, 1}));
    const auto v = [&](const char* id) { return *db->object<ProductVariant>(std::string(id)); };
    EXPECT_EQ(v("v1").value("productVariantInventoryPrice"), Value(2.0));
    EXPECT_EQ(v("v1").value("productVariantInventoryAvailable"), Value(true));
    EXPECT_EQ(promotionsOf("v1"), std::vector<std::string>{"P1"});
    EXPECT_EQ(v("v2").value("productVariantInventoryPrice"), Value(5.0));
    EXPECT_EQ(v("v2").value("productVariantInventoryAvailable"), Value(false));
    EXPECT_TRUE(promotionsOf("v2").empty());
    EXPECT_EQ(v("v3").value("productVariantInventoryPrice"), Value(6.0));
    EXPECT_EQ(v("v3").value("productVariantInventoryAvailable"), Value(false));
    EXPECT_EQ(promotionsOf("v3"), std::vector<std::string>{"P1"});
    EXPECT_EQ(heard, (std::map<std::string, std::set<std::string>>{
                         {"v1", {"productVariantInventoryPrice", "productVariantInventoryAvailable",
                                 "productVariantInventoryPromotions"}},
                         {"v3", {"productVariantInventoryPrice", "productVariantInventoryPromotions"}}}));
}

TEST_F(LinkedCopies, RefusesWhatItCannotCopy) {
    const auto all = db->objects<Stock>().core();
    EXPECT_THROW(copyToLinkedRecords({all}, "stockVariant", copies), Error) << "outside a write";
    const std::vector<std::pair<std::string, std::vector<db::LinkedCopy>>> refused{
        {"stockPrice", copies},                                                      // not a link
        {"stockVariant", {{"stockNote", "productVariantInventoryPrice", false}}},    // types differ
        {"stockVariant", {{"stockPromotions", "productVariantInventoryPrice", false}}},
        {"stockVariant", {{"stockAvailable", "productVariantInventoryAvailable", false}}},  // a null it takes not
        {"stockVariant", {{"stockNote", "productVariantId", false}}},                // the primary key
    };
    for (const auto& [link, copy] : refused) {
        EXPECT_TRUE(db->write([&] { copyToLinkedRecords({all}, link, copy); }).has_value()) << link;
    }
    EXPECT_TRUE(db->write([&] {
                      copyToLinkedRecords({db->objects<Stock>().sorted("stockPrice").core()}, "stockVariant", copies);
                  }).has_value())
        << "a sorted result";
    const auto stocks = db->objects<Stock>().core();
    const auto sortedVariants = db->objects<ProductVariant>().sorted("productVariantId").core();
    EXPECT_TRUE(db->write([&] { copyToLinkedRecords({all}, "stockVariant", copies, &stocks); }).has_value())
        << "targets of another type";
    EXPECT_TRUE(db->write([&] { copyToLinkedRecords({all}, "stockVariant", copies, &sortedVariants); }).has_value())
        << "sorted targets";
}

}  // namespace
}  // namespace kartova::db::test
