#include "TestRecords.hpp"

#include "objectdb/Internal.hpp"

#include <nlohmann/json.hpp>

#include <thread>

namespace kartova::db::test {
namespace {

using RecordTest = DatabaseTest;

TEST_F(RecordTest, UnmanagedRecordsStartAtTheirDefaultsAndActAsValues) {
    Product p;
    EXPECT_FALSE(p.isManaged());
    EXPECT_EQ(p.get<std::string>("productId"), "");
    EXPECT_TRUE(p.get<bool>("productIsActive"));
    EXPECT_EQ(p.get<std::optional<std::int64_t>>("productMaxQuantity"), std::nullopt);
    EXPECT_EQ(ProductVariant().get<std::string>("productVariantId"), "-999");
    EXPECT_EQ(IntObject().get<std::int64_t>("intValue"), -1);

    p.set("productName", std::string("Milk"));
    Product copy = p;  // a handle: both see the same record
    EXPECT_EQ(copy.productName(), "Milk");
    EXPECT_TRUE(copy.isSameObject(p));
    EXPECT_FALSE(Product().isSameObject(p));
    EXPECT_THROW(p.setValue("productName", Value(std::int64_t{3})), Error);
    EXPECT_THROW(p.setValue("productMaxQuantity_", Value(std::int64_t{3})), Error);
    EXPECT_THROW(p.setValue("productIsActive", Value()), Error);  // not optional
}

TEST_F(RecordTest, AddMakesRecordsManagedAndLinkedRecordsFollow) {
    Product p = product("p1", "Milk", "Dairyland", 1.5);
    p.productVariants().append(variant("v1", true, "7290001"));
    Categories c;
    c.set("categoryId", std::string("c1"));
    p.setLink("productMainCategory", c);
    mustWrite([&] { db->add(p); });

    EXPECT_TRUE(p.isManaged());
    EXPECT_EQ(db->objects<ProductVariant>().count(), 1u);
    EXPECT_EQ(db->objects<Categories>().count(), 1u);
    auto found = db->object<Product>("p1");
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->isSameObject(p));
    EXPECT_EQ(found->productVariants().count(), 1u);
    EXPECT_EQ(found->productVariants()[0].get<std::string>("productVariantBarcode"), "7290001");
    EXPECT_EQ(found->link<Categories>("productMainCategory")->get<std::string>("categoryId"), "c1");
    EXPECT_FALSE(db->object<Product>("nope"));
}

TEST_F(RecordTest, ManagedRecordsNeedAWriteTransactionAndFollowCommits) {
    Product p = product("p1", "Milk", "Dairyland", 1.5);
    mustWrite([&] { db->add(p); });
    EXPECT_THROW(p.set("productName", std::string("Cream")), Error);
    Product other = *db->object<Product>("p1");
    mustWrite([&] { p.set("productName", std::string("Cream")); });
    EXPECT_EQ(other.productName(), "Cream");
    EXPECT_TRUE(db->write([&] { p.set("productId", std::string("p2")); }).has_value());
}

TEST_F(RecordTest, DuplicatePrimaryKeyFailsAndLeavesNothingHalfWritten) {
    mustWrite([&] {
        Product p = product("p1", "Milk", "Dairyland", 1.5);
        db->add(p);
    });
    auto error = db->write([&] {
        Product fresh = product("p2", "Bread", "Bakers", 2);
        db->add(fresh);
        Product dup = product("p1", "Other", "X", 3);
        db->add(dup);
    });
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("existing primary key"), std::string::npos) << *error;
    EXPECT_FALSE(db->isInWriteTransaction());
    EXPECT_EQ(db->objects<Product>().count(), 1u);
    EXPECT_FALSE(db->object<Product>("p2"));
}

