#include "kartova/query/FilterNodes.hpp"

#include "support/KartovaTest.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

using Kind = FilterAttributeType::Kind;

class FilterNodes : public test::KartovaTest {
protected:
    static std::shared_ptr<SimpleFilterCategory> leaf(const std::string& name, FilterAttributeType type,
                                                      std::int64_t order = 0) {
        return std::make_shared<SimpleFilterCategory>(name, type, name, nullptr, order);
    }
    static FilterNode group(const std::string& id) {
        return std::make_shared<GroupFilterCategory>(id, FilterAttributeType::plain(Kind::twoLevels), id, nullptr, 0);
    }
    static FilterNode twoLevels(const std::string& id) {
        return std::make_shared<TwoLevelsFilterCategory>(id, FilterAttributeType::plain(Kind::twoLevels), id, nullptr, 0);
    }
    static FilterNode root() {
        return std::make_shared<AbstractFilterCategory>("Main", FilterAttributeType::plain(Kind::main), "Main", nullptr, 0);
    }
};

TEST_F(FilterNodes, AttributeTypeEqualityIgnoresRangeBounds) {
    EXPECT_EQ(FilterAttributeType::price(0, 50), FilterAttributeType::price(10, 20));
    EXPECT_EQ(std::hash<FilterAttributeType>{}(FilterAttributeType::rating(1, 2)),
              std::hash<FilterAttributeType>{}(FilterAttributeType::rating(3, 4)));
    EXPECT_NE(FilterAttributeType::brand("A"), FilterAttributeType::brand("a"));
    EXPECT_NE(FilterAttributeType::price(1, 1), FilterAttributeType::rating(1, 1));

    // Node identity: id and type; the name takes no part.
    auto a = std::make_shared<SimpleFilterCategory>("one", FilterAttributeType::price(0, 50), "Price", nullptr, 0);
    auto b = std::make_shared<SimpleFilterCategory>("two", FilterAttributeType::price(10, 20), "Price", nullptr, 0);
    EXPECT_TRUE(*a == *b);
    EXPECT_EQ(FilterNodeHash{}(a), FilterNodeHash{}(b));
    auto untyped = std::make_shared<SimpleFilterCategory>("one", std::nullopt, "Price", nullptr, 0);
    EXPECT_FALSE(*a == *untyped);
    EXPECT_TRUE(isSameNode(*a, *untyped));  // the browser's node equality compares ids only
}

TEST_F(FilterNodes, ValuesGetOneClearAllEntryFirst) {
    auto g = twoLevels("Brands");
    auto v1 = leaf("A", FilterAttributeType::brand("A"));
    g->addFilterValue(v1);
    g->addFilterValue(leaf("B", FilterAttributeType::brand("B")));
    ASSERT_EQ(g->filterValues.size(), 3u);
    EXPECT_TRUE(g->filterValues[0]->hasType(Kind::clearAll));
    EXPECT_EQ(g->filterValues[0]->filterName, "Clear All");
    EXPECT_EQ(g->filterValues[0]->filterId, "Brands");
    EXPECT_EQ(g->filterValues[0]->order, -1);
    EXPECT_EQ(g->filterValues[0]->previous(), g);
    EXPECT_EQ(v1->previous(), g);

    // A new list gets a new entry; a value that has a parent keeps it.
    auto other = twoLevels("Other");
    auto owned = leaf("C", FilterAttributeType::brand("C"));
    other->addFilterValue(owned);
    const auto oldClear = g->clearAllCategory;
    g->setFilterValues({v1, owned});
    ASSERT_EQ(g->filterValues.size(), 3u);
    EXPECT_NE(g->filterValues[0], oldClear);
    EXPECT_EQ(g->getClearFilterCategory(), g->filterValues[0]);
    EXPECT_EQ(owned->previous(), other);
}

TEST_F(FilterNodes, OfferedValuesKeepSelectionAndClearAll) {
    auto g = twoLevels("Size");
    auto gone = leaf("S", FilterAttributeType::withText(Kind::productAttribute, "1"));
    auto selectedGone = leaf("M", FilterAttributeType::withText(Kind::productAttribute, "2"));
    auto present = leaf("L", FilterAttributeType::withText(Kind::productAttribute, "3"));
    for (auto& v : {gone, selectedGone, present}) g->addFilterValue(v);
    gone->_isAvaileble = false;
    selectedGone->_isAvaileble = false;
    selectedGone->select();
    g->updateAvailebleFilters();
    ASSERT_EQ(g->availebleFiltersValues.size(), 3u);
    EXPECT_TRUE(g->availebleFiltersValues[0]->hasType(Kind::clearAll));
    EXPECT_EQ(g->availebleFiltersValues[1], selectedGone);
    EXPECT_EQ(g->availebleFiltersValues[2], present);
    EXPECT_TRUE(g->isAvalible());
    EXPECT_TRUE(g->isSelected());
    EXPECT_TRUE(g->getClearFilterCategory()->isAvalible());
    EXPECT_TRUE(gone->subCategories().empty());

    // The clear-all entry lists nothing selected of itself and is unavailable without a selection.
    selectedGone->deselect();
    EXPECT_FALSE(g->getClearFilterCategory()->isAvalible());
    g->getClearFilterCategory()->select();
    EXPECT_TRUE(g->selectedFilterNodes().empty());
}

