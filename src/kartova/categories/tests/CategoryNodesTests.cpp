#include "CategoryBrowserTest.hpp"

#include "kartova/categories/AbstractCategory.hpp"
#include "kartova/categories/CategoriesDataManager.hpp"
#include "kartova/categories/CategoryType.hpp"
#include "kartova/categories/FavoritesCategory.hpp"
#include "kartova/categories/LogoCategory.hpp"
#include "kartova/categories/PromotionCategory.hpp"
#include "kartova/categories/ShelfCategory.hpp"
#include "kartova/categories/SpecialCategory.hpp"
#include "kartova/storage/ManagerCategoryQueries.hpp"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace kartova {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class CategoryNodesTest : public test::CategoryBrowserTest {
protected:
    std::shared_ptr<ShelfCategory> node(const std::string& id) {
        auto row = Manager::DBGetCategoryByPrimaryKey(db::Value(id));
        EXPECT_TRUE(row) << id;
        return row ? std::make_shared<ShelfCategory>(*row) : nullptr;
    }
    std::shared_ptr<ShelfCategory> rootNode() { return std::make_shared<ShelfCategory>(Manager::DBGetRootCategory()); }

    static std::vector<std::string> kindsOf(const std::vector<CategoryViewProtocol::Node>& nodes) {
        std::vector<std::string> kinds;
        for (const auto& n : nodes) {
            if (std::dynamic_pointer_cast<PromotionCategory>(n)) kinds.emplace_back("promotion");
            else if (std::dynamic_pointer_cast<FavoritesCategory>(n)) kinds.emplace_back("favourites");
            else if (std::dynamic_pointer_cast<SpecialCategory>(n)) kinds.emplace_back("special");
            else if (std::dynamic_pointer_cast<LogoCategory>(n)) kinds.emplace_back("logo");
            else if (std::dynamic_pointer_cast<ShelfCategory>(n)) kinds.emplace_back("shelf");
            else kinds.emplace_back("other");
        }
        return kinds;
    }
    /// A product of the generated catalogue that one of its leaf categories holds.
    std::string productOf(const std::string& leaf) { return generated(leaf).productIds.front(); }
};

TEST_F(CategoryNodesTest, TheFirstLevelIsTheRootsChildrenInOrderAndLeavesEndTheTree) {
    const auto root = rootNode();
    EXPECT_TRUE(root->isRoot());
    const auto first = root->subCategories();
    ASSERT_THAT(idsOf(first), ElementsAre("c1", "c2", "c3", "c4", "c5", "c6"));
    EXPECT_THAT(kindsOf(first), ElementsAreArray(std::vector<std::string>(6, "shelf")));
    EXPECT_EQ(first.front()->categoryName(), "Dairy & Eggs");
    EXPECT_FALSE(first.front()->isRoot());

    EXPECT_TRUE(first.front()->isSubCategoriesExist());
    const auto leaves = first.front()->subCategories();
    EXPECT_THAT(idsOf(leaves), ElementsAre("c1-1", "c1-2", "c1-3"));
    EXPECT_FALSE(leaves.front()->isSubCategoriesExist());
    EXPECT_TRUE(leaves.front()->isAvalible());
}

TEST_F(CategoryNodesTest, LevelsSortByOrderKeepTiesInStoredOrderAndDropWhatHasNothingToShow) {
    // c1's leaves: orders 5, 1, 1 (ties keep the stored order), plus an empty and an unknown kind.
    writeCategory({{"categoryId", "c1-1"}, {"categoryOrder", 5}});
    writeCategory({{"categoryId", "c1-2"}, {"categoryOrder", 1}});
    writeCategory({{"categoryId", "c1-3"}, {"categoryOrder", 1}});
    writeCategory({{"categoryId", "empty"}, {"categoryName", "Nothing"}, {"categoryOrder", 0}});
    writeCategory({{"categoryId", "odd"},
                   {"categoryViewType", 2},
                   {"categoryProducts", Json::array({Json{{"productId", productOf("c1-1")}}})}});
    writeCategory({{"categoryId", "c1"},
                   {"categoryChildren",
                    Json::array({Json{{"categoryId", "c1-1"}}, Json{{"categoryId", "c1-2"}}, Json{{"categoryId", "empty"}},
                                 Json{{"categoryId", "odd"}}, Json{{"categoryId", "c1-3"}}})}});

    EXPECT_THAT(idsOf(node("c1")->subCategories()), ElementsAre("c1-2", "c1-3", "c1-1"));
    EXPECT_TRUE(logged("Unsupported category view type :2"));
}

