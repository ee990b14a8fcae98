// Opening each kind of shelf reads, on the main thread, the records of the tiles it shows (not
// one per product of the shelf), and shows the products it showed when it read them all.
#include "kartova/shelf/tests/ShelfScreenTest.hpp"

#include "kartova/categories/CategoryDataSourceManager.hpp"
#include "kartova/categories/ShelfCategory.hpp"
#include "kartova/query/SimpleFilterCategory.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/customization/KartovaService.hpp"
#include "kartova/entry/StartUpWiring.hpp"
#include "kartova/query/ProductManager.hpp"
#include "kartova/shelfparts/BackButtonManager.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"

#include "objectdb/RecordReads.hpp"
#include "ui/controllers/NavigationController.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <tuple>

namespace kartova::test {
namespace {

// A tile reads its product's records (variants, prices, promotions), so a shelf reads about what
// a three-product shelf does; reading one record per product of the shelf is far more.
constexpr std::size_t kLargeShelf = 150;
/// A page of result rows and the few records a tile more than a three-product shelf's reads.
constexpr std::size_t kFewRecords = 64;

class ShelfOpening : public ShelfScreenTest {
protected:
    void SetUp() override {
        ShelfScreenTest::SetUp();
        installStartUpHooks();
    }

    /// The shelf screen on its stack, showing the smart shelf as the home page's shopping button opens it.
    std::shared_ptr<ShelfViewController> openSmartShelf() {
        auto shelf = std::make_shared<ShelfViewController>();
        show(std::make_shared<ui::NavigationController>(shelf));
        settle();
        KartovaService::main().showSmartShelf(false);
        settle();
        return shelf;
    }

    /// The filter tree as the filter screen lists it: each node's name, id and availability.
    static void describeTree(const std::vector<FilterNode>& nodes, int depth, std::string& out) {
        for (const auto& node : nodes) {
            out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + node->filterName + " id=" + node->filterId +
                   (node->_isAvaileble ? "\n" : " unavailable\n");
            describeTree(node->filterValues, depth + 1, out);
        }
    }
    /// The groups in the order of their descriptions (two managers may rank equal groups apart).
    static std::vector<std::string> describeTree(const std::vector<FilterNode>& tree) {
        std::vector<std::string> groups;
        for (const auto& group : tree) {
            groups.emplace_back();
            describeTree({group}, 0, groups.back());
        }
        std::sort(groups.begin(), groups.end());
        return groups;
    }