TEST_F(FilterNodes, TwoLevelAndGroupRules) {
    auto t = twoLevels("T");
    EXPECT_FALSE(t->isAvalible());
    t->addFilterValue(leaf("a", FilterAttributeType::brand("a")));
    EXPECT_TRUE(t->isAvalible());
    EXPECT_FALSE(t->isSubCategoriesExist());
    t->addFilterValue(leaf("b", FilterAttributeType::brand("b")));
    EXPECT_TRUE(t->isSubCategoriesExist());

    auto g = group("G");
    g->addFilterValue(leaf("x", FilterAttributeType::brand("x")));
    EXPECT_FALSE(g->isSubCategoriesExist());  // clear-all and one leaf
    auto nested = twoLevels("N");
    for (const char* n : {"p", "q", "r"}) nested->addFilterValue(leaf(n, FilterAttributeType::brand(n)));
    auto g2 = group("G2");
    g2->addFilterValue(nested);
    EXPECT_TRUE(g2->isSubCategoriesExist());  // the nested node has three offered values

    // A selected nested group reports its selected leaves.
    nested->filterValues[1]->select();
    nested->filterValues[3]->select();
    const auto selected = g2->selectedFilterNodes();
    ASSERT_EQ(selected.size(), 2u);
    EXPECT_EQ(selected[0]->filterName, "p");
    EXPECT_EQ(selected[1]->filterName, "r");
    EXPECT_TRUE(g2->isSubCategory(*nested->filterValues[1]));
    EXPECT_TRUE(g2->isSubCategory(*nested));
    EXPECT_FALSE(g->isSubCategory(*nested->filterValues[1]));
}

TEST_F(FilterNodes, OnlySelectedGroupUnderTheRoot) {
    auto r = root();
    auto brands = twoLevels("Brands");
    auto sizes = twoLevels("Sizes");
    brands->addFilterValue(leaf("A", FilterAttributeType::brand("A")));
    sizes->addFilterValue(leaf("S", FilterAttributeType::withText(Kind::productAttribute, "1")));
    r->setFilterValues({brands, sizes});
    EXPECT_TRUE(r->isSubCategoriesExist());
    EXPECT_TRUE(twoLevels("loose")->currentCategoryFiltersOnly());
    EXPECT_FALSE(brands->currentCategoryFiltersOnly());  // nothing selected: not exactly one

    brands->filterValues[1]->select();
    EXPECT_TRUE(brands->currentCategoryFiltersOnly());
    EXPECT_FALSE(sizes->currentCategoryFiltersOnly());
    sizes->filterValues[1]->select();
    EXPECT_FALSE(brands->currentCategoryFiltersOnly());
}

TEST_F(FilterNodes, RangeNode) {
    auto scale = std::make_shared<ScaleFilterCategory>("Price", FilterAttributeType::plain(Kind::scale), "Price",
                                                       twoLevels("ignored"), 4, 2.5, 0.0);
    EXPECT_EQ(scale->previous(), nullptr);
    EXPECT_FALSE(scale->isAvalible());
    scale->maxValue = 0.5;
    EXPECT_TRUE(scale->isAvalible());
    EXPECT_FALSE(scale->shouldScrollBack());
    EXPECT_TRUE(leaf("x", FilterAttributeType::brand("x"))->shouldScrollBack());

    auto value = leaf("", FilterAttributeType::price(9.99, 20.01));
    value->filterId = "PriceSelector";
    scale->addFilterValue(value);
    EXPECT_EQ(scale->filterValueCategory, value);
    EXPECT_EQ(value->previous(), nullptr);
    EXPECT_EQ(scale->getSelectedMinValue(), 2.5);  // not selected, no root: the category's own bounds
    value->select();
    EXPECT_EQ(scale->getSelectedMinValue(), 9);
    EXPECT_EQ(scale->getSelectedMaxValue(), 21);
    scale->updateFilterValue(10, 55.5);
    EXPECT_EQ(value->filterName, "10.0-55.5");
    EXPECT_EQ(value->filterAttributeType->low, 10);
    EXPECT_EQ(value->filterAttributeType->high, 55.5);

    auto brandValue = leaf("b", FilterAttributeType::brand("b"));
    scale->filterValueCategory = brandValue;
    brandValue->select();
    EXPECT_EQ(scale->getSelectedMaxValue(), 0);
    scale->updateFilterValue(1, 2);
    EXPECT_EQ(brandValue->filterName, "1.0-2.0");
    EXPECT_EQ(*brandValue->filterAttributeType, FilterAttributeType::brand("b"));
}

TEST_F(FilterNodes, LeafRefreshAlsoRedrawsItsGroupsClearAllRow) {
    auto g = twoLevels("G");
    auto value = leaf("v", FilterAttributeType::brand("v"));
    value->previousFilter = g;  // a parent without a clear-all entry yet
    std::vector<std::string> calls;
    value->setCompletionBlock([&] { calls.push_back("leaf"); });
    value->callCompletionBlock();
    ASSERT_NE(g->clearAllCategory, nullptr);
    EXPECT_EQ(g->clearAllCategory->order, -1);
    EXPECT_EQ(g->clearAllCategory->filterId, "G");
    g->clearAllCategory->setCompletionBlock([&] { calls.push_back("clear"); });
    value->callCompletionBlock();
    EXPECT_EQ(calls, (std::vector<std::string>{"leaf", "leaf", "clear"}));
}

TEST_F(FilterNodes, RemoveAllDataBreaksTheTree) {
    auto r = root();
    auto g = twoLevels("G");
    auto v = leaf("v", FilterAttributeType::brand("v"));
    g->addFilterValue(v);
    v->select();
    r->setFilterValues({g});
    r->removeAllData();
    EXPECT_TRUE(r->filterValues.empty());
    EXPECT_TRUE(g->filterValues.empty());
    EXPECT_EQ(g->previous(), nullptr);
    EXPECT_EQ(v->previous(), nullptr);
    EXPECT_FALSE(v->isSelected());
}

}  // namespace
}  // namespace kartova
