#include "QueryTest.hpp"

#include "kartova/config/Platform.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/tests/LogCapture.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace kartova::test {
namespace {

using F = ProductsFilterType;
using Kind = FilterAttributeType::Kind;
using Names = std::vector<std::string>;

Names namesOf(const std::vector<FilterNode>& nodes) {
    Names names;
    for (const auto& n : nodes) names.push_back(n->filterName);
    return names;
}

Names idsOfNodes(const std::vector<FilterNode>& nodes) {
    Names ids;
    for (const auto& n : nodes) ids.push_back(n->filterId);
    return ids;
}

// --- Brands grouped A to Z -----------------------------------------------------------------

TEST(GroupedAZ, RunsMergeUntilTheMinimum) {
    const auto g = ProductManager::groupValuesByAZ({"Cola", "Apple", "Bread", "Cake"}, FilterAttributeType::brand(""), 4);
    ASSERT_EQ(g.grouped.size(), 1u);
    EXPECT_EQ(g.grouped[0]->filterName, "A-C");
    EXPECT_EQ(g.grouped[0]->filterId, "A-C");
    EXPECT_TRUE(g.grouped[0]->hasType(Kind::twoLevels));
    EXPECT_EQ(namesOf(g.grouped[0]->filterValues), (Names{"Clear All", "Apple", "Bread", "Cake", "Cola"}));
    EXPECT_EQ(g.all.size(), 4u);
    EXPECT_EQ(g.all[0]->previous(), g.grouped[0]);
    EXPECT_EQ(*g.all[0]->filterAttributeType, FilterAttributeType::brand("Apple"));
}

TEST(GroupedAZ, SingleLettersPendingRunsAndTheRest) {
    const Names names = {"Dove", "Egg1", "Egg2", "Egg3", "Egg4", "Egg5", "Fig1", "Fig2", "Fig3", "Fig4",
                         "Xeno", "Yak",  "Zed",  "7up",  "\u00C9clair", "\u03A9mega", " space", "apple", "Avon", "Axe", "Ant"};
    const auto g = ProductManager::groupValuesByAZ(names, FilterAttributeType::brand(""), 4);
    EXPECT_EQ(namesOf(g.grouped), (Names{"A", "D-E", "F", "X-Z", "0-9"}));
    EXPECT_EQ(g.grouped[1]->filterValues.size(), 7u);  // clear-all, Dove, five Egg
    // Capitals first within a letter, and each value's order is its place in its letter.
    const auto& a = g.grouped[0]->filterValues;
    EXPECT_EQ(namesOf(a), (Names{"Clear All", "Ant", "Avon", "Axe", "apple"}));
    EXPECT_EQ(a[2]->order, 1);
    EXPECT_EQ(a[4]->order, 3);
    EXPECT_EQ(namesOf(g.grouped[4]->filterValues), (Names{"Clear All", "7up", "\u00C9clair", "\u03A9mega", " space"}));
    EXPECT_EQ(g.grouped[4]->filterValues[4]->order, 3);

    EXPECT_EQ(namesOf(ProductManager::groupValuesByAZ({"Xeno"}, FilterAttributeType::brand(""), 4).grouped), (Names{"X"}));
    EXPECT_TRUE(ProductManager::groupValuesByAZ({}, FilterAttributeType::brand(""), 4).grouped.empty());
}

TEST(GroupedAZ, PromotionNames) {
    const auto g = ProductManager::groupValuesByAZ({"1+1", "Buy two"}, FilterAttributeType::promotion(), 4);
    ASSERT_EQ(g.all.size(), 2u);
    for (const auto& node : g.all) EXPECT_TRUE(node->hasType(Kind::promotionName));
    EXPECT_EQ(namesOf(g.grouped), (Names{"B", "0-9"}));
}

// --- The tree of a product set -------------------------------------------------------------

class FilterTree : public QueryTest {
protected:
    void SetUp() override {
        QueryTest::SetUp();
        Manager::defaultsSave(Json::parse(R"([{"name":"TWO_LEVELS","values":[{"type":"promotions","order":1}]}])"),
                              Platform::Data::Filters::path, DataStorageIdentificators::platform);
        const std::string rules = R"({"groupingRule":["ml","kg","g"]})";
        product("p1",
                {{"productBrand", "Acme"},
                 {"productRate", 2.0},
                 {"productSortPrice", 4.5},
                 {"productAttributes", Json::array({attribute(12, "Red", "col", 1, "Colour"),
                                                    attribute(30, "500 ml", "vol", 2, "Volume", rules),
                                                    attribute(40, "yes", "eco", 3, "Eco")})},
                 {"productPromotions", Json::array({promotion("17", "Two for one", 3)})}},
                {{{"productVariantInventoryPromotions", Json::array({promotion("18", "Half price", 1)})}}});
        product("p2",
                {{"productBrand", "Bolt"},
                 {"productRate", 3.0},
                 {"productSortPrice", 12.0},
                 {"productAttributes", Json::array({attribute(13, "Blue", "col", 1, "Colour"),
                                                    attribute(31, "2 kg", "vol", 2, "Volume", rules),
                                                    attribute(32, "loose", "vol", 2, "Volume", rules),
                                                    attribute(14, "  ", "col", 1, "Colour"),
                                                    attribute(50, "x", "none", 0, "None"),
                                                    attribute(60, "y", "four", 4, "Four")})},
                 {"productPromotions", Json::array({promotion("17", "Two for one", 3), promotion("19", " ", 1)})}});
    }

