// The filter tree of shelves of the generated catalogue: each group offers exactly the values the
// set's products hold (as the generator made them), and the tree is the same whether the product
// data it reads is kept from an earlier build, kept in part, or read first after a change.
#include "QueryTest.hpp"

#include "CatalogGenerator.hpp"
#include "support/SharedCatalogue.hpp"

#include "kartova/config/Platform.hpp"
#include "kartova/storage/ProductFilterData.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/storage/catalog/ProductPredicates.hpp"

#include "objectdb/BulkLists.hpp"
#include "objectdb/PackedRows.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace kartova::test {
namespace {

namespace gen = catalog_generator;
using Kind = FilterAttributeType::Kind;
using Leaves = std::map<std::string, std::set<std::string>>;  // group id -> "name#type text"

gen::CatalogSpec spec() {
    gen::CatalogSpec s;
    s.products = 3000;
    s.variantsPerProduct = 3;
    s.stores = 3;
    s.topCategories = 2;
    s.subCategoriesPerTop = 5;
    s.brands = 40;
    // More promotions than descriptions: some share type and description, so the order of
    // those values follows where the set meets them first.
    s.promotions = 60;
    return s;
}

const gen::Catalog& generated() {
    static const gen::Catalog catalog = gen::generate(spec());
    return catalog;
}

// Every node below the groups, one line each: depth, kind, name, id, order, value and whether
// it is offered, in tree order.
void describe(const FilterNode& node, int depth, std::string& out) {
    // The node's dynamic type; named first, as typeid runs an operand that holds a call.
    const auto& kind = *node;
    out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + typeid(kind).name() + " '" + node->filterName +
           "' id=" + node->filterId + " order=" + std::to_string(node->order);
    if (node->filterAttributeType) {
        out += " type=" + std::to_string(static_cast<int>(node->filterAttributeType->kind)) + ":" +
               node->filterAttributeType->text;
    }
    out += node->_isAvaileble ? "\n" : " unavailable\n";
    for (const auto& child : node->filterValues) describe(child, depth + 1, out);
}

std::string describe(const std::vector<FilterNode>& tree) {
    std::string out;
    for (const auto& group : tree) describe(group, 0, out);
    return out;
}

void collectLeaves(const FilterNode& node, std::set<std::string>& into) {
    for (const auto& child : node->filterValues) {
        if (child->hasType(Kind::productAttribute) || child->hasType(Kind::promotionId)) {
            into.insert(child->filterName + "#" + child->filterAttributeType->text);
        } else if (child->hasType(Kind::brand)) {
            into.insert(child->filterName);
        }
        collectLeaves(child, into);
    }
}

Leaves leavesOf(const std::vector<FilterNode>& tree) {
    Leaves leaves;
    for (const auto& group : tree) collectLeaves(group, leaves[group->filterId]);
    return leaves;
}

// What the tree of these products must offer, from the generator's own records: the attribute
// values of filtering attributes (types 1 and 2; a type 3 attribute is a group without values),
// every promotion of the products and of their first variant's stock in the default store, and
// every brand; the price and rating groups are always there (their values are no leaves here).
Leaves expectedLeaves(const std::vector<std::string>& productIds) {
    const auto& catalog = generated();
    std::map<std::string, const gen::Attribute*> attributes;
    for (const auto& a : catalog.attributes) attributes[a.id] = &a;
    std::map<std::int64_t, const gen::ProductAttribute*> values;
    for (const auto& v : catalog.productAttributes) values[v.id] = &v;
    std::map<std::string, const gen::Promotion*> promotions;
    for (const auto& p : catalog.promotions) promotions[p.id] = &p;
    std::map<std::string, const gen::Product*> products;
    for (const auto& p : catalog.products) products[p.id] = &p;
    std::map<std::string, std::vector<std::string>> stockPromotions;
    for (const auto& row : catalog.inventory(catalog.spec.defaultStoreId)) stockPromotions[row.variantId] = row.promotionIds;

    Leaves leaves;
    leaves["Price"];
    leaves["Rating"];
    for (const auto& id : productIds) {
        const gen::Product& product = *products.at(id);
        leaves["Brands"].insert(product.brand);
        for (const auto valueId : product.attributeIds) {
            const auto& value = *values.at(valueId);
            const auto& attribute = *attributes.at(value.attributeId);
            if (attribute.filterType == 1 || attribute.filterType == 2) {
                leaves[attribute.id].insert(value.value + "#" + std::to_string(value.id));
            } else if (attribute.filterType == 3) {
                leaves[attribute.id];
            }
        }
        auto promotionIds = product.promotionIds;
        if (!product.variants.empty()) {
            const auto& stock = stockPromotions.at(product.variants.front().id);
            promotionIds.insert(promotionIds.end(), stock.begin(), stock.end());
        }
        auto& group = leaves["Promotions"];
        for (const auto& promotionId : promotionIds) {
            group.insert(promotions.at(promotionId)->description + "#" + promotionId);
        }
    }
    return leaves;
}

// The promotion values as the tree orders them: by type, then description, and promotions
// alike in both in the order the set meets them (its products' own lists, then the first
// variant's stock).
std::vector<std::string> expectedPromotionOrder(const std::vector<std::string>& productIds) {
    const auto& catalog = generated();
    std::map<std::string, std::vector<std::string>> stockPromotions;
    for (const auto& row : catalog.inventory(catalog.spec.defaultStoreId)) stockPromotions[row.variantId] = row.promotionIds;
    std::vector<const gen::Promotion*> met;
    std::set<std::string> seen;
    for (const auto& id : productIds) {
        const auto& product = *catalog.product(id);
        auto promotionIds = product.promotionIds;
        const auto& stock = stockPromotions.at(product.variants.front().id);
        promotionIds.insert(promotionIds.end(), stock.begin(), stock.end());
        for (const auto& promotionId : promotionIds) {
            if (!seen.insert(promotionId).second) continue;
            for (const auto& promotion : catalog.promotions) {
                if (promotion.id == promotionId) met.push_back(&promotion);
            }
        }
    }
    std::stable_sort(met.begin(), met.end(), [](const gen::Promotion* a, const gen::Promotion* b) {
        if (a->type != b->type) return a->type < b->type;
        return a->description < b->description;
    });
    std::vector<std::string> order;
    for (const auto* promotion : met) order.push_back(promotion->id);
    return order;
}

std::vector<std::string> promotionOrderOf(const std::vector<FilterNode>& tree) {
    std::vector<std::string> order;
    for (const auto& group : tree) {
        if (group->filterId != "Promotions") continue;
        for (const auto& value : group->filterValues) {
            if (value->hasType(Kind::promotionId)) order.push_back(value->filterAttributeType->text);
        }
    }
    return order;
}

class FilterTreeCatalogue : public StorageTest {
protected:
    // Written once per share; each test works on a copy.
    static std::filesystem::path writtenOnce() {
        return sharedDatabase("filter-tree-catalogue.kdb", [](const std::filesystem::path& into) {
            // As the backend serves it: no packed product data (a device's first commit makes it).
            db::forgetPackedRows(ProductFilterData::kPackedName);
            gen::writeDatabase(generated(), into);
            ProductFilterData::keepPacked();
        });
    }