    /// Records the main thread reads while `open` runs and the shelf settles.
    template <class F>
    std::uint64_t readsWhile(F open) {
        const auto before = db::recordsReadOnThisThread();
        open();
        settle();
        return db::recordsReadOnThisThread() - before;
    }
};

TEST_F(ShelfOpening, EachKindOfShelfReadsTheTilesItShows) {
    // Every available product by rank: the smart shelf, asked for before any shelf was shown.
    const auto smartShelf = idsOf(Manager::DBGetPersonalShelf(false, std::nullopt));
    ASSERT_GT(smartShelf.size(), kLargeShelf);

    auto shelf = std::make_shared<ShelfViewController>();
    auto stack = std::make_shared<ui::NavigationController>(shelf);
    stack->pushViewController(std::make_shared<ui::ViewController>(), false);
    show(stack);
    settle();

    struct Step {
        const char* name;
        std::function<void()> open;
        std::function<std::vector<std::string>()> expected;
        /// Held to the reads of the three-product shelf (the touch builds the whole screen).
        bool bounded = true;
        bool isShortShelf = false;
    };
    const std::vector<std::string> shortList{smartShelf[5], smartShelf[0], smartShelf[9]};
    std::vector<std::string> searchIds = smartShelf;
    std::reverse(searchIds.begin(), searchIds.end());
    auto& browser = CategoryDataSourceManager::shared();
    const auto priceRange = std::make_shared<SimpleFilterCategory>(
        "Price", FilterAttributeType{FilterAttributeType::Kind::price, "", 0, 1000000}, "price", nullptr, 0);
    const std::vector<Step> steps{
        {"the touch that opens the smart shelf", [] { KartovaService::main().showSmartShelf(false); },
         [&] { return smartShelf; }, false},
        {"the smart shelf asked for again", [&] { shelf->scrollToRootShelf(); }, [&] { return smartShelf; }},
        {"an id list (a search's)",
         [&] {
             shelf->transitionShelf(shelf->createShelfProvider(ShelfProviderType::Search, searchIds),
                                    ShelfScrollVector::fromLeftToRight);
         },
         [&] { return searchIds; }},
        {"back on the smart shelf", [&] { shelf->scrollToRootShelf(); }, [&] { return smartShelf; }},
        {"a filter picked over the smart shelf",
         [&] {
             const auto before = shelf->dataManager.shelfProvider();
             if (const auto root = browser.currentCategory) browser.select(root);
             browser.select(priceRange);
             shelf->didChange(priceRange, ShelfScrollVector::fromLeftToRight, std::nullopt, true, true);
             ASSERT_TRUE(runUntil([&] { return shelf->dataManager.shelfProvider() != before; }, 30));
         },
         [&] {
             // As the engine restricted it to the shelf's ids.
             auto& engine = ProductManager::main();
             engine.setLastProductsIds(smartShelf);
             return idsOf(engine.applyProductsFilters(priceRange, std::nullopt));
         }},
        {"a three-product id list",
         [&] {
             shelf->transitionShelf(shelf->createShelfProvider(ShelfProviderType::Search, shortList),
                                    ShelfScrollVector::fromLeftToRight);
         },
         [&] { return shortList; }, true, true},
    };
    // Each read beside the three-product shelf's, with the size of what it showed.
    std::vector<std::tuple<const char*, std::uint64_t, std::size_t>> bounded;
    std::uint64_t shortShelfReads = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const auto reads = readsWhile(step.open);
        const auto expected = step.expected();
        EXPECT_EQ(idsOf(shelf->dataManager.products), expected);
        if (step.isShortShelf) {
            shortShelfReads = reads;
        } else if (step.bounded) {
            EXPECT_GT(expected.size(), kLargeShelf);
            bounded.emplace_back(step.name, reads, expected.size());
        }
    }
    ASSERT_GT(shortShelfReads, 0u);
    for (const auto& [name, reads, size] : bounded) {
        EXPECT_LT(reads, shortShelfReads + size)
            << name << " read " << reads << " records, the three-product shelf " << shortShelfReads;
    }
}

// A filter picked over the smart shelf, with the shelf's own queries beside it (age, available):
// the shelf takes the filter's result set, read on the query thread, and the main thread reads
// the records of the tiles it shows; it shows what the filter selects among the shelf's ids, in
// their order, and the filter screen's tree is built from those products.
TEST_F(ShelfOpening, AFilterOverTheSmartShelfIsAResultSetReadWhereTheStripLooks) {
    const auto smartShelf = idsOf(Manager::DBGetPersonalShelf(false, std::nullopt));
    ASSERT_GT(smartShelf.size(), kLargeShelf);
    const auto shelf = openSmartShelf();
    ASSERT_EQ(idsOf(shelf->dataManager.products), smartShelf);

    using Kind = FilterAttributeType::Kind;
    struct Case {
        const char* name;
        FilterNode filter;
        /// Whether its screen of tiles reads about what three plain tiles read (a promoted
        /// product's tile also reads its promotions).
        bool plainTiles = true;
    };
    std::vector<Case> cases{
        {"a price range over every price",
         std::make_shared<SimpleFilterCategory>("Price", FilterAttributeType{Kind::price, "", 0, 1000000}, "price",
                                                nullptr, 0)},
        {"a price range over some prices",
         std::make_shared<SimpleFilterCategory>("Price", FilterAttributeType{Kind::price, "", 0, 30}, "price", nullptr, 0)},
        // Picked after a narrower filter: the shelf it narrows is the smart shelf again.
        {"on promotion",
         std::make_shared<SimpleFilterCategory>("On promotion", FilterAttributeType::promotion(), "promotion", nullptr, 0),
         false},
    };
    auto& browser = CategoryDataSourceManager::shared();
    auto& engine = ProductManager::main();
    // The smart shelf's own place in the browser, which each filter starts from.
    const auto root = browser.currentCategory;
    ASSERT_TRUE(root);
    ASSERT_FALSE(root->isFilter());
    // One value of each kind the filter screen lists over the smart shelf (brand, attribute,
    // promotion by id and by name, ...), picked as the shopper picks it from the tree.
    {
        std::optional<std::vector<FilterNode>> tree;
        engine.setLastProductsIds({});
        engine.getAvailableFilters([&](std::vector<FilterNode> nodes) { tree = std::move(nodes); });
        ASSERT_TRUE(runUntil([&] { return tree.has_value(); }, 30));
        std::set<Kind> wanted{Kind::brand,         Kind::productAttribute, Kind::attribute,
                              Kind::promotionId,   Kind::promotionName,    Kind::rating};
        std::function<void(const std::vector<FilterNode>&)> pick = [&](const std::vector<FilterNode>& nodes) {
            for (const auto& node : nodes) {
                if (node->filterValues.empty() && node->_isAvaileble && node->filterAttributeType &&
                    wanted.erase(node->filterAttributeType->kind) == 1) {
                    // The tiles these pick are not plain ones; their reads are the price cases' to bound.
                    cases.push_back({"a value of the tree", node, false});
                }
                pick(node->filterValues);
            }
        };
        pick(*tree);
        ASSERT_TRUE(wanted.size() < 6) << "a value of some kind the tree lists";
    }
    std::vector<std::pair<std::uint64_t, std::size_t>> filterReads;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.filter->filterName + " kind " +
                     std::to_string(static_cast<int>(c.filter->filterAttributeType->kind)));
        // Back on the smart shelf with its own query, as the browser's root leaves it.
        shelf->scrollToRootShelf();
        settle();
        browser.select(root);
        const auto before = shelf->dataManager.shelfProvider();
        const auto reads = readsWhile([&] {
            browser.select(c.filter);
            ASSERT_GT(engine.currentQueries.size(), 2u) << "the shelf's queries and the filter";
            shelf->didChange(c.filter, ShelfScrollVector::fromLeftToRight, std::nullopt, true, true);
            ASSERT_TRUE(runUntil([&] { return shelf->dataManager.shelfProvider() != before; }, 30));
        });
        ASSERT_TRUE(shelf->dataManager.products);
        EXPECT_TRUE(shelf->dataManager.products->results()) << "the filter's result set, not a list of its ids";