    std::vector<FilterNode> build(const std::shared_ptr<ProductManager>& m) {
        std::optional<std::vector<FilterNode>> list;
        m->getAvailableFilters([&](std::vector<FilterNode> l) { list = std::move(l); });
        EXPECT_TRUE(runUntil([&] { return list.has_value(); }, 30));
        drain();
        return list.value_or(std::vector<FilterNode>());
    }

    static FilterNode find(const std::vector<FilterNode>& nodes, const std::string& id) {
        for (const auto& n : nodes) {
            if (n->filterId == id) return n;
        }
        return nullptr;
    }
};

TEST_F(FilterTree, GroupsInOrderWithTheirValues) {
    const auto m = ProductManager::create();
    const auto list = build(m);
    EXPECT_EQ(m->currentFilter(), list);
    ASSERT_EQ(list.size(), 7u);
    EXPECT_EQ(idsOfNodes({list[0], list[1]}), (Names{"Promotions", "Brands"}));
    EXPECT_EQ(sorted(idsOfNodes({list[2], list[3], list[4]})), (Names{"col", "eco", "vol"}));
    EXPECT_EQ(idsOfNodes({list[5], list[6]}), (Names{"Rating", "Price"}));

    // Promotions by type, then description; blank descriptions make no value.
    EXPECT_EQ(namesOf(list[0]->filterValues), (Names{"Clear All", "Half price", "Two for one"}));
    EXPECT_TRUE(list[0]->filterValues[1]->hasType(Kind::promotionId));

    // Brands: one letter range; the range's values have their own clear-all entry.
    ASSERT_EQ(namesOf(list[1]->filterValues), (Names{"Clear All", "A-B"}));
    EXPECT_EQ(namesOf(list[1]->filterValues[1]->filterValues), (Names{"Clear All", "Acme", "Bolt"}));

    const auto colour = find(list, "col");
    EXPECT_EQ(namesOf(colour->filterValues), (Names{"Clear All", "Red", "Blue"}));  // by value id
    EXPECT_EQ(colour->filterValues[1]->order, 12);
    EXPECT_EQ(*colour->filterValues[1]->filterAttributeType, FilterAttributeType::withText(Kind::productAttribute, "12"));

    // Grouping rules: every rule's sub-group exists, values in every rule they match, "Other" last.
    const auto volume = find(list, "vol");
    ASSERT_NE(dynamic_cast<GroupFilterCategory*>(volume.get()), nullptr);
    EXPECT_EQ(namesOf(volume->filterValues), (Names{"Clear All", "ml", "kg", "g", "Other"}));
    EXPECT_EQ(namesOf(volume->filterValues[1]->filterValues), (Names{"Clear All", "500 ml"}));
    EXPECT_EQ(namesOf(volume->filterValues[2]->filterValues), (Names{"Clear All", "2 kg"}));
    EXPECT_EQ(namesOf(volume->filterValues[3]->filterValues), (Names{"Clear All", "2 kg"}));  // ends in "g" too
    EXPECT_EQ(namesOf(volume->filterValues[4]->filterValues), (Names{"Clear All", "loose"}));

    const auto eco = find(list, "eco");
    ASSERT_NE(dynamic_cast<SimpleFilterCategory*>(eco.get()), nullptr);
    EXPECT_TRUE(eco->filterValues.empty());
    EXPECT_EQ(*eco->filterAttributeType, FilterAttributeType::withText(Kind::attribute, "eco"));

    // No rating of 4 or more: the group stays, unavailable and without a clear-all entry.
    EXPECT_TRUE(list[5]->filterValues.empty());
    EXPECT_FALSE(list[5]->_isAvaileble);

    const auto price = std::dynamic_pointer_cast<ScaleFilterCategory>(list[6]);
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->minValue, 4.5);
    EXPECT_EQ(price->maxValue, 12.0);
    ASSERT_NE(price->filterValueCategory, nullptr);
    EXPECT_EQ(price->filterValueCategory->filterId, "PriceSelector");
}