TEST_F(RecordTest, AddUnlessKeyTakenWritesOnlyRecordsOfNewKeys) {
    mustWrite([&] {
        Product p = product("p1", "Milk", "Dairyland", 1.5);
        p.productVariants().append(variant("v1", true, "7290001"));
        db->add(p);
    });
    bool freshAdded = false;
    bool takenAdded = true;
    Product fresh = product("p2", "Bread", "Bakers", 2);
    fresh.productVariants().append(variant("v2", true, "7290002"));
    Product taken = product("p1", "Other", "X", 3);
    taken.productVariants().append(variant("v9", false, "7290009"));
    mustWrite([&] {
        freshAdded = db->addUnlessKeyTaken(fresh);
        takenAdded = db->addUnlessKeyTaken(taken);
    });
    EXPECT_TRUE(freshAdded);
    EXPECT_TRUE(fresh.isManaged());
    ASSERT_TRUE(db->object<Product>("p2"));
    EXPECT_EQ(db->object<Product>("p2")->productVariants()[0].get<std::string>("productVariantBarcode"), "7290002");
    // The stored record, its list and the new record's own variant as they were: nothing written.
    EXPECT_FALSE(takenAdded);
    EXPECT_FALSE(taken.isManaged());
    EXPECT_EQ(db->object<Product>("p1")->productName(), "Milk");
    EXPECT_EQ(db->object<Product>("p1")->productVariants().count(), 1u);
    EXPECT_FALSE(db->object<ProductVariant>("v9"));
    EXPECT_EQ(db->objects<Product>().count(), 2u);

    // Refused otherwise, it fails as add() does; a managed record or a type without a key is no
    // record to add this way.
    db->impl().connection.exec("CREATE UNIQUE INDEX \"Product.test.name\" ON \"Product\" (\"productName\")");
    auto error = db->write([&] {
        Product sameName = product("p3", "Milk", "Other", 1);
        db->addUnlessKeyTaken(sameName);
    });
    EXPECT_TRUE(error.has_value());
    EXPECT_FALSE(db->object<Product>("p3"));
    EXPECT_TRUE(db->write([&] { db->addUnlessKeyTaken(fresh); }).has_value());
    EXPECT_TRUE(db->write([&] {
                       IntObject keyless;
                       db->addUnlessKeyTaken(keyless);
                   }).has_value());
}

TEST_F(RecordTest, AddOrUpdateOverwritesEverythingOrOnlyWhatDiffers) {
    mustWrite([&] {
        Product p = product("p1", "Milk", "Dairyland", 1.5, 7);
        p.productVariants().append(variant("v1", true));
        db->add(p);
    });
    mustWrite([&] {
        Product update = product("p1", "Milk 3%", "Dairyland", 1.9, 7);
        update.productVariants().append(variant("v2", false));
        db->add(update, UpdatePolicy::all);
        EXPECT_TRUE(update.isManaged());
    });
    EXPECT_EQ(db->objects<Product>().count(), 1u);
    Product stored = *db->object<Product>("p1");
    EXPECT_EQ(stored.productName(), "Milk 3%");
    EXPECT_DOUBLE_EQ(stored.get<double>("productSortPrice"), 1.9);
    ASSERT_EQ(stored.productVariants().count(), 1u);
    EXPECT_EQ(stored.productVariants()[0].get<std::string>("productVariantId"), "v2");
    EXPECT_EQ(db->objects<ProductVariant>().count(), 2u);  // the old variant is unlinked, not deleted

    // The modified policy reports only the properties that changed.
    std::vector<std::string> changed;
    auto token = stored.observe([&](const ObjectChange& c) { changed = c.changedProperties; });
    dispatch::DispatchQueue::main().drain();
    mustWrite([&] {
        Product same = product("p1", "Milk 3%", "Dairyland", 2.5, 7);
        same.productVariants().append(*db->object<ProductVariant>("v2"));
        db->add(same, UpdatePolicy::modified);
    });
    dispatch::DispatchQueue::main().drain();
    EXPECT_NE(std::find(changed.begin(), changed.end(), "productSortPrice"), changed.end());
    EXPECT_EQ(std::find(changed.begin(), changed.end(), "productName"), changed.end());
    EXPECT_EQ(std::find(changed.begin(), changed.end(), "productRank"), changed.end());
}

TEST_F(RecordTest, DeleteRemovesFromListsClearsLinksAndInvalidates) {
    mustWrite([&] {
        Product p = product("p1", "Milk", "Dairyland", 1.5);
        Categories c;
        c.set("categoryId", std::string("c1"));
        c.list<Product>("categoryProducts").append(p);
        p.setLink("productMainCategory", c);
        Product q = product("p2", "Bread", "Bakers", 2);
        c.list<Product>("categoryProducts").append(q);
        db->add(c);
    });
    Product p = *db->object<Product>("p1");
    Categories c = *db->object<Categories>("c1");
    EXPECT_EQ(p.backlinks<Categories>("productCategories").count(), 1u);
    mustWrite([&] { db->remove(c); });
    EXPECT_TRUE(c.isInvalidated());
    EXPECT_TRUE(p.linkedObject("productMainCategory").isNull());
    EXPECT_EQ(p.backlinks<Categories>("productCategories").count(), 0u);

    mustWrite([&] {
        Categories again;
        again.set("categoryId", std::string("c2"));
        again.list<Product>("categoryProducts").append(p);
        again.list<Product>("categoryProducts").append(*db->object<Product>("p2"));
        db->add(again);
    });
    mustWrite([&] { db->remove(p); });
    Categories again = *db->object<Categories>("c2");
    ASSERT_EQ(again.list<Product>("categoryProducts").count(), 1u);
    EXPECT_EQ(again.list<Product>("categoryProducts")[0].productId(), "p2");
    EXPECT_TRUE(p.isInvalidated());
    EXPECT_EQ(p.productName(), "");  // deleted records read as defaults
    EXPECT_TRUE(db->write([&] { p.set("productName", std::string("x")); }).has_value());
}