    void SetUp() override {
        StorageTest::SetUp();
        const auto file = root() / "catalogue.kdb";
        ASSERT_FALSE(writtenOnce().empty());
        std::filesystem::copy_file(writtenOnce(), file);
        Manager::platformRealmConfigurator(file);
        Manager::defaultsSave(Json::parse(R"([{"name":"TWO_LEVELS","values":[{"type":"promotions","order":1}]}])"),
                              Platform::Data::Filters::path, DataStorageIdentificators::platform);
        database = db::Database::open();
        ASSERT_NE(database, nullptr);
    }
    void TearDown() override {
        database.reset();
        ProductFilterData::invalidate();
        ProductFilterData::keepPacked();
        StorageTest::TearDown();
    }

    std::vector<std::int64_t> everyProductRow() {
        const auto all = database->objects<Product>();
        all.core().loadAll();
        return db::rowIds(all.core());
    }

    // Every product's packed data is there and is what its records hold.
    void expectPackedAsRecords(const std::string& after) {
        SCOPED_TRACE(after);
        const auto rows = everyProductRow();
        const auto records = ProductFilterData::readRecords(*database, rows);
        const auto packed = ProductFilterData::readPacked(*database, rows);
        ASSERT_EQ(packed.size(), rows.size());
        std::size_t differ = 0;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (!packed[i] || !(*packed[i] == records[i])) ++differ;
        }
        EXPECT_EQ(differ, 0u) << "of " << rows.size();
    }