TEST_F(FilterTree, FollowsCatalogueChangesBetweenBuilds) {
    const auto m = ProductManager::create();
    const auto before = build(m);
    ASSERT_EQ(before.size(), 7u);
    EXPECT_EQ(namesOf(find(before, "col")->filterValues), (Names{"Clear All", "Red", "Blue"}));

    // Changed on the main thread's connection; the builds read on the query thread's.
    const std::string rules = R"({"groupingRule":["ml","kg","g"]})";
    create("Product", {{"productId", "p1"},
                       {"productAttributes", Json::array({attribute(12, "Red", "col", 1, "Colour"),
                                                          attribute(15, "Green", "col", 1, "Colour"),
                                                          attribute(30, "500 ml", "vol", 2, "Volume", rules),
                                                          attribute(40, "yes", "eco", 3, "Eco")})}});
    create("ProductVariant", {{"productVariantId", "p1-v1"},
                              {"productVariantInventoryPromotions", Json::array({promotion("21", "Weekend", 1)})}});
    set(*db().object<Product>(db::Value("p2")), "productBrand", std::string("Cobalt"));
    set(*db().object<Product>(db::Value("p2")), "productSortPrice", 20.0);

    const auto after = build(m);
    ASSERT_EQ(after.size(), 7u);
    EXPECT_EQ(namesOf(find(after, "col")->filterValues), (Names{"Clear All", "Red", "Blue", "Green"}));  // by value id
    EXPECT_EQ(namesOf(find(after, "Promotions")->filterValues), (Names{"Clear All", "Weekend", "Two for one"}));
    EXPECT_EQ(namesOf(find(after, "Brands")->filterValues[1]->filterValues), (Names{"Clear All", "Acme", "Cobalt"}));
    EXPECT_EQ(std::dynamic_pointer_cast<ScaleFilterCategory>(find(after, "Price"))->maxValue, 20.0);

    // A narrower set after a wider one: only its own products' values.
    m->currentQueries = {F::brand("Cobalt")};
    const auto narrow = build(m);
    EXPECT_EQ(namesOf(find(narrow, "col")->filterValues), (Names{"Clear All", "Blue"}));
    EXPECT_EQ(namesOf(find(narrow, "Brands")->filterValues[1]->filterValues), (Names{"Clear All", "Cobalt"}));
    const auto price = std::dynamic_pointer_cast<ScaleFilterCategory>(find(narrow, "Price"));
    EXPECT_EQ(price->minValue, 20.0);
    EXPECT_EQ(price->maxValue, 20.0);
}