TEST_F(RecordTest, DeleteAllOfATypeAndOfEverything) {
    mustWrite([&] {
        for (int i = 0; i < 3; ++i) {
            Product p = product("p" + std::to_string(i), "n", "b", i);
            p.productVariants().append(variant("v" + std::to_string(i), true));
            db->add(p);
        }
        Store s;
        s.set("storeId", 5);
        db->add(s);
    });
    mustWrite([&] { db->deleteAll<ProductVariant>(); });
    EXPECT_EQ(db->objects<ProductVariant>().count(), 0u);
    EXPECT_EQ(db->object<Product>("p1")->productVariants().count(), 0u);
    mustWrite([&] { db->deleteAll(); });
    for (const auto* type : db->schema()) EXPECT_EQ(db->objects(type->className()).count(), 0u) << type->className();
}

TEST_F(RecordTest, ListsOfLinksStringsAndIntegersKeepOrder) {
    Product p = product("p1", "Milk", "Dairyland", 1);
    auto keywords = p.list<std::string>("productKeywords");
    keywords.append("b");
    keywords.insert(0, "a");
    Store s;
    s.set("storeId", 9);
    s.list<std::int64_t>("storeZones").append(3);
    s.list<std::int64_t>("storeZones").append(1);
    mustWrite([&] {
        db->add(p);
        db->add(s);
    });
    auto stored = db->object<Product>("p1")->list<std::string>("productKeywords");
    ASSERT_EQ(stored.count(), 2u);
    EXPECT_EQ(stored[0], "a");
    EXPECT_EQ(stored[1], "b");
    mustWrite([&] {
        stored.insert(1, "middle");
        stored.append("z");
        stored.remove(0);
    });
    std::vector<std::string> values(stored.begin(), stored.end());
    EXPECT_EQ(values, (std::vector<std::string>{"middle", "b", "z"}));
    auto zones = db->object<Store>(9)->list<std::int64_t>("storeZones");
    EXPECT_EQ(std::vector<std::int64_t>(zones.begin(), zones.end()), (std::vector<std::int64_t>{3, 1}));

    auto variants = db->object<Product>("p1")->productVariants();
    mustWrite([&] {
        variants.append(variant("v2", true));
        variants.insert(0, variant("v1", true));
    });
    ASSERT_EQ(variants.count(), 2u);
    EXPECT_EQ(variants[0].get<std::string>("productVariantId"), "v1");
    EXPECT_EQ(variants.indexOf(*db->object<ProductVariant>("v2")), 1u);
    EXPECT_THROW(variants[2], std::out_of_range);
}

TEST_F(RecordTest, RecordTypesThatExtendABaseAreFoundByTheBase) {
    std::string error;
    auto users = Database::open(configurationAt("local.kdb", recordTypes<IntObject, BrenmoorUser>()), &error);
    ASSERT_NE(users, nullptr) << error;
    EXPECT_EQ(users->schemaFor("KartovaUser"), &BrenmoorUser::schema());
    KartovaUser u;  // built as the base type, stored as the registered one
    u.set("userId", std::string("u1"));
    ASSERT_FALSE(users->write([&] { users->add(u); }));
    auto found = users->object<KartovaUser>("u1");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->objectSchema().className(), "BrenmoorUser");
    EXPECT_EQ(found->get<std::string>("loyaltyCard"), "");
    EXPECT_EQ(users->objects<KartovaUser>().count(), 1u);
    EXPECT_EQ(users->objects<BrenmoorUser>().count(), 1u);
}