    // The tree as the records alone build it (no packed rows kept or read).
    std::string recordsTree(const db::Results<Product>& set) {
        db::forgetPackedRows(ProductFilterData::kPackedName);
        ProductFilterData::invalidate();
        auto tree = describe(ProductManager::create()->fetchFilters(set));
        ProductFilterData::keepPacked();
        ProductFilterData::invalidate();
        return tree;
    }

    db::Results<Product> shelf(const std::string& categoryId) {
        return database->object<Categories>(db::Value(categoryId))->categoryProducts().sorted({});
    }

    static std::vector<std::string> productIdsOf(const db::Results<Product>& set) {
        std::vector<std::string> ids;
        for (const auto& product : set) ids.push_back(product.productId());
        return ids;
    }

    std::shared_ptr<db::Database> database;
};

TEST_F(FilterTreeCatalogue, EachShelfOffersWhatItsProductsHold) {
    const auto all = database->objects<Product>();
    const std::vector<std::pair<std::string, db::Results<Product>>> sets = {
        {"first shelf", shelf("c1-1")},
        {"last shelf", shelf("c2-5")},
        {"available, priced 5 to 35, by price",
         all.filter("anyVariantAvailable == true AND productSortPrice BETWEEN {5, 35}").sorted({{"productSortPrice", true}})},
        {"every product", all},
    };
    for (const auto& [name, set] : sets) {
        SCOPED_TRACE(name);
        const auto ids = productIdsOf(set);
        ASSERT_GT(ids.size(), 100u);
        ProductFilterData::invalidate();
        const auto tree = ProductManager::create()->fetchFilters(set);
        const auto expected = expectedLeaves(ids);
        EXPECT_EQ(leavesOf(tree), expected);
        EXPECT_EQ(promotionOrderOf(tree), expectedPromotionOrder(ids));
        EXPECT_GT(expected.at("Promotions").size(), 10u);
        EXPECT_GT(expected.at("Brands").size(), 10u);

        // The price scale spans the set's sort prices (the first variant's price); the rating
        // group offers "4 and more" when some product is rated so.
        double lowest = 1e9;
        double highest = -1e9;
        bool ratedFour = false;
        for (const auto& id : ids) {
            const auto& product = *generated().product(id);
            lowest = std::min(lowest, product.variants.front().price);
            highest = std::max(highest, product.variants.front().price);
            ratedFour = ratedFour || product.rate >= 4;
        }
        for (const auto& group : tree) {
            if (const auto scale = std::dynamic_pointer_cast<ScaleFilterCategory>(group)) {
                EXPECT_DOUBLE_EQ(scale->minValue, lowest);
                EXPECT_DOUBLE_EQ(scale->maxValue, highest);
            } else if (group->filterId == "Rating") {
                EXPECT_EQ(group->filterValues.empty(), !ratedFour);
            } else if (group->filterValues.empty()) {
                // A type 3 attribute is one simple group; every other group offers values.
                EXPECT_TRUE(group->hasType(Kind::attribute)) << group->filterId;
            }
        }
    }
}

TEST_F(FilterTreeCatalogue, KeptPartlyKeptAndFirstReadDataBuildTheSameTree) {
    const auto first = shelf("c1-1");
    const auto second = shelf("c1-2");
    const auto wide = database->objects<Product>().filter("productSortPrice BETWEEN {5, 35}").sorted({{"productRank", false}});

    ProductFilterData::invalidate();
    const auto manager = ProductManager::create();
    const auto wideRead = describe(manager->fetchFilters(wide));
    const auto firstRead = describe(manager->fetchFilters(first));
    ASSERT_FALSE(firstRead.empty());
    // Built again from kept data, and first after a change.
    EXPECT_EQ(describe(manager->fetchFilters(first)), firstRead);
    EXPECT_EQ(describe(manager->fetchFilters(wide)), wideRead);
    ProductFilterData::invalidate();
    EXPECT_EQ(describe(manager->fetchFilters(first)), firstRead);
    // The first shelf's data kept, the second's read: a set holding both.
    ProductFilterData::invalidate();
    const auto secondRead = describe(manager->fetchFilters(second));
    manager->fetchFilters(first);
    EXPECT_EQ(describe(manager->fetchFilters(wide)), wideRead);
    EXPECT_NE(secondRead, firstRead);
}

