#include "kartova/storage/ManagerCategoryQueries.hpp"

#include "CatalogTest.hpp"

#include <gmock/gmock.h>

namespace kartova {
namespace {

using ::testing::AnyOf;

class CategoryQueriesTest : public test::CatalogTest {
protected:
    Product stored(const std::string& id) { return *db().object<Product>(db::Value(id)); }
    void shelf(std::vector<std::string> ids) {
        catalogServices().shelfProductAt = [this, ids](std::int64_t index) -> std::optional<Product> {
            if (index < 0 || index >= static_cast<std::int64_t>(ids.size())) return std::nullopt;
            return stored(ids[static_cast<std::size_t>(index)]);
        };
    }
};

TEST_F(CategoryQueriesTest, ByPrimaryKeyTakesIntegersAndTexts) {
    category("42", {});
    EXPECT_EQ(Manager::DBGetCategoryByPrimaryKey(db::Value(42))->categoryId(), "42");
    EXPECT_EQ(Manager::DBGetCategoryByPrimaryKey(db::Value("42"), &db())->categoryId(), "42");
    EXPECT_EQ(Manager::DBGetCategoryByPrimaryKey(db::Value(42.0)), std::nullopt);
    EXPECT_EQ(Manager::DBGetCategoryByPrimaryKey(db::Value(true)), std::nullopt);
    EXPECT_EQ(Manager::DBGetCategoryByPrimaryKey(db::Value("7")), std::nullopt);
}

TEST_F(CategoryQueriesTest, RootAndStageTwo) {
    EXPECT_FALSE(Manager::DBGetRootCategory().isManaged());
    EXPECT_EQ(Manager::DBGetRootCategory().categoryId(), "");
    ASSERT_TRUE(Manager::DBStageTwoCategory());
    EXPECT_FALSE(Manager::DBStageTwoCategory()->isManaged());

    category("root", {}, {{"categoryViewType", -1}});
    category("stage", {}, {{"categoryViewType", -2}});
    EXPECT_EQ(Manager::DBGetRootCategory().categoryId(), "root");
    EXPECT_EQ(Manager::DBStageTwoCategory(&db())->categoryId(), "stage");
}

TEST_F(CategoryQueriesTest, MainCategoryOfAProduct) {
    product("p");
    category("leaf", {"p"});
    EXPECT_EQ(Manager::DBGetMainCategoryForProductID("p"), "leaf");
    EXPECT_EQ(Manager::DBGetMainCategoryForProductID("unknown"), "-999");
}

TEST_F(CategoryQueriesTest, StageTwoRowOfAProduct) {
    product("p");
    product("q");
    product("r");
    category("root", {"q", "r"}, {{"categoryViewType", -1}});
    category("-1000", {"q"});
    category("row1", {"p"});
    category("own", {"p", "r"});
    category("stage", {}, {{"categoryViewType", -2}});
    addChildren("stage", {"row1", "root"});
    EXPECT_EQ(Manager::DBGetCategoryOfProductInStage2(stored("p")), "row1");
    EXPECT_EQ(Manager::DBGetCategoryOfProductInStage2(stored("q")), "root");
    EXPECT_EQ(Manager::DBGetCategoryOfProductInStage2(stored("r")), "own");
}

TEST_F(CategoryQueriesTest, ShelfRowPrefersRowsSharedWithNeighbours) {
    for (const char* id : {"a", "b", "c", "d"}) product(id);
    category("root", {}, {{"categoryViewType", -1}});
    category("rowA", {"a", "b"});
    category("rowB", {"a", "b", "c"});
    category("rowC", {"b", "d"});
    category("stage", {}, {{"categoryViewType", -2}});
    addChildren("stage", {"rowA", "rowB", "rowC"});
    shelf({"a", "b", "c", "d"});
    // b shares rowB with both neighbours.
    EXPECT_EQ(Manager::DBGetRelatedCategoryForProductInShelf(1), "rowB");
    // The first product has no previous one: rows shared with the next product count.
    EXPECT_THAT(Manager::DBGetRelatedCategoryForProductInShelf(0), AnyOf("rowA", "rowB"));
    // d shares nothing with c: its own row.
    EXPECT_EQ(Manager::DBGetRelatedCategoryForProductInShelf(3), "rowC");
    EXPECT_EQ(Manager::DBGetRelatedCategoryForProductInShelf(9), "root");
}

TEST_F(CategoryQueriesTest, LessCategoryNeverReplacesWithOne) {
    product("x");
    product("y");
    category("1", {});
    category("2", {"x", "y"});
    category("3", {"x"});
    // "1" (no products) is the starting candidate only when it comes first.
    EXPECT_EQ(Manager::findLessCategory({"1", "2"}), "1");
    EXPECT_EQ(Manager::findLessCategory({"2", "3"}), "3");
    EXPECT_EQ(Manager::findLessCategory({"10", "2"}), "10");
    EXPECT_EQ(Manager::findLessCategory({}), "");
}

TEST_F(CategoryQueriesTest, LessCategoryHonoursTheAgeLimit) {
    product("adult", {{"productAgeRestriction", 18}});
    product("x");
    category("a", {"adult", "x"});
    category("b", {"x"});
    // Counted with the age limit, both hold one product: the first wins.
    EXPECT_EQ(Manager::findLessCategory({"a", "b"}), "a");
    catalogServices().currentUserAge = [](db::Database*) { return std::int64_t{20}; };
    EXPECT_EQ(Manager::findLessCategory({"a", "b"}), "b");
}

}  // namespace
}  // namespace kartova