TEST_F(RecordTest, AllRecordsComeInStorageOrderAndIntegerKeysWork) {
    mustWrite([&] {
        for (int id : {30, 10, 20}) {
            Store s;
            s.set("storeId", id);
            db->add(s);
        }
    });
    auto stores = db->objects<Store>();
    ASSERT_EQ(stores.count(), 3u);
    EXPECT_EQ(stores[0].get<std::int64_t>("storeId"), 30);
    EXPECT_EQ(stores[2].get<std::int64_t>("storeId"), 20);
    EXPECT_TRUE(db->object<Store>(10));
    EXPECT_TRUE(db->object<Store>("10"));  // a key given as text converts
    EXPECT_FALSE(db->object<Store>(11));
}

// --- Dynamic access ---------------------------------------------------------------------------

struct TextCase {
    const char* property;
    const char* text;
    Value expected;  // null + throws=false means the optional was cleared
    bool throws;
};

TEST_F(RecordTest, SetValueFromTextConvertsToThePropertyType) {
    const TextCase cases[] = {
        {"storeName", "Main street", Value("Main street"), false},
        {"storeId", "42", Value(std::int64_t{42}), false},
        {"storeId", "4x2", Value(), true},
        {"storeRating", "4.5", Value(4.5), false},
        {"storeRating", "abc", Value(), true},
        // strtod's words for no number are no number either.
        {"storeRating", "nan", Value(), true},
        {"storeRating", "-NaN", Value(), true},
        {"storeRating", "inf", Value(), true},
        {"storeRating", "1e999", Value(), true},
        // Numbers with a sign, spaces or another base read as the C library reads them.
        {"storeId", "+7", Value(std::int64_t{7}), false},
        {"storeId", " 7", Value(std::int64_t{7}), false},
        {"storeId", "-12", Value(std::int64_t{-12}), false},
        {"storeId", "0x10", Value(), true},
        {"storeId", "9223372036854775808", Value(), true},
        {"storeRating", "+2.5", Value(2.5), false},
        {"storeRating", " .5", Value(0.5), false},
        {"storeRating", "0x10", Value(16.0), false},
        {"storeRating", "-0", Value(-0.0), false},
        {"storeRating", "1e-310", Value(), true},
        {"storeRating", "2.5x", Value(), true},
        {"storeOpenedAt", "2026-01-01T00:00:00Z", Value(Date{1767225600.0}), false},
        {"storeOpenedAt", "2026-01-01T02:00:00+02:00", Value(Date{1767225600.0}), false},
        {"storeOpenedAt", "1767225600", Value(Date{1767225600.0}), false},
        {"storeOpenedAt", "", Value(), false},
        {"storeOpenedAt", "yesterday", Value(), true},
        {"storeLogo", "ab", Value(Blob{'a', 'b'}), false},
    };
    for (const auto& c : cases) {
        Store s;
        s.set("storeOpenedAt", Date{5});
        if (c.throws) {
            EXPECT_THROW(s.setValueFromText(c.property, c.text), Error) << c.property << " " << c.text;
        } else {
            s.setValueFromText(c.property, c.text);
            EXPECT_EQ(s.value(c.property), c.expected) << c.property << " " << c.text;
        }
    }
    Product p;
    for (auto [text, expected] : {std::pair{"true", true}, {"0", false}, {"YES", true}, {"false", false}}) {
        p.setValueFromText("productIsActive", text);
        EXPECT_EQ(p.get<bool>("productIsActive"), expected) << text;
    }
}

TEST_F(RecordTest, CreateFromDictionaryFillsLinksListsAndKeepsMissingValues) {
    Json json = {
        {"productId", "p1"},
        {"productName", "Milk"},
        {"productSortPrice", 3},
        {"unknownKey", "ignored"},
        {"productVariants", {{{"productVariantId", "v1"}, {"productVariantBarcode", "123"}}}},
        {"productKeywords", {"white", "fresh"}},
        {"productMainCategory", {{"categoryId", "c1"}, {"categoryName", "Dairy"}}},
    };
    mustWrite([&] { db->create("Product", json); });
    Product p = *db->object<Product>("p1");
    EXPECT_EQ(p.productName(), "Milk");
    EXPECT_DOUBLE_EQ(p.get<double>("productSortPrice"), 3.0);
    EXPECT_EQ(p.productVariants()[0].get<std::string>("productVariantBarcode"), "123");
    EXPECT_EQ(p.list<std::string>("productKeywords")[1], "fresh");
    EXPECT_EQ(p.link<Categories>("productMainCategory")->get<std::string>("categoryName"), "Dairy");

    auto duplicate = db->write([&] { db->create("Product", Json{{"productId", "p1"}}); });
    EXPECT_TRUE(duplicate.has_value());

    mustWrite([&] {
        db->create("Product", Json{{"productId", "p1"}, {"productBrand", "Dairyland"}, {"productMainCategory", "c1"}},
                   UpdatePolicy::modified);
    });
    EXPECT_EQ(p.productName(), "Milk");  // missing key keeps the stored value
    EXPECT_EQ(p.get<std::string>("productBrand"), "Dairyland");
    EXPECT_EQ(p.productVariants().count(), 1u);

    Json back = p.toDictionary();
    EXPECT_EQ(back["productId"], "p1");
    EXPECT_EQ(back["productVariants"][0]["productVariantId"], "v1");
    EXPECT_EQ(back["productMainCategory"]["categoryId"], "c1");
    EXPECT_EQ(back["productKeywords"], Json({"white", "fresh"}));
    EXPECT_EQ(back["productMaxQuantity"], nullptr);
    EXPECT_FALSE(back.contains("productCategories"));

    auto bad = db->write([&] { db->create("Product", Json{{"productId", "p9"}, {"productSortPrice", "cheap"}}); });
    EXPECT_TRUE(bad.has_value());
    EXPECT_FALSE(db->object<Product>("p9"));
}