TEST_F(FilterTreeCatalogue, PackedProductDataBuildsTheTreeTheRecordsDo) {
    // The file as the generator wrote it, before its first commit on the device: no packed rows,
    // every product read from its records.
    const auto rows = everyProductRow();
    for (const auto& product : ProductFilterData::readPacked(*database, rows)) EXPECT_FALSE(product.has_value());
    ASSERT_TRUE(db::packRowsNow(*database, ProductFilterData::kPackedName));
    expectPackedAsRecords("the first commit");

    const auto all = database->objects<Product>();
    const std::vector<std::pair<std::string, db::Results<Product>>> sets = {
        {"first shelf", shelf("c1-1")},
        {"last shelf", shelf("c2-5")},
        {"available, priced 5 to 35, by price",
         all.filter("anyVariantAvailable == true AND productSortPrice BETWEEN {5, 35}").sorted({{"productSortPrice", true}})},
        {"every product, by rank", all.sorted({{"productRank", false}})},
    };
    for (const auto& [name, set] : sets) {
        SCOPED_TRACE(name);
        ProductFilterData::invalidate();
        const auto packed = describe(ProductManager::create()->fetchFilters(set));
        ASSERT_FALSE(packed.empty());
        EXPECT_EQ(packed, recordsTree(set));
    }
}

TEST_F(FilterTreeCatalogue, EveryWriteThatChangesAProductsDataPacksItAgain) {
    ASSERT_TRUE(db::packRowsNow(*database, ProductFilterData::kPackedName));
    const auto product = [&](std::size_t index) { return database->objects<Product>().sorted("productId")[index]; };
    const auto promotion = [&](std::size_t index) { return database->objects<Promotion>().sorted("promotionId")[index]; };
    const auto attribute = [&](std::size_t index) { return database->objects<ProductAttribute>().sorted("productAttributeId")[index]; };
    const std::vector<std::pair<std::string, std::function<void()>>> writes = {
        {"a brand, a sort price and a rating", [&] {
             product(3).setValue("productBrand", db::Value(std::string("Zephyr & Sons")));
             product(300).setValue("productSortPrice", db::Value(99.5));
             product(2999).setValue("productRate", db::Value(4.75));
         }},
        {"attribute values gained and lost", [&] {
             product(10).listCore("productAttributes").append(attribute(5));
             product(11).listCore("productAttributes").removeAll();
         }},
        {"a product's promotions", [&] {
             product(20).listCore("productPromotions").append(promotion(7));
             product(20).listCore("productPromotions").insert(0, promotion(8));
         }},
        {"the first variant's stock promotions", [&] {
             const auto first = product(30).productVariants()[0];
             first.listCore("productVariantInventoryPromotions").append(promotion(9));
             const auto other = product(31).productVariants()[0];
             other.listCore("productVariantInventoryPromotions").removeAll();
         }},
        {"another variant first", [&] { product(40).listCore("productVariants").remove(0); }},
        {"a product removed", [&] { database->remove(product(50)); }},
        {"a product added", [&] {
             auto added = database->create("Product", Json::parse(R"({"productId":"added-1","productBrand":"Quill",
                 "productSortPrice":12.5,"productRate":3.5})"));
             added.listCore("productAttributes").append(attribute(2));
             added.listCore("productPromotions").append(promotion(1));
         }},
    };
    for (const auto& [name, write] : writes) {
        ASSERT_EQ(database->write(write), std::nullopt) << name;
        expectPackedAsRecords(name);
    }
    // A write in the open transaction leaves its chunk to the records until the commit packs it.
    database->beginWrite();
    product(60).setValue("productSortPrice", db::Value(1.25));
    const auto row = db::rowIdOf(product(60));
    const auto open = ProductFilterData::readPacked(*database, {row});
    EXPECT_FALSE(open.front().has_value());
    database->commitWrite();
    const auto committed = ProductFilterData::readPacked(*database, {row});
    ASSERT_TRUE(committed.front().has_value());
    EXPECT_EQ(committed.front()->sortPrice, db::Value(1.25));

    const auto first = shelf("c1-1");
    ProductFilterData::invalidate();
    EXPECT_EQ(describe(ProductManager::create()->fetchFilters(first)), recordsTree(first));
}

