#include "kartova/categories/CategoryDataSourceManager.hpp"
#include "kartova/categories/FavoritesCategory.hpp"
#include "kartova/query/FilterNodes.hpp"
#include "kartova/categories/LogoCategory.hpp"
#include "kartova/categories/PromotionCategory.hpp"
#include "kartova/categories/ShelfCategory.hpp"
#include "kartova/categories/SpecialCategory.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/query/ProductManager.hpp"
#include "kartova/query/QueryServices.hpp"
#include "kartova/query/tests/QueryTest.hpp"
#include "kartova/shelf/tests/ShelfTestCategory.hpp"

#include "support/KartovaTest.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kartova {
namespace {

using Kind = FilterAttributeType::Kind;
using F = ProductsFilterType;

std::shared_ptr<SimpleFilterCategory> dataSourceLeaf(const std::string& id, FilterAttributeType type) {
    return std::make_shared<SimpleFilterCategory>(id, std::move(type), id, nullptr, 0);
}

std::shared_ptr<GroupFilterCategory> dataSourceGroup(const std::string& id) {
    return std::make_shared<GroupFilterCategory>(id, FilterAttributeType::plain(Kind::group), id, nullptr, 0);
}

class CategoryDataSource : public test::KartovaTest {
protected:
    CategoryDataSourceManager& source() { return CategoryDataSourceManager::shared(); }
    std::vector<F>& queries() { return ProductManager::main().currentQueries; }
};

// Each filter kind adds its query filter when picked and takes it away when cleared.
TEST_F(CategoryDataSource, FilterPicksAddAndRemoveTheirQueryFilters) {
    struct Case {
        const char* name;
        FilterAttributeType type;
        std::optional<F> expected;
    };
    const std::vector<Case> cases = {
        {"product attribute", FilterAttributeType::withText(Kind::productAttribute, "12"), F::productAttribute("12", "node")},
        {"attribute", FilterAttributeType::withText(Kind::attribute, "eco"), F::attribute("eco")},
        {"price", FilterAttributeType::price(2, 9.5), F::price(2, 9.5)},
        {"rating", FilterAttributeType::rating(3, 5), F::rating(3, 5)},
        {"promotion id", FilterAttributeType::withText(Kind::promotionId, "17"), F::promotion("17")},
        {"promotion name", FilterAttributeType::withText(Kind::promotionName, "Two for one"), F::promotionName("Two for one")},
        {"brand", FilterAttributeType::brand("Acme"), F::brand("Acme")},
        {"promotions", FilterAttributeType::plain(Kind::promotion), F::plain(F::Kind::promotions)},
        {"favourites", FilterAttributeType::plain(Kind::favorite), F::plain(F::Kind::favorite)},
        {"group", FilterAttributeType::plain(Kind::group), std::nullopt},
        {"sub-group", FilterAttributeType::plain(Kind::subGroup), std::nullopt},
        {"root", FilterAttributeType::plain(Kind::main), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        queries() = {F::plain(F::Kind::available)};
        auto node = dataSourceLeaf("node", c.type);
        source().select(node);
        if (c.expected) {
            ASSERT_EQ(queries().size(), 2u);
            EXPECT_EQ(queries().back(), *c.expected);
            EXPECT_EQ(queries().back().text, c.expected->text);
            EXPECT_EQ(queries().back().text2, c.expected->text2);
            EXPECT_EQ(queries().back().low, c.expected->low);
            EXPECT_EQ(queries().back().high, c.expected->high);
        } else {
            EXPECT_EQ(queries().size(), 1u);
        }
        EXPECT_TRUE(node->isSelected());
        EXPECT_EQ(source().filterCategory, node);
        EXPECT_EQ(source().currentState, CategoryControllerState::filters);
        EXPECT_TRUE(ProductManager::main().needFetchFilters);

        source().deselect(node);
        EXPECT_EQ(queries(), std::vector<F>{F::plain(F::Kind::available)});
        EXPECT_FALSE(node->isSelected());
        EXPECT_EQ(source().currentState, CategoryControllerState::filters);  // clearing keeps the mode
    }
}

TEST_F(CategoryDataSource, PickingChangesQueryBeforeSelectionThenRedraws) {
    auto group = dataSourceGroup("Brands");
    auto acme = dataSourceLeaf("Acme", FilterAttributeType::brand("Acme"));
    group->addFilterValue(acme);
    std::vector<std::string> heard;
    acme->setCompletionBlock([&] {
        heard.push_back(std::string("leaf ") + (acme->isSelected() ? "on" : "off") + " queries " +
                        std::to_string(queries().size()));
    });
    group->clearAllCategory->setCompletionBlock([&] { heard.push_back("clear all"); });
    queries().clear();
    source().select(acme);
    source().deselect(acme);
    // The leaf redraws after its flag and the query changed, then its group's "Clear All" row.
    EXPECT_EQ(heard, (std::vector<std::string>{"leaf on queries 1", "clear all", "leaf off queries 0", "clear all"}));
}

TEST_F(CategoryDataSource, RangeNodeAddsNothingAndClearsItsChosenRange) {
    auto range = std::make_shared<ScaleFilterCategory>("Price", FilterAttributeType::plain(Kind::scale), "Price",
                                                       nullptr, 0, 1, 30);
    auto value = dataSourceLeaf("Price", FilterAttributeType::price(5, 10));
    range->filterValueCategory = value;
    queries().clear();
    source().select(value);
    EXPECT_EQ(queries(), std::vector<F>{F::price(5, 10)});

    source().select(range);
    EXPECT_EQ(queries().size(), 1u);
    source().deselect(range);
    EXPECT_TRUE(queries().empty());
    EXPECT_FALSE(value->isSelected());
}

TEST_F(CategoryDataSource, TwoLevelNodeWithOneValueSelectsIt) {
    for (const std::size_t values : {1u, 2u}) {
        SCOPED_TRACE(values);
        auto node = std::make_shared<TwoLevelsFilterCategory>("A-B", FilterAttributeType::plain(Kind::twoLevels), "A-B",
                                                              nullptr, 0);
        std::vector<std::shared_ptr<SimpleFilterCategory>> leaves;
        for (std::size_t i = 0; i < values; ++i) {
            leaves.push_back(dataSourceLeaf("B" + std::to_string(i), FilterAttributeType::brand("B" + std::to_string(i))));
            node->addFilterValue(leaves.back());
        }
        queries().clear();
        source().select(node);
        if (values == 1) {
            EXPECT_TRUE(leaves[0]->isSelected());
            EXPECT_EQ(queries(), std::vector<F>{F::brand("B0")});
        } else {
            EXPECT_TRUE(queries().empty());
            EXPECT_FALSE(leaves[0]->isSelected());
        }
        EXPECT_FALSE(node->clearAllCategory->isSelected());

        // Clearing the node clears what it selected.
        source().deselect(node);
        EXPECT_TRUE(queries().empty());
        EXPECT_FALSE(leaves[0]->isSelected());
    }
}

TEST_F(CategoryDataSource, ClearAllClearsItsGroupWhetherPickedOrCleared) {
    for (const bool pick : {true, false}) {
        SCOPED_TRACE(pick);
        auto group = dataSourceGroup("Colour");
        auto red = dataSourceLeaf("Red", FilterAttributeType::withText(Kind::attribute, "red"));
        auto blue = dataSourceLeaf("Blue", FilterAttributeType::withText(Kind::attribute, "blue"));
        group->addFilterValue(red);
        group->addFilterValue(blue);
        queries().clear();
        source().select(red);
        source().select(blue);
        ASSERT_EQ(queries().size(), 2u);

        std::vector<std::string> heard;
        red->setCompletionBlock([&] { heard.push_back("red"); });
        blue->setCompletionBlock([&] { heard.push_back("blue"); });
        const auto clear = group->clearAllCategory;
        clear->setCompletionBlock([&] { heard.push_back("clear"); });
        EXPECT_TRUE(clear->isAvalible());
        if (pick) {
            source().select(clear);
        } else {
            source().deselect(clear);
        }
        EXPECT_TRUE(queries().empty());
        EXPECT_FALSE(red->isSelected());
        EXPECT_FALSE(blue->isSelected());
        EXPECT_FALSE(clear->isAvalible());
        // Each value redraws (with its group's row), then the row itself.
        ASSERT_GE(heard.size(), 3u);
        EXPECT_EQ(heard.front(), "red");
        EXPECT_NE(std::find(heard.begin(), heard.end(), "blue"), heard.end());
        EXPECT_EQ(heard.back(), "clear");
    }
}

TEST_F(CategoryDataSource, ClearingAValueWithoutClearAllRowMakesOne) {
    auto lone = dataSourceLeaf("Lone", FilterAttributeType::brand("Lone"));
    source().deselect(lone);
    ASSERT_NE(lone->clearAllCategory, nullptr);
    EXPECT_EQ(lone->clearAllCategory->filterName, "Clear All");
    EXPECT_EQ(lone->clearAllCategory->order, -1);
    EXPECT_EQ(lone->clearAllCategory->filterId, "Lone");
    EXPECT_EQ(lone->clearAllCategory->previous(), lone);
}

TEST_F(CategoryDataSource, TitlesOfFiltersAreUpperCaseWithoutColons) {
    auto size = dataSourceLeaf("Größe: klein", FilterAttributeType::brand("x"));
    EXPECT_EQ(source().getLocalizedTitle(*size), "GRÖSSE KLEIN");
    const ShelfTestCategory category("5");
    EXPECT_EQ(source().getLocalizedTitle(category), "Category 5");
    auto colon = std::make_shared<ShelfTestCategory>("a:b");
    EXPECT_EQ(source().getLocalizedTitle(*colon), "Category a:b");
}

TEST_F(CategoryDataSource, QueryEngineHearsTheLastFilterNode) {
    auto acme = dataSourceLeaf("Acme", FilterAttributeType::brand("Acme"));
    source().select(acme);
    ASSERT_TRUE(queryServices().lastFilterNode);
    EXPECT_EQ(queryServices().lastFilterNode(), acme);
}

TEST_F(CategoryDataSource, FilterTreeDroppedWithoutCleanUpIsFreed) {
    std::weak_ptr<AbstractFilterCategory> leftLeaf;
    std::weak_ptr<AbstractFilterCategory> leftClear;
    {
        auto root = std::make_shared<AbstractFilterCategory>("Main", FilterAttributeType::plain(Kind::main), "1", nullptr, 0);
        auto group = dataSourceGroup("Brands");
        auto leaf = dataSourceLeaf("Acme", FilterAttributeType::brand("Acme"));
        group->addFilterValue(leaf);
        root->setFilterValues({group});
        leaf->callCompletionBlock();  // makes the group's "Clear All" row as well
        leftLeaf = leaf;
        leftClear = group->clearAllCategory;
    }
    EXPECT_TRUE(leftLeaf.expired());
    EXPECT_TRUE(leftClear.expired());
}

// --- Over a small catalogue ------------------------------------------------------------------

class CategoryDataSourceOverCatalogue : public test::QueryTest {
protected:
    void SetUp() override {
        QueryTest::SetUp();
        // A configuration without extra groups: brands, rating and price.
        Manager::defaultsSave(Json::array(), Platform::Data::Filters::path, DataStorageIdentificators::platform);
        product("p1", {{"productBrand", "Acme"}, {"productSortPrice", 4.5}});
        product("p2", {{"productBrand", "Bolt"}, {"productSortPrice", 12.0}});
        product("p3", {{"productBrand", "Acme"}, {"productSortPrice", 20.0}});
    }

    std::vector<std::string> shownIds() {
        const auto products = ProductManager::main().applyProductsFilters(nullptr, std::nullopt);
        return products ? sorted(idsOf(*products)) : std::vector<std::string>{};
    }

    // The first node below `from` (itself included) with the name, else with the id.
    static FilterNode findNode(const FilterNode& from, const std::string& name) {
        if (from->filterName == name || from->filterId == name) return from;
        for (const auto& value : from->filterValues) {
            if (auto found = findNode(value, name)) return found;
        }
        return nullptr;
    }
};

TEST_F(CategoryDataSourceOverCatalogue, RootFirstThenFilledAndPicksNarrowTheProducts) {
    auto& source = CategoryDataSourceManager::shared();
    source.setCurrentCategory(std::make_shared<ShelfTestCategory>("77"));
    ProductManager::main().newQuery(std::string(), {}, {ProductSortingTypes::byRank}, nullptr);

    FilterNode filled;
    const auto root = source.getFiltersForCurrentQuery([&](const FilterNode& r) { filled = r; });
    EXPECT_EQ(root->filterName, "Main");
    EXPECT_EQ(root->filterId, "77");
    EXPECT_TRUE(root->hasType(Kind::main));
    ASSERT_EQ(root->filterValues.size(), 1u);
    EXPECT_TRUE(root->filterValues[0]->hasType(Kind::clearAll));

    ASSERT_TRUE(runUntil([&] { return filled != nullptr; }, 30));
    EXPECT_EQ(filled, root);
    EXPECT_GT(root->filterValues.size(), 1u);
    EXPECT_TRUE(root->filterValues[0]->hasType(Kind::clearAll));
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"p1", "p2", "p3"}));

    const auto acme = findNode(root, "Acme");
    ASSERT_NE(acme, nullptr);
    source.select(acme);
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"p1", "p3"}));

    const auto bolt = findNode(root, "Bolt");
    ASSERT_NE(bolt, nullptr);
    source.select(bolt);  // values of one group are alternatives
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"p1", "p2", "p3"}));
    source.deselect(bolt);
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"p1", "p3"}));

    // A chosen price range narrows further; clearing the range node gives it back.
    const auto range = std::dynamic_pointer_cast<ScaleFilterCategory>(findNode(root, "Price"));
    ASSERT_NE(range, nullptr);
    ASSERT_NE(range->filterValueCategory, nullptr);
    range->updateFilterValue(10, 25);
    source.select(range->filterValueCategory);
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"p3"}));
    source.deselect(range);
    EXPECT_EQ(shownIds(), (std::vector<std::string>{"p1", "p3"}));
}