TEST_F(FilterTree, RatingBucketAndEmptySets) {
    set(*db().object<Product>(db::Value("p2")), "productRate", 4.5);
    const auto m = ProductManager::create();
    const auto rating = find(build(m), "Rating");
    ASSERT_NE(rating, nullptr);
    ASSERT_EQ(rating->filterValues.size(), 2u);
    EXPECT_EQ(rating->filterValues[1]->filterName, " 4.0");  // no language text for "more than"
    EXPECT_EQ(*rating->filterValues[1]->filterAttributeType, FilterAttributeType::rating(4, 4));

    // A query without products gives an empty tree.
    m->currentQueries = {F::brand("nobody")};
    EXPECT_TRUE(build(m).empty());
    EXPECT_TRUE(m->currentFilter().empty());
}

// Pairs of group kind and filter that the platform configuration does not produce today: each
// builds what its row says, or nothing.
TEST_F(FilterTree, EveryKindAndFilterPairBuildsItsRowOrNothing) {
    using T = FilterType;
    using A = FilterAttributeType;
    auto leaves = [](const FilterNode& group) {
        Names names;
        for (const auto& range : group->filterValues) {
            for (const auto& value : range->filterValues) {
                if (value->filterName != "Clear All") names.push_back(value->filterName);
            }
        }
        return sorted(names);
    };
    struct Case {
        const char* name;
        PlatformFilters configuration;
        Names groups;
        std::function<void(const std::vector<FilterNode>&)> check;
    };
    const Case cases[] = {
        {"single promotions value", {{T::simple, {{1, A::promotion()}}}}, {"Promotions"},
         [](const std::vector<FilterNode>& list) {
             EXPECT_EQ(dynamic_cast<GroupFilterCategory*>(list[0].get()), nullptr);
             ASSERT_EQ(namesOf(list[0]->filterValues), (Names{"Clear All", ""}));
             EXPECT_TRUE(list[0]->filterValues[1]->hasType(Kind::promotion));
             EXPECT_EQ(list[0]->order, -2);
         }},
        {"promotions grouped A to Z", {{T::grouping, {{1, A::promotion()}}}}, {"Promotions"},
         [&](const std::vector<FilterNode>& list) {
             EXPECT_NE(dynamic_cast<GroupFilterCategory*>(list[0].get()), nullptr);
             EXPECT_EQ(leaves(list[0]), (Names{"Half price", "Two for one"}));  // blank descriptions make none
         }},
        {"price range with products", {{T::simple, {{1, A::price(5, 15)}}}}, {"Price"},
         [](const std::vector<FilterNode>& list) {
             ASSERT_EQ(namesOf(list[0]->filterValues), (Names{"Clear All", "5.0-15.0"}));
             EXPECT_EQ(*list[0]->filterValues[1]->filterAttributeType, A::price(5, 15));
         }},
        {"price range without products", {{T::simple, {{1, A::price(100, 200)}}}}, {"Price"},
         [](const std::vector<FilterNode>& list) {
             EXPECT_TRUE(list[0]->filterValues.empty());
             EXPECT_FALSE(list[0]->_isAvaileble);
         }},
        {"rating range", {{T::simple, {{1, A::rating(2, 3)}}}}, {"Rating"},
         [](const std::vector<FilterNode>& list) {
             ASSERT_EQ(namesOf(list[0]->filterValues), (Names{"Clear All", "2.0-3.0"}));
             EXPECT_EQ(list[0]->filterValues[1]->filterId, "2.0-3.0");
         }},
        {"two brand entries make one group", {{T::grouping, {{1, A::brand("")}, {2, A::brand("")}}}}, {"Brands"},
         [&](const std::vector<FilterNode>& list) { EXPECT_EQ(leaves(list[0]), (Names{"Acme", "Bolt"})); }},
        {"brands in two levels", {{T::twoLevels, {{1, A::brand("")}}}}, {}, nullptr},
        {"brands as one value", {{T::simple, {{1, A::brand("")}}}}, {}, nullptr},
        {"rating grouped", {{T::grouping, {{1, A::rating(4, 4)}}}}, {}, nullptr},
        {"rating on a scale", {{T::scale, {{1, A::rating(4, 4)}}}}, {}, nullptr},
        {"promotions on a scale", {{T::scale, {{1, A::promotion()}}}}, {}, nullptr},
        {"promotions disabled", {{T::disabled, {{1, A::promotion()}}}}, {}, nullptr},
        {"price in two levels", {{T::twoLevels, {{1, A::price(0, 0)}}}}, {}, nullptr},
        {"price grouped", {{T::grouping, {{1, A::price(0, 0)}}}}, {}, nullptr},
        {"other filters pass", {{T::simple, {{1, A::plain(Kind::favorite)}, {2, A::plain(Kind::clearAll)}}}}, {}, nullptr},
    };
    const auto products = db().objects<Product>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto list = ProductManager::create()->fetchFilters(products, c.configuration);
        // Attribute groups come from the catalogue whatever the configuration.
        std::vector<FilterNode> platform;
        for (const auto& node : list) {
            if (node->filterId != "col" && node->filterId != "vol" && node->filterId != "eco") platform.push_back(node);
        }
        EXPECT_EQ(idsOfNodes(platform), c.groups);
        if (c.check && platform.size() == c.groups.size() && !platform.empty()) c.check(platform);
    }
}