TEST_F(FilterTreeCatalogue, ThePromotionsFilterPicksTheProductsWhoseVariantsHaveStorePromotions) {
    using F = ProductsFilterType;
    // What the filter asked before the product kept the answer.
    const auto overVariants = db::Predicate::parse("ANY productVariants.productVariantInventoryPromotions.@count > 0");
    const auto available = db::Predicate::parse(kAvailableProductPredicate);
    const auto promotions = F::buildProductPredicate({F::plain(F::Kind::promotions)}, false);
    const auto promotionsAvailable =
        F::buildProductPredicate({F::plain(F::Kind::promotions), F::plain(F::Kind::available)}, false);
    const std::vector<std::vector<db::SortDescriptor>> orders = {
        {},
        {{"productSortPrice", true}},
        {{"productSortPrice", false}},
        {{"productRank", false}},
        {{"productName", true}, {"productId", false}}};
    const auto expectSameAsOverVariants = [&](const std::string& after) {
        SCOPED_TRACE(after);
        const auto all = database->objects<Product>();
        const auto promoted = productIdsOf(all.filter(overVariants));
        EXPECT_GT(promoted.size(), 100u);
        EXPECT_LT(promoted.size(), all.count() - 100);
        for (const auto& order : orders) {
            SCOPED_TRACE(order.empty() ? std::string("unsorted") : order.front().keyPath);
            EXPECT_EQ(productIdsOf(all.filter(promotions).sorted(order)), productIdsOf(all.filter(overVariants).sorted(order)));
            EXPECT_EQ(productIdsOf(all.filter(promotionsAvailable).sorted(order)),
                      productIdsOf(all.filter(db::Predicate::andPredicates({overVariants, available})).sorted(order)));
            // The shelf's first rows, read alone (a LIMIT walks an index where one has the order).
            const auto whole = db::rowIds(all.filter(db::Predicate::andPredicates({overVariants, available})).sorted(order).core());
            const auto first = db::firstRowIds(all.filter(promotionsAvailable).sorted(order).core(), 40);
            ASSERT_GE(whole.size(), first.size());
            EXPECT_EQ(first, std::vector<std::int64_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(first.size())));
            EXPECT_EQ(first.size(), std::min<std::size_t>(whole.size(), 40));
        }
        // A category's promotion shelves, with and without what is out of stock.
        const auto category = database->object<Categories>(db::Value("c1-1"));
        const auto inCategory = category->categoryProducts();
        EXPECT_EQ(productIdsOf(category->getPromoProducts(true)),
                  productIdsOf(inCategory.filter(overVariants)
                                   .sorted({{"productInventoryPromotionCount", false}, rankOrder()})));
        EXPECT_EQ(productIdsOf(category->getPromoProducts(false)),
                  productIdsOf(inCategory.filter(db::Predicate::andPredicates({overVariants, available})).sorted({rankOrder()})));
    };
    expectSameAsOverVariants("as written");

    const auto promoted = [&](bool yes) {
        return database->objects<Product>().filter(yes ? overVariants : db::Predicate::notPredicate(overVariants)).sorted("productId");
    };
    const auto promotion = [&](std::size_t index) { return database->objects<Promotion>().sorted("promotionId")[index]; };
    const std::vector<std::pair<std::string, std::function<void()>>> writes = {
        {"every variant's store promotions cleared", [&] {
             for (auto variant : promoted(true)[0].productVariants()) {
                 variant.listCore("productVariantInventoryPromotions").removeAll();
             }
         }},
        {"a store promotion on a variant of a product without", [&] {
             const auto variants = promoted(false)[0].productVariants();
             variants[variants.count() - 1].listCore("productVariantInventoryPromotions").append(promotion(3));
         }},
        {"the promoted variants taken off a product", [&] {
             const auto variants = promoted(true)[1].listCore("productVariants");
             for (std::size_t i = variants.count(); i-- > 0;) {
                 if (!variants.objectAt(i).listCore("productVariantInventoryPromotions").isEmpty()) variants.remove(i);
             }
         }},
        {"a promoted variant deleted", [&] {
             for (auto variant : promoted(true)[2].productVariants()) {
                 if (!variant.productVariantInventoryPromotions().isEmpty()) {
                     database->remove(variant);
                     break;
                 }
             }
         }},
        {"a product's store promotions deleted", [&] {
             std::vector<Promotion> gone;
             for (auto variant : promoted(true)[3].productVariants()) {
                 for (auto p : variant.productVariantInventoryPromotions()) gone.push_back(p);
             }
             for (const auto& p : gone) {
                 if (!p.isInvalidated()) database->remove(p);
             }
         }},
    };
    for (const auto& [name, write] : writes) {
        const auto before = promoted(true).count();
        ASSERT_EQ(database->write(write), std::nullopt) << name;
        EXPECT_NE(promoted(true).count(), before) << name;
        expectSameAsOverVariants(name);
    }
}

}  // namespace
}  // namespace kartova::test