TEST_F(CategoryDataSourceOverCatalogue, CategoryKindsStartTheirQueries) {
    const auto root = category("1", {"p1", "p2", "p3"}, {{"categoryViewType", -1}});
    const auto shelf = category("10", {"p1"}, {{"categoryViewType", 0}});
    auto favourites = std::make_shared<FavoritesCategory>(root);
    favourites->virtualCategoryId = "vfc-1";
    using K = F::Kind;
    struct Case {
        const char* name;
        CategoryViewProtocol::Node node;
        std::vector<K> kinds;
        std::string id;
    };
    const std::vector<Case> cases = {
        {"shelf", std::make_shared<ShelfCategory>(shelf), {K::age, K::available}, "10"},
        {"logo", std::make_shared<LogoCategory>(shelf), {K::age, K::available}, "10"},
        {"promotions", std::make_shared<PromotionCategory>(root), {K::promotions, K::age, K::available}, "1"},
        {"special", std::make_shared<SpecialCategory>(root), {K::specialPromotion, K::age, K::available}, "1"},
        {"favourites", favourites, {K::favorite}, "vfc-1"},
    };
    auto& source = CategoryDataSourceManager::shared();
    auto& engine = ProductManager::main();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine.currentQueries = {F::brand("left over")};
        engine.needFetchFilters = true;
        source.currentState = CategoryControllerState::filters;
        source.select(c.node);
        std::vector<K> kinds;
        for (const auto& query : engine.currentQueries) {
            kinds.push_back(query.kind);
            if (query.kind == K::age) {
                EXPECT_EQ(query.age, 0);  // no user: age 0
            }
        }
        EXPECT_EQ(kinds, c.kinds);
        EXPECT_EQ(engine.categoryId, c.id);
        EXPECT_EQ(engine.currentSorting, std::vector<ProductSortingTypes>{ProductSortingTypes::byRank});
        EXPECT_EQ(source.currentState, CategoryControllerState::normal);
        EXPECT_FALSE(engine.needFetchFilters);
        EXPECT_TRUE(c.node->isSelected());
        EXPECT_EQ(source.currentCategory, c.node);
    }
}