// The rating and price ranges offer their value from the product data the build keeps; each
// must say what counting the set with the range's own filter says, bounds included.
TEST_F(FilterTree, RangeValuesAgreeWithCountingTheSet) {
    using A = FilterAttributeType;
    product("p3", {{"productBrand", "Cobalt"}, {"productRate", 4.0}, {"productSortPrice", 5.49}});
    product("p4", {{"productBrand", "Cobalt"}, {"productRate", 4.75}, {"productSortPrice", 35.0}});
    struct Range {
        bool rating;
        double low;
        double high;
    };
    const Range ranges[] = {
        {true, 4, 4},       {true, 5, 5},     {true, 4.75, 4.75}, {true, 2, 3},   {true, 3.5, 3.9},
        {true, 4.75, 5},    {true, 0, 1.99},  {true, 3, 4},       {false, 4.5, 4.5}, {false, 5.49, 5.49},
        {false, 12, 12},    {false, 12.01, 34.99}, {false, 35, 40}, {false, 0, 0}, {false, 4.51, 5.48},
        {false, 34, 34},    {false, 5.49, 12},
    };
    const auto all = db().objects<Product>();
    const std::vector<std::pair<const char*, db::Results<Product>>> sets = {
        {"every product", all},
        {"one brand", all.filter(ProductsFilterType::buildProductPredicate({F::brand("Bolt")}, false))},
        {"two brands", all.filter(ProductsFilterType::buildProductPredicate({F::brand("Acme"), F::brand("Cobalt")}, false))},
    };
    std::size_t offered = 0;
    std::size_t withheld = 0;
    for (const auto& [setName, set] : sets) {
        for (const auto& r : ranges) {
            SCOPED_TRACE(std::string(setName) + (r.rating ? " rating " : " price ") + std::to_string(r.low) + "-" +
                         std::to_string(r.high));
            const auto range = r.rating ? A::rating(r.low, r.high) : A::price(r.low, r.high);
            const auto filter = r.rating ? F::rating(r.low, r.high) : F::price(r.low, r.high);
            const bool counted = set.filter(ProductsFilterType::buildProductPredicate({filter}, false)).count() >= 1;
            const auto list = ProductManager::create()->fetchFilters(set, {{FilterType::simple, {{1, range}}}});
            const auto group = find(list, r.rating ? "Rating" : "Price");
            ASSERT_NE(group, nullptr);
            EXPECT_EQ(!group->filterValues.empty(), counted);
            ++(counted ? offered : withheld);
        }
    }
    // The table reaches both answers.
    EXPECT_GT(offered, 5u);
    EXPECT_GT(withheld, 5u);
}