        // What the filter selects among the smart shelf's ids, in their order.
        engine.setLastProductsIds(smartShelf);
        const auto expected = idsOf(engine.applyProductsFilters(c.filter, std::nullopt));
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(idsOf(shelf->dataManager.products), expected);
        EXPECT_EQ(shelf->dataManager.itemsCount(), static_cast<std::int64_t>(expected.size()));
        EXPECT_EQ(shelf->dataManager.cachedSortedProductsIds(), expected);
        if (c.plainTiles) filterReads.emplace_back(reads, expected.size());

        // The tree the filter screen lists, built from the products the shelf shows.
        const auto database = db::Database::open();
        ASSERT_TRUE(database);
        const auto products = database->objects<Product>().filter("productId IN %@", expected);
        const auto wanted = describeTree(ProductManager::create()->fetchFilters(products));
        std::optional<std::vector<std::string>> listed;
        engine.setLastProductsIds({});
        engine.getAvailableFilters([&](std::vector<FilterNode> tree) { listed = describeTree(tree); });
        ASSERT_TRUE(runUntil([&] { return listed.has_value(); }, 30));
        EXPECT_EQ(*listed, wanted);
    }

    // Each filter read the tiles of one screen, about what a three-product shelf reads, whatever
    // the number of products it selects.
    const std::vector<std::string> shortList{smartShelf[5], smartShelf[0], smartShelf[9]};
    const auto shortShelfReads = readsWhile([&] {
        shelf->transitionShelf(shelf->createShelfProvider(ShelfProviderType::Search, shortList),
                               ShelfScrollVector::fromLeftToRight);
    });
    ASSERT_EQ(idsOf(shelf->dataManager.products), shortList);
    ASSERT_GT(shortShelfReads, 0u);
    for (const auto& [reads, size] : filterReads) {
        EXPECT_LT(reads, shortShelfReads + kFewRecords)
            << "a filter of " << size << " products; the three-product shelf read " << shortShelfReads;
    }
}

// Whether a product's own records carry what a value of the filter tree stands for, read from
// the catalogue without the query engine.
bool carries(const Product& product, const FilterAttributeType& value) {
    using Kind = FilterAttributeType::Kind;
    const auto anyPromotion = [&](auto&& matches) {
        for (const auto& promotion : product.productPromotions()) {
            if (matches(promotion)) return true;
        }
        for (const auto& variant : product.productVariants()) {
            for (const auto& promotion : variant.productVariantInventoryPromotions()) {
                if (matches(promotion)) return true;
            }
        }
        return false;
    };
    switch (value.kind) {
        case Kind::brand: return product.productBrand() == value.text;
        case Kind::productAttribute:
        case Kind::attribute:
            for (const auto& attribute : product.productAttributes()) {
                if (value.kind == Kind::productAttribute && std::to_string(attribute.productAttributeId()) == value.text) {
                    return true;
                }
                const auto definition = attribute.productAttribute();
                if (value.kind == Kind::attribute && definition && definition->attributeId() == value.text) return true;
            }
            return false;
        case Kind::promotionId:
            return anyPromotion([&](const Promotion& promotion) { return promotion.promotionId() == value.text; });
        case Kind::promotionName:
            return anyPromotion([&](const Promotion& promotion) { return promotion.promotionDescription() == value.text; });
        case Kind::promotion: {
            for (const auto& variant : product.productVariants()) {
                if (!variant.productVariantInventoryPromotions().isEmpty()) return true;
            }
            return false;
        }
        case Kind::rating:
            return value.low == value.high ? product.productRate() >= value.low
                                           : product.productRate() >= value.low && product.productRate() <= value.high;
        case Kind::price: {
            const auto high = value.low == value.high ? value.low + 0.99 : value.high;
            return product.productSortPrice() >= value.low && product.productSortPrice() <= high;
        }
        default: ADD_FAILURE() << "no reading for kind " << static_cast<int>(value.kind); return false;
    }
}