TEST_F(CategoryDataSourceOverCatalogue, CategoryAfterFilterReturnsToNormalAndRemembersLastCategory) {
    auto& source = CategoryDataSourceManager::shared();
    const auto c = std::make_shared<ShelfCategory>(category("10", {"p1"}));
    const auto d = std::make_shared<ShelfCategory>(category("20", {"p2"}));
    source.select(c);
    source.select(std::make_shared<SimpleFilterCategory>("Acme", FilterAttributeType::brand("Acme"), "Acme", nullptr, 0));
    EXPECT_EQ(source.currentState, CategoryControllerState::filters);
    source.select(d);
    EXPECT_EQ(source.currentState, CategoryControllerState::normal);
    EXPECT_FALSE(ProductManager::main().needFetchFilters);
    EXPECT_EQ(source.currentCategory, d);
    // The filter node in between is not remembered as a category.
    EXPECT_EQ(source.lastNoFilterCategory, c);

    // Re-issuing the query waits for the next turn of the main queue.
    ProductManager::main().currentQueries.clear();
    source.resetQuery();
    EXPECT_TRUE(ProductManager::main().currentQueries.empty());
    drain();
    EXPECT_EQ(ProductManager::main().currentQueries.size(), 2u);
    EXPECT_EQ(ProductManager::main().categoryId, "20");
}

}  // namespace
}  // namespace kartova