TEST_F(FilterTree, CancelledBuildGivesNothing) {
    const auto m = ProductManager::create();
    LogCapture log;
    std::optional<std::size_t> size;
    auto thread = std::make_shared<dispatch::Thread>("ProductQueriesThread", [&](dispatch::Thread&) {
        const auto database = db::Database::open();
        size = m->fetchFilters(database->objects<Product>()).size();
    });
    thread->cancel();
    thread->start();
    thread->join();
    EXPECT_EQ(size, 0u);
    bool logged = false;
    for (const auto& line : log.lines()) logged = logged || line.find("Canceled queries") != std::string::npos;
    EXPECT_TRUE(logged);
}

// --- Selection update and clear-all --------------------------------------------------------

class FilterSelection : public FilterTree {
protected:
    void SetUp() override {
        FilterTree::SetUp();
        manager = ProductManager::create();
        root = std::make_shared<AbstractFilterCategory>("Main", FilterAttributeType::plain(Kind::main), "Main", nullptr, 0);
        groups = build(manager);
        root->setFilterValues(groups);  // as the category browser puts them under its root
        colour = find(groups, "col");
        promotions = find(manager->currentFilter(), "Promotions");
        queryServices().lastFilterNode = [this] { return last; };
    }

    /// Rebuilds for the products of one brand, updating the tree on screen, which stays the
    /// tree on screen.
    std::vector<FilterNode> narrowTo(const std::string& brand) {
        manager->currentQueries = {F::brand(brand)};
        auto list = build(manager);
        manager->setCurrentFilter(groups);
        return list;
    }

    std::shared_ptr<ProductManager> manager;
    std::vector<FilterNode> groups;
    FilterNode root;
    FilterNode colour;
    FilterNode promotions;
    FilterNode last;
};

TEST_F(FilterSelection, ValuesFollowTheProducts) {
    const auto red = colour->filterValues[1];
    const auto blue = colour->filterValues[2];
    blue->select();
    promotions->filterValues[1]->select();  // two groups hold selections
    last = promotions->filterValues[1];
    narrowTo("Acme");
    EXPECT_TRUE(red->_isAvaileble);
    EXPECT_FALSE(blue->_isAvaileble);
    // A selected value stays offered; the clear-all entry always is.
    EXPECT_EQ(namesOf(colour->availebleFiltersValues), (Names{"Clear All", "Red", "Blue"}));
    blue->deselect();
    narrowTo("Acme");
    EXPECT_EQ(namesOf(colour->availebleFiltersValues), (Names{"Clear All", "Red"}));
}