// Every value the filter screen's tree lists as available, over the smart shelf and over an
// aisle, selects some of the shelf's products: exactly those whose records carry it.
TEST_F(ShelfOpening, EveryValueTheTreeListsSelectsTheShelfsProductsThatCarryIt) {
    // The retailer's filter configuration: brands A to Z, promotions one by one, ratings, prices.
    Manager::defaultsSave(
        Json::parse(R"([{"name":"TWO_LEVELS","values":[{"type":"promotions","order":1},{"type":"brands","order":2}]}])"),
        Platform::Data::Filters::path, DataStorageIdentificators::platform);
    const auto smartShelf = idsOf(Manager::DBGetPersonalShelf(false, std::nullopt));
    ASSERT_GT(smartShelf.size(), kLargeShelf);
    const auto shelf = openSmartShelf();
    ASSERT_EQ(idsOf(shelf->dataManager.products), smartShelf);

    auto& browser = CategoryDataSourceManager::shared();
    auto& engine = ProductManager::main();
    const auto database = db::Database::open();
    ASSERT_TRUE(database);
    const auto root = browser.currentCategory;
    ASSERT_TRUE(root);
    const auto aisleRecord = database->object<Categories>(db::Value("c1-1"));
    ASSERT_TRUE(aisleRecord);
    const auto aisle = std::make_shared<ShelfCategory>(*aisleRecord);
    browser.select(aisle);
    const auto aisleShelf = idsOf(engine.applyProductsFilters(nullptr, std::nullopt));
    ASSERT_GT(aisleShelf.size(), 3u);
    ASSERT_LT(aisleShelf.size(), smartShelf.size());

    using Kind = FilterAttributeType::Kind;
    const std::set<Kind> filtering{Kind::brand,         Kind::productAttribute, Kind::attribute, Kind::promotionId,
                                   Kind::promotionName, Kind::promotion,        Kind::rating,    Kind::price};
    struct Shelf {
        const char* name;
        CategoryViewProtocol::Node node;
        std::vector<std::string> ids;
    };
    for (const auto& [name, node, ids] : std::vector<Shelf>{{"the smart shelf", root, smartShelf}, {"an aisle", aisle, aisleShelf}}) {
        SCOPED_TRACE(name);
        browser.select(node);
        std::optional<std::vector<FilterNode>> tree;
        engine.setLastProductsIds({});
        engine.getAvailableFilters([&](std::vector<FilterNode> nodes) { tree = std::move(nodes); });
        ASSERT_TRUE(runUntil([&] { return tree.has_value(); }, 30));

        std::vector<FilterNode> values;
        std::function<void(const std::vector<FilterNode>&)> collect = [&](const std::vector<FilterNode>& nodes) {
            for (const auto& value : nodes) {
                if (value->filterValues.empty() && value->_isAvaileble && value->filterAttributeType &&
                    filtering.count(value->filterAttributeType->kind)) {
                    values.push_back(value);
                }
                collect(value->filterValues);
            }
        };
        collect(*tree);
        std::set<Kind> listed;
        for (const auto& value : values) listed.insert(value->filterAttributeType->kind);
        // The generated attributes filter by their values (lists and groups, none of the simple
        // kind that filters by the attribute alone), so no attribute is listed as a value itself.
        EXPECT_EQ(listed, (std::set<Kind>{Kind::brand, Kind::productAttribute, Kind::promotionId, Kind::rating}))
            << "the kinds of value the tree lists";

        for (const auto& value : values) {
            SCOPED_TRACE(value->filterName + " kind " + std::to_string(static_cast<int>(value->filterAttributeType->kind)) +
                         " " + value->filterAttributeType->text);
            std::vector<std::string> expected;
            for (const auto& id : ids) {
                const auto product = database->object<Product>(db::Value(id));
                ASSERT_TRUE(product);
                if (carries(*product, *value->filterAttributeType)) expected.push_back(id);
            }
            // Picked as the shopper picks it, over the shelf with its own query.
            browser.select(node);
            browser.select(value);
            engine.setLastProductsIds(ids);
            auto selected = idsOf(engine.applyProductsFilters(value, std::nullopt));
            EXPECT_FALSE(selected.empty());
            std::sort(selected.begin(), selected.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(selected, expected);
        }
    }
}

}  // namespace
}  // namespace kartova::test