TEST_F(RecordTest, SchemaIntrospectionListsTypesAndProperties) {
    const auto& types = db->schema();
    ASSERT_EQ(types.size(), 6u);
    EXPECT_EQ(types[0]->className(), "Promotion");
    EXPECT_EQ(types[2]->className(), "Product");
    const ObjectSchema& product = *db->schemaFor("Product");
    EXPECT_EQ(product.primaryKey()->name, "productId");
    const Property* variants = product.property("productVariants");
    ASSERT_NE(variants, nullptr);
    EXPECT_EQ(variants->type, PropertyType::linkList);
    EXPECT_EQ(variants->targetClass, "ProductVariant");
    EXPECT_TRUE(product.property("productMaxQuantity")->optional);
    EXPECT_TRUE(product.property("productBrand")->indexed);
    EXPECT_EQ(product.property("currentPrice"), nullptr);
    EXPECT_EQ(product.ignoredProperties(), std::vector<std::string>{"currentPrice"});
    EXPECT_EQ(product.property("productCategories")->originProperty, "categoryProducts");
    EXPECT_EQ(product.properties()[0].name, "productId");

    Object dynamic = db->objects("Product").first();
    EXPECT_TRUE(dynamic.isNull());
    Object made(product);
    made.setValue("productId", "dyn");
    mustWrite([&] { db->add(made); });
    EXPECT_EQ(db->objects("Product").first().value("productId"), Value("dyn"));
}

// --- Transactions -------------------------------------------------------------------------------

TEST_F(RecordTest, NestedWritesJoinTheOuterTransaction) {
    int innerRuns = 0;
    auto error = db->write([&] {
        Product a = product("a", "A", "b", 1);
        db->add(a);
        auto inner = db->write([&] {
            ++innerRuns;
            Product b = product("b", "B", "b", 1);
            db->add(b);
        });
        EXPECT_FALSE(inner.has_value());
        EXPECT_TRUE(db->isInWriteTransaction());
        throw Error("outer fails after the inner block");
    });
    EXPECT_EQ(innerRuns, 1);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(*error, "outer fails after the inner block");
    EXPECT_EQ(db->objects<Product>().count(), 0u);  // the joined block was rolled back too
}

TEST_F(RecordTest, CancelledTransactionsInvalidateRecordsAddedInThem) {
    Product p = product("a", "A", "b", 1);
    db->beginWrite();
    db->add(p);
    EXPECT_TRUE(db->isInWriteTransaction());
    db->cancelWrite();
    EXPECT_FALSE(db->isInWriteTransaction());
    EXPECT_TRUE(p.isInvalidated());
    mustWrite([&] {
        Product q = product("q", "Q", "b", 1);
        db->add(q);  // may reuse the row id
    });
    EXPECT_TRUE(p.isInvalidated());
    EXPECT_THROW(db->commitWrite(), Error);
    db->beginWrite();
    EXPECT_THROW(db->beginWrite(), Error);
    db->cancelWrite();
}

#ifndef NDEBUG
using RecordDeathTest = DatabaseTest;

TEST_F(RecordDeathTest, AConnectionUsedFromAnotherThreadAsserts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            std::thread other([&] { db->objects<Product>().count(); });
            other.join();
        },
        "confined to the thread");
}
#endif

}  // namespace
}  // namespace kartova::db::test