// A grouping group's sub-groups are brought up to date one level down: their values follow the
// products, a sub-group left with only its clear-all entry is no longer offered, and one whose
// selected value the products lack still is.
TEST_F(FilterSelection, NestedGroupsFollowTheProductsOneLevelDown) {
    const auto volume = find(groups, "vol");
    ASSERT_NE(volume, nullptr);
    ASSERT_EQ(namesOf(volume->filterValues), (Names{"Clear All", "ml", "kg", "g", "Other"}));
    for (std::size_t i = 1; i < volume->filterValues.size(); ++i) EXPECT_TRUE(volume->filterValues[i]->hasType(Kind::twoLevels));
    const auto& ml = volume->filterValues[1];
    const auto& kg = volume->filterValues[2];
    const auto& other = volume->filterValues[4];
    colour->filterValues[2]->select();
    promotions->filterValues[1]->select();  // two other groups hold selections
    last = promotions->filterValues[1];

    narrowTo("Acme");
    EXPECT_TRUE(ml->filterValues[1]->_isAvaileble);
    EXPECT_FALSE(kg->filterValues[1]->_isAvaileble) << "no Acme product weighs 2 kg";
    EXPECT_EQ(namesOf(ml->availebleFiltersValues), (Names{"Clear All", "500 ml"}));
    EXPECT_EQ(namesOf(kg->availebleFiltersValues), (Names{"Clear All"}));
    EXPECT_EQ(namesOf(volume->availebleFiltersValues), (Names{"Clear All", "ml"}));

    other->filterValues[1]->select();  // "loose", which no Acme product is
    narrowTo("Acme");
    EXPECT_FALSE(other->filterValues[1]->_isAvaileble);
    EXPECT_EQ(namesOf(other->availebleFiltersValues), (Names{"Clear All", "loose"}));
    EXPECT_EQ(namesOf(volume->availebleFiltersValues), (Names{"Clear All", "ml", "Other"}));

    narrowTo("Bolt");
    EXPECT_FALSE(ml->filterValues[1]->_isAvaileble);
    EXPECT_TRUE(kg->filterValues[1]->_isAvaileble);
    EXPECT_EQ(namesOf(volume->availebleFiltersValues), (Names{"Clear All", "kg", "g", "Other"}));
}

TEST_F(FilterSelection, OnlySelectedGroupKeepsAllValues) {
    const auto blue = colour->filterValues[2];
    colour->filterValues[1]->select();
    narrowTo("Acme");
    EXPECT_TRUE(blue->_isAvaileble);
    EXPECT_EQ(namesOf(colour->availebleFiltersValues), (Names{"Clear All", "Red", "Blue"}));
}

TEST_F(FilterSelection, TheGroupTheShopperUsedKeepsItsState) {
    const auto blue = colour->filterValues[2];
    colour->filterValues[1]->select();
    promotions->filterValues[1]->select();
    last = colour->filterValues[1];
    narrowTo("Acme");
    EXPECT_TRUE(blue->_isAvaileble);  // unchanged though no Acme product is blue

    // Its clear-all entry deselects the group's values, availability unchanged.
    last = colour->getClearFilterCategory();
    narrowTo("Acme");
    EXPECT_FALSE(colour->filterValues[1]->isSelected());
    EXPECT_TRUE(blue->_isAvaileble);
    EXPECT_TRUE(promotions->filterValues[1]->isSelected());
}

TEST_F(FilterSelection, RootClearAllResetsTheTree) {
    const auto before = manager->currentFilter();
    colour->filterValues[2]->select();
    colour->filterValues[2]->_isAvaileble = false;
    const auto volume = find(before, "vol");
    volume->filterValues[1]->filterValues[1]->select();
    int redrawn = 0;
    colour->filterValues[2]->setCompletionBlock([&] { ++redrawn; });
    last = root->getClearFilterCategory();

    EXPECT_TRUE(manager->isClearAll());
    drain();
    EXPECT_FALSE(colour->filterValues[2]->isSelected());
    EXPECT_TRUE(colour->filterValues[2]->_isAvaileble);
    EXPECT_FALSE(volume->isSelected());
    EXPECT_GE(redrawn, 1);

    // The next build returns the current groups as they are.
    EXPECT_EQ(narrowTo("Acme"), before);

    // Not the root's entry: nothing happens.
    last = colour->getClearFilterCategory();
    EXPECT_FALSE(manager->isClearAll());
    last = nullptr;
    EXPECT_FALSE(manager->isClearAll());
}

}  // namespace
}  // namespace kartova::test