TEST_F(CategoryNodesTest, OnlyTwoOrMoreChildrenOpenALevelAndTheAnswerIsKept) {
    writeCategory({{"categoryId", "c2"}, {"categoryChildren", Json::array({Json{{"categoryId", "c2-1"}}})}});
    EXPECT_FALSE(node("c2")->isSubCategoriesExist());

    const auto top = node("c1");
    EXPECT_TRUE(top->isSubCategoriesExist());
    // A node asks once: emptying its children later does not change its answer.
    writeCategory({{"categoryId", "c1"}, {"categoryChildren", Json::array({Json{{"categoryId", "c1-1"}}})}});
    EXPECT_TRUE(top->isSubCategoriesExist());
    EXPECT_FALSE(node("c1")->isSubCategoriesExist());
}

TEST_F(CategoryNodesTest, ANodeFindsItsRowAgainAndAnswersTheSentinelsOnceItIsGone) {
    const auto leaf = node("c3-2");
    writeCategory({{"categoryId", "c3-2"}, {"categoryName", "Renamed"}});
    EXPECT_EQ(leaf->categoryName(), "Renamed");

    deleteCategory("c3-2");
    EXPECT_EQ(leaf->categoryId(), "-999");
    EXPECT_EQ(leaf->categoryName(), "-999");
    EXPECT_EQ(leaf->categoryOrder(), -999);
    EXPECT_EQ(leaf->categoryViewType(), -999);
    EXPECT_FALSE(leaf->isAvalible());
    EXPECT_FALSE(leaf->isRoot());
    EXPECT_TRUE(leaf->subCategories().empty());
    EXPECT_FALSE(leaf->model());
    bool called = false;
    leaf->imagesShelf([&](std::vector<CategoryViewProtocol::ImagePair>) { called = true; });
    settle();
    EXPECT_FALSE(called);
}

TEST_F(CategoryNodesTest, TwoNodesOfOneRowAreTwoNodesWithOneHash) {
    const auto a = node("c4");
    const auto b = node("c4");
    EXPECT_FALSE(*a == *b);
    EXPECT_TRUE(*a == *a);
    EXPECT_EQ(a->hashValue(), b->hashValue());
    EXPECT_NE(a->hashValue(), node("c5")->hashValue());
}

TEST_F(CategoryNodesTest, VirtualNodesLeadTheFirstLevel) {
    // One generated promotion type is "special"; the shopper has one favourite.
    const auto& promoted = catalog.promotions.front();
    setSpecialPromotionTypes({promoted.type});
    Manager::setFavorite(true, productOf("c2-1"), false);
    ASSERT_FALSE(Manager::getFavoriteProductsIds().empty());

    struct Case {
        const char* name;
        bool promotionModule;
        std::vector<std::string> kinds;
    };
    const std::vector<Case> cases = {
        {"with the promotion module", true, {"promotion", "favourites", "special"}},
        {"without it", false, {"favourites", "special"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        enablePromotionModule(c.promotionModule);
        const auto first = rootNode()->subCategories();
        ASSERT_GT(first.size(), c.kinds.size());
        std::vector<std::string> kinds = kindsOf(first);
        kinds.resize(c.kinds.size());
        EXPECT_EQ(kinds, c.kinds);
        EXPECT_EQ(kindsOf(first)[c.kinds.size()], "shelf");
        EXPECT_EQ(first.size(), 6 + c.kinds.size());
    }
}

TEST_F(CategoryNodesTest, TheFavouritesBranchKeepsOnlyCategoriesWithFavourites) {
    Manager::setFavorite(true, productOf("c2-1"), false);
    Manager::setFavorite(true, productOf("c5-3"), false);
    const auto first = rootNode()->subCategories();
    ASSERT_FALSE(first.empty());
    const auto favourites = std::dynamic_pointer_cast<FavoritesCategory>(first.front());
    ASSERT_TRUE(favourites);
    EXPECT_EQ(favourites->categoryId(), "vfc-c0");
    EXPECT_FALSE(favourites->isRoot());

    const auto below = favourites->subCategories();
    EXPECT_THAT(kindsOf(below), ElementsAre("favourites", "favourites"));
    // Largest order first.
    EXPECT_THAT(idsOf(below), ElementsAre("c5", "c2"));
    EXPECT_TRUE(favourites->isSubCategoriesExist());

    // The favourites node follows the shopper's list on every call.
    Manager::setFavorite(false, productOf("c5-3"), false);
    EXPECT_FALSE(favourites->isSubCategoriesExist());
}

TEST_F(CategoryNodesTest, ViewTypesHaveTheirRawIdsAndNothingElse) {
    const std::vector<std::int64_t> raw = {0, 1, -1, -2, -3, -4, -100, -1000, -3500, -4000, -100000, -150000, -200000};
    for (const auto id : raw) {
        const auto type = categoryTypeFromRawValue(id);
        ASSERT_TRUE(type) << id;
        EXPECT_EQ(static_cast<std::int64_t>(*type), id);
    }
    for (const std::int64_t id : {2, -5, -999, 1000}) EXPECT_FALSE(categoryTypeFromRawValue(id)) << id;
}

}  // namespace
}  // namespace kartova
