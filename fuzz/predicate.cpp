// Predicate format strings with arguments, parsed and, when they parse, run as queries.
// Input: the format text, then optionally a NUL and one byte per argument choosing it from a
// table of awkward values (NaN, infinities, dates, lists, records, key paths).
#include "FuzzTarget.hpp"

#include "dispatch/MainQueue.hpp"
#include "objectdb/Database.hpp"
#include "objectdb/Predicate.hpp"
#include "objectdb/Results.hpp"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

namespace predicate_harness {
namespace {

using namespace kartova::db;

const ObjectSchema& categorySchema() {
    static const ObjectSchema s = ObjectSchema::Builder("Category")
                                      .string("categoryId").primaryKey()
                                      .string("name")
                                      .backlinks("products", "Product", "category")
                                      .build();
    return s;
}
const ObjectSchema& variantSchema() {
    static const ObjectSchema s = ObjectSchema::Builder("Variant")
                                      .string("variantId").primaryKey()
                                      .optionalString("barcode")
                                      .doubleValue("price")
                                      .linkList("promotions", "Promotion")
                                      .build();
    return s;
}
const ObjectSchema& promotionSchema() {
    static const ObjectSchema s =
        ObjectSchema::Builder("Promotion").string("promotionId").primaryKey().integer("type").build();
    return s;
}
const ObjectSchema& productSchema() {
    static const ObjectSchema s = ObjectSchema::Builder("Product")
                                      .string("productId").primaryKey()
                                      .string("name")
                                      .optionalDouble("price")
                                      .integer("rank")
                                      .boolean("active")
                                      .date("created")
                                      .optionalData("image")
                                      .stringList("keywords")
                                      .integerList("sizes")
                                      .link("category", "Category")
                                      .linkList("variants", "Variant")
                                      .build();
    return s;
}

std::shared_ptr<Database> database;
Object category;

void initialize() {
    auto& main = kartova::dispatch::MainQueue::shared();
    main.bindToCurrentThread();
    Configuration configuration;
    configuration.file = kartova::fuzz::scratchFolder() / "predicate.kdb";
    configuration.objectTypes = {&productSchema(), &variantSchema(), &promotionSchema(), &categorySchema()};
    std::string error;
    database = Database::open(configuration, &error);
    if (!database) std::abort();
    const auto failed = database->write([&] {
        Object promotion = database->create("Promotion", {{"promotionId", "A"}, {"type", 1}});
        category = database->create("Category", {{"categoryId", "c1"}, {"name", "Dairy"}});
        for (int i = 0; i < 4; ++i) {
            Object variant =
                database->create("Variant", {{"variantId", "v" + std::to_string(i)}, {"price", 1.5 * i}});
            if (i % 2 == 0) variant.listCore("promotions").append(promotion);
            Object product = database->create("Product", {{"productId", "p" + std::to_string(i)},
                                                          {"name", i == 1 ? "Crème" : "Milk"},
                                                          {"rank", i},
                                                          {"active", i != 2}});
            product.listCore("variants").append(variant);
            product.listCore("keywords").appendValue(Value("fresh"));
            product.setLink("category", i < 2 ? category : Object());
        }
    });
    if (failed) std::abort();
}

PredicateArg argument(std::uint8_t choice) {
    switch (choice % 20) {
        case 0: return std::numeric_limits<double>::quiet_NaN();
        case 1: return std::numeric_limits<double>::infinity();
        case 2: return -1e19;
        case 3: return 7;
        case 4: return 2.5;
        case 5: return Date{1000};
        case 6: return "p1";
        case 7: return "name";
        case 8: return "variants.promotions.promotionId";
        case 9: return std::vector<std::string>{"p1", "p3"};
        case 10: return std::vector<double>{1.0, 5.0};
        case 11: return std::vector<Value>{};
        case 12: return true;
        case 13: return Value();
        case 14: return category;
        case 15: return "category.name";
        case 16: return "";
        case 17: return std::numeric_limits<std::int64_t>::min();
        case 18: return Blob{0, 1, 2};
        default: return "keywords.@count";
    }
}

int run(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = kartova::fuzz::text(data, size);
    const auto nul = input.find('\0');
    const std::string_view format = input.substr(0, nul);
    std::vector<PredicateArg> args;
    if (nul != std::string_view::npos) {
        for (char c : input.substr(nul + 1, 8)) args.push_back(argument(static_cast<std::uint8_t>(c)));
    }
    const Predicate predicate = Predicate::parse(format, args);
    for (const auto& candidate : {predicate, Predicate::notPredicate(predicate),
                                  Predicate::orPredicates({predicate, predicate})}) {
        for (const char* type : {"Product", "Variant"}) {
            const ResultsCore results = database->objects(type).filter(candidate);
            const std::size_t count = results.count();
            if (!results.error().empty() && count != 0) std::abort();  // a failed query is empty
            if (count > 0) results.sorted("rank", false).first();
        }
    }
    return 0;
}

}  // namespace
}  // namespace predicate_harness

KARTOVA_FUZZ_TARGET(predicate, predicate_harness::run, predicate_harness::initialize)
