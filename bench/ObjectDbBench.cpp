// The object database beside hand-written SQL on the same generated catalogue file, both in
// each iteration, with the medians and their ratio: a shelf-like query whose price range moves
// each iteration, and a bulk write of 10,000 records in one transaction. Also the main thread's
// record reads with worker threads opening the file beside them, against the same reads alone.
#include "objectdb/Database.hpp"

#include "BenchSupport.hpp"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace kartova::db;

constexpr int kProducts = 50000;
constexpr int kVariantsPerProduct = 5;
constexpr int kAttributesPerProduct = 4;
constexpr int kStores = 200;
constexpr int kStoresPerVariant = 2;
constexpr int kBrands = 200;
constexpr int kPromotions = 500;

#define RECORD(Name, ...)                                                                      \
    struct Name : Record<Name> {                                                               \
        using Record::Record;                                                                  \
        static const ObjectSchema& schema() {                                                  \
            static const ObjectSchema s = ObjectSchema::Builder(#Name) __VA_ARGS__.build();    \
            return s;                                                                          \
        }                                                                                      \
    }

RECORD(Promotion, .string("promotionId").primaryKey().integer("promotionType").string("promotionDescription"));
RECORD(Attribute, .integer("attributeId").primaryKey().string("attributeName").string("attributeSection"));
RECORD(ProductAttribute, .integer("productAttributeId")
                             .string("productAttributeValue")
                             .link("productAttribute", "Attribute"));
RECORD(ProductVariant, .string("productVariantId").primaryKey()
                           .string("productVariantBarcode")
                           .boolean("productVariantInventoryAvailable")
                           .optionalDouble("productVariantInventoryPrice")
                           .linkList("productVariantInventoryPromotions", "Promotion"));
RECORD(Product, .string("productId").primaryKey()
                    .string("productName").indexed()
                    .string("productBrand").indexed()
                    .doubleValue("productSortPrice")
                    .doubleValue("productRank")
                    .boolean("productIsActive").defaultValue(true)
                    .linkList("productAttributes", "ProductAttribute")
                    .linkList("productPromotions", "Promotion")
                    .linkList("productVariants", "ProductVariant"));
RECORD(Store, .integer("storeId").primaryKey().string("storeName"));
RECORD(Inventory, .string("inventoryId").primaryKey()
                      .integer("inventoryStoreId").indexed()
                      .string("inventoryVariantId")
                      .doubleValue("inventoryPrice")
                      .boolean("inventoryAvailable"));

const std::filesystem::path& benchFolder() { return kartova::bench::scratchFolder(); }

Configuration catalogueConfiguration() {
    Configuration c;
    c.file = benchFolder() / "catalogue.kdb";
    c.schemaVersion = 5;
    c.objectTypes = recordTypes<Promotion, Attribute, ProductAttribute, ProductVariant, Product, Store, Inventory>();
    return c;
}

std::string brandName(int i) { return "Brand " + std::to_string(i); }

// Builds the catalogue once per process through the object database itself.
std::shared_ptr<Database> catalogue() {
    static std::shared_ptr<Database> db = [] {
        auto db = Database::open(catalogueConfiguration());
        std::mt19937 random(42);
        auto error = db->write([&] {
            std::vector<Promotion> promotions;
            for (int i = 0; i < kPromotions; ++i) {
                Promotion p;
                p.set("promotionId", "promo" + std::to_string(i));
                p.set("promotionType", i % 5);
                p.set("promotionDescription", "Promotion " + std::to_string(i));
                db->add(p);
                promotions.push_back(p);
            }
            std::vector<Attribute> attributes;
            for (int i = 0; i < 50; ++i) {
                Attribute a;
                a.set("attributeId", i);
                a.set("attributeName", "attribute " + std::to_string(i));
                a.set("attributeSection", std::string(i % 2 ? "general" : "allergens"));
                db->add(a);
                attributes.push_back(a);
            }
            for (int s = 0; s < kStores; ++s) {
                Store store;
                store.set("storeId", s);
                store.set("storeName", "Store " + std::to_string(s));
                db->add(store);
            }
            std::uniform_real_distribution<double> price(0.5, 60.0);
            std::uniform_int_distribution<int> brand(0, kBrands - 1), promo(0, kPromotions - 1), store(0, kStores - 1),
                attribute(0, 49), percent(0, 99);
            for (int i = 0; i < kProducts; ++i) {
                Product p;
                p.set("productId", "p" + std::to_string(i));
                p.set("productName", "Product " + std::to_string(i));
                p.set("productBrand", brandName(brand(random)));
                p.set("productSortPrice", price(random));
                p.set("productRank", static_cast<double>(percent(random)) + i * 1e-6);
                p.set("productIsActive", percent(random) < 95);
                for (int v = 0; v < kVariantsPerProduct; ++v) {
                    ProductVariant variant;
                    const std::string id = "v" + std::to_string(i) + "-" + std::to_string(v);
                    variant.set("productVariantId", id);
                    variant.set("productVariantBarcode", std::to_string(7290000000000LL + i * 10 + v));
                    variant.set("productVariantInventoryAvailable", percent(random) < 30);
                    variant.set("productVariantInventoryPrice", price(random));
                    if (percent(random) < 10) {
                        variant.list<Promotion>("productVariantInventoryPromotions")
                            .append(promotions[static_cast<std::size_t>(promo(random))]);
                    }
                    p.list<ProductVariant>("productVariants").append(variant);
                    for (int k = 0; k < kStoresPerVariant; ++k) {
                        Inventory inventory;
                        const int s = store(random);
                        inventory.set("inventoryId", id + "@" + std::to_string(k) + "-" + std::to_string(s));
                        inventory.set("inventoryStoreId", s);
                        inventory.set("inventoryVariantId", id);
                        inventory.set("inventoryPrice", price(random));
                        inventory.set("inventoryAvailable", percent(random) < 80);
                        db->add(inventory);
                    }
                }
                for (int a = 0; a < kAttributesPerProduct; ++a) {
                    ProductAttribute pa;
                    const int which = attribute(random);
                    pa.set("productAttributeId", which);
                    pa.set("productAttributeValue", "value " + std::to_string(a));
                    pa.setLink("productAttribute", attributes[static_cast<std::size_t>(which)]);
                    p.list<ProductAttribute>("productAttributes").append(pa);
                }
                if (percent(random) < 5) {
                    p.list<Promotion>("productPromotions").append(promotions[static_cast<std::size_t>(promo(random))]);
                }
                db->add(p);
            }
        });
        if (error) throw std::runtime_error(*error);
        return db;
    }();
    return db;
}

const std::vector<std::string>& shelfBrands() {
    static const std::vector<std::string> brands = [] {
        std::vector<std::string> b;
        for (int i = 0; i < 10; ++i) b.push_back(brandName(i * 7));
        return b;
    }();
    return brands;
}
constexpr double kLowPrice = 5.0;
constexpr double kHighPrice = 35.0;
constexpr std::size_t kVisibleRows = 30;
constexpr int kShelfQueries = 200;

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The shelf: available products of ten brands in a price range, by rank; its count and the 30
// rows a screen shows. Each iteration asks the object database and then hand-written SQL the
// same query, its price range's top a cent higher than the last (as a shopper's slider moves), so
// no side answers from a count it kept. The hand side is timed two ways, the count and the first
// rows in two statements or every id read in order in one, and the faster is the best way.
void BM_ShelfQuery(benchmark::State& state) {
    auto db = catalogue();
    sqlite3* raw = nullptr;
    sqlite3_open_v2(catalogueConfiguration().file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    // The same page cache and file mapping as the object database's connection.
    sqlite3_exec(raw, "PRAGMA cache_size = -65536; PRAGMA mmap_size = 1073741824;", nullptr, nullptr, nullptr);
    const std::string where =
        "FROM Product p WHERE EXISTS (SELECT 1 FROM \"Product.productVariants\" l "
        "JOIN ProductVariant v ON v._id = l.value WHERE l.owner = p._id AND v.productVariantInventoryAvailable = 1) "
        "AND p.productBrand IN (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10) AND p.productSortPrice BETWEEN ?11 AND ?12";
    const std::string order = " ORDER BY p.productRank DESC, p._id";
    sqlite3_stmt* count = nullptr;
    sqlite3_stmt* first = nullptr;
    sqlite3_stmt* all = nullptr;
    sqlite3_stmt* row = nullptr;
    sqlite3_prepare_v2(raw, ("SELECT count(*) " + where).c_str(), -1, &count, nullptr);
    sqlite3_prepare_v2(raw, ("SELECT p._id " + where + order + " LIMIT 30").c_str(), -1, &first, nullptr);
    sqlite3_prepare_v2(raw, ("SELECT p._id " + where + order).c_str(), -1, &all, nullptr);
    sqlite3_prepare_v2(raw,
                       "SELECT productId, productName, productBrand, productSortPrice, productRank, productIsActive "
                       "FROM Product WHERE _id = ?1",
                       -1, &row, nullptr);
    double high = kHighPrice;
    const auto bind = [&](sqlite3_stmt* s) {
        const auto& brands = shelfBrands();
        for (int i = 0; i < 10; ++i) {
            sqlite3_bind_text(s, i + 1, brands[static_cast<std::size_t>(i)].c_str(), -1, SQLITE_TRANSIENT);
        }
        sqlite3_bind_double(s, 11, kLowPrice);
        sqlite3_bind_double(s, 12, high);
    };
    const auto readRows = [&](const std::vector<std::int64_t>& ids) {
        for (std::size_t i = 0; i < std::min(ids.size(), kVisibleRows); ++i) {
            sqlite3_bind_int64(row, 1, ids[i]);
            if (sqlite3_step(row) == SQLITE_ROW) {
                std::string name(reinterpret_cast<const char*>(sqlite3_column_text(row, 1)));
                benchmark::DoNotOptimize(name);
            }
            sqlite3_reset(row);
        }
    };
    std::vector<double> oursMs;
    std::vector<double> countLimitMs;
    std::vector<double> allIdsMs;
    std::size_t found = 0;
    bool agreed = true;
    int iteration = 0;
    for (auto _ : state) {
        high = kHighPrice + 0.01 * ++iteration;
        auto start = Clock::now();
        auto shelf = db->objects<Product>()
                         .filter("ANY productVariants.productVariantInventoryAvailable == true AND productBrand IN %@ "
                                 "AND productSortPrice BETWEEN {%f, %f}",
                                 shelfBrands(), kLowPrice, high)
                         .sorted("productRank", false);
        found = shelf.count();
        for (std::size_t i = 0; i < std::min(found, kVisibleRows); ++i) {
            benchmark::DoNotOptimize(shelf[i].get<std::string>("productName"));
        }
        oursMs.push_back(millisecondsSince(start));

        start = Clock::now();
        bind(count);
        sqlite3_step(count);
        const auto counted = static_cast<std::size_t>(sqlite3_column_int64(count, 0));
        sqlite3_reset(count);
        bind(first);
        std::vector<std::int64_t> firstIds;
        while (sqlite3_step(first) == SQLITE_ROW) firstIds.push_back(sqlite3_column_int64(first, 0));
        sqlite3_reset(first);
        readRows(firstIds);
        countLimitMs.push_back(millisecondsSince(start));

        start = Clock::now();
        bind(all);
        std::vector<std::int64_t> ids;
        while (sqlite3_step(all) == SQLITE_ROW) ids.push_back(sqlite3_column_int64(all, 0));
        sqlite3_reset(all);
        readRows(ids);
        allIdsMs.push_back(millisecondsSince(start));
        agreed = agreed && counted == found && ids.size() == found && found > 0;
    }
    if (!agreed) state.SkipWithError("the object database and the hand-written SQL disagree");
    const double o = median(oursMs);
    const double b = std::min(median(countLimitMs), median(allIdsMs));
    state.counters["ours_ms"] = o;
    state.counters["count_limit_ms"] = median(countLimitMs);
    state.counters["all_ids_ms"] = median(allIdsMs);
    state.counters["best_ms"] = b;
    state.counters["ratio"] = b > 0 ? o / b : 0;
    state.counters["rows"] = static_cast<double>(found);
    for (auto* s : {count, first, all, row}) sqlite3_finalize(s);
    sqlite3_close(raw);
}

// Reading every row of a shelf result, as scrolling through it does.
void BM_ShelfScroll_ObjectDb(benchmark::State& state) {
    auto db = catalogue();
    auto shelf = db->objects<Product>()
                     .filter("productBrand IN %@ AND productSortPrice BETWEEN {%f, %f}", shelfBrands(), kLowPrice,
                             kHighPrice)
                     .sorted("productRank", false);
    const std::size_t rows = shelf.count();
    for (auto _ : state) {
        for (std::size_t i = 0; i < rows; ++i) {
            Product p = shelf[i];
            benchmark::DoNotOptimize(p.get<std::string>("productName"));
            benchmark::DoNotOptimize(p.get<double>("productSortPrice"));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(rows));
}

constexpr int kBulkRecords = 10000;

Configuration bulkConfiguration(const char* name) {
    Configuration c;
    c.file = benchFolder() / name;
    c.objectTypes = recordTypes<Inventory>();
    return c;
}

// 10,000 records in one transaction each iteration, by the object database and by one prepared
// insert in a loop (the same table layout, made by the object database, in a file of its own
// with the same journal and synchronous mode); the rows are deleted again outside the timing.
void BM_BulkWrite(benchmark::State& state) {
    auto db = Database::open(bulkConfiguration("bulk-objectdb.kdb"));
    { Database::open(bulkConfiguration("bulk-raw.kdb")); }
    sqlite3* raw = nullptr;
    sqlite3_open((benchFolder() / "bulk-raw.kdb").c_str(), &raw);
    sqlite3_exec(raw, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(raw,
                       "INSERT INTO Inventory (inventoryId, inventoryStoreId, inventoryVariantId, inventoryPrice, "
                       "inventoryAvailable) VALUES (?1, ?2, ?3, ?4, ?5)",
                       -1, &insert, nullptr);
    std::vector<double> oursMs;
    std::vector<double> bestMs;
    int round = 0;
    for (auto _ : state) {
        ++round;
        auto start = Clock::now();
        auto error = db->write([&] {
            for (int i = 0; i < kBulkRecords; ++i) {
                Inventory inventory;
                inventory.set("inventoryId", std::to_string(round) + "-" + std::to_string(i));
                inventory.set("inventoryStoreId", i % kStores);
                inventory.set("inventoryVariantId", "v" + std::to_string(i));
                inventory.set("inventoryPrice", i * 0.25);
                inventory.set("inventoryAvailable", i % 3 != 0);
                db->add(inventory);
            }
        });
        oursMs.push_back(millisecondsSince(start));
        if (error) state.SkipWithError(error->c_str());

        start = Clock::now();
        sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (int i = 0; i < kBulkRecords; ++i) {
            const std::string id = std::to_string(round) + "-" + std::to_string(i);
            const std::string variant = "v" + std::to_string(i);
            sqlite3_bind_text(insert, 1, id.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(insert, 2, i % kStores);
            sqlite3_bind_text(insert, 3, variant.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(insert, 4, i * 0.25);
            sqlite3_bind_int64(insert, 5, i % 3 != 0);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        bestMs.push_back(millisecondsSince(start));

        state.PauseTiming();
        db->write([&] { db->deleteAll<Inventory>(); });
        sqlite3_exec(raw, "DELETE FROM Inventory", nullptr, nullptr, nullptr);
        state.ResumeTiming();
    }
    const double o = median(oursMs);
    const double b = median(bestMs);
    state.counters["ours_ms"] = o;
    state.counters["best_ms"] = b;
    state.counters["ratio"] = b > 0 ? o / b : 0;
    state.SetItemsProcessed(state.iterations() * kBulkRecords);
    sqlite3_finalize(insert);
    sqlite3_close(raw);
}

constexpr int kBoundTiles = 300;
constexpr int kOpeningWorkers = 6;

// The reads that bind a strip's tiles: records by key, three of their values each.
double bindTilesMs(Database& db, int round) {
    const auto start = Clock::now();
    for (int i = 0; i < kBoundTiles; ++i) {
        const auto id = "p" + std::to_string((round * 7919 + i * 131) % kProducts);
        auto product = db.object<Product>(Value(id));
        if (!product) continue;
        benchmark::DoNotOptimize(product->get<std::string>("productName"));
        benchmark::DoNotOptimize(product->get<double>("productSortPrice"));
        benchmark::DoNotOptimize(product->list<ProductVariant>("productVariants").count());
    }
    return millisecondsSince(start);
}

// The main thread binding tiles while six worker threads each open the file anew and read a few
// rows from it, again and again (as the categories' pictures are looked up after a commit), against
// the same reads with the workers idle, in each iteration. Each read still takes the file's own
// read locks beside the workers' (about twice as long, here); a lock all connections take on every
// allocation as well made it 3.6 times, so `ratio` (beside over alone) is held to 3.
void BM_ReadsBesideOpeningWorkers(benchmark::State& state) {
    auto db = catalogue();
    std::vector<double> aloneMs;
    std::vector<double> besideMs;
    int round = 0;
    for (auto _ : state) {
        aloneMs.push_back(bindTilesMs(*db, ++round));
        std::atomic<bool> stop{false};
        std::atomic<int> opened{0};
        std::vector<std::thread> workers;
        for (int w = 0; w < kOpeningWorkers; ++w) {
            workers.emplace_back([&stop, &opened, w] {
                while (!stop.load()) {
                    auto own = Database::open(catalogueConfiguration());
                    if (!own) return;
                    auto rows = own->objects<Product>().filter("productBrand == %@", brandName(w * 11)).sorted("productRank", false);
                    for (std::size_t i = 0; i < 3 && i < rows.count(); ++i) benchmark::DoNotOptimize(rows[i].get<std::string>("productName"));
                    opened.fetch_add(1);
                }
            });
        }
        // Every worker is under way before the reads start.
        while (opened.load() < kOpeningWorkers) std::this_thread::yield();
        besideMs.push_back(bindTilesMs(*db, ++round));
        stop = true;
        for (auto& worker : workers) worker.join();
    }
    const double alone = median(aloneMs);
    const double beside = median(besideMs);
    state.counters["alone_ms"] = alone;
    state.counters["beside_ms"] = beside;
    state.counters["ratio"] = alone > 0 ? beside / alone : 0;
    if (alone > 0 && beside / alone > 3.0) {
        state.SkipWithError(("the reads took " + std::to_string(beside / alone) + "x as long beside the workers").c_str());
    }
}

BENCHMARK(BM_ShelfQuery)->Iterations(kShelfQueries)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShelfScroll_ObjectDb)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BulkWrite)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadsBesideOpeningWorkers)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return kartova::bench::runBenchmarks(argc, argv); }
