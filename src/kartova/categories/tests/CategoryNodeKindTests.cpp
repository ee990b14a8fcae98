#include "kartova/categories/FavoritesCategory.hpp"
#include "kartova/query/FilterNodes.hpp"
#include "kartova/categories/LogoCategory.hpp"
#include "kartova/categories/PromotionCategory.hpp"
#include "kartova/categories/ShelfCategory.hpp"
#include "kartova/categories/SpecialCategory.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/keys/TextKeysShelf.hpp"
#include "kartova/query/tests/QueryTest.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/storage/CatalogServices.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kartova {
namespace {

class CategoryNodeKinds : public test::QueryTest {
protected:
    void SetUp() override {
        QueryTest::SetUp();
        for (const auto* id : {"p1", "p2", "p3", "p4"}) product(id, {{"productSortPrice", 2.0}});
        root = category("1", {"p1", "p2", "p3", "p4"}, {{"categoryViewType", -1}, {"categoryName", "All"}});
        dairy = category("10", {"p1", "p2", "p3"}, {{"categoryViewType", 0}, {"categoryName", "Dairy"}, {"categoryOrder", 4}});
        addChildren("1", {"10"});
        for (const auto& [id, order] : std::vector<std::pair<std::string, int>>{{"21", 1}, {"22", 5}, {"23", 3}}) {
            category(id, {"p" + id.substr(1)}, {{"categoryViewType", 0}, {"categoryName", "Shelf " + id}, {"categoryOrder", order}});
        }
        addChildren("10", {"21", "22", "23"});
        favourites = {"p1", "p2", "p3"};
        catalogServices().favoriteProductIds = [this] { return favourites; };
    }

    std::shared_ptr<FavoritesCategory> favouritesOf(const Categories& row) {
        auto node = std::make_shared<FavoritesCategory>(row);
        node->virtualCategoryId = "vfc-" + row.categoryId();
        return node;
    }
    static std::vector<std::string> ids(const std::vector<CategoryViewProtocol::Node>& nodes) {
        std::vector<std::string> result;
        for (const auto& node : nodes) result.push_back(node->categoryId());
        return result;
    }

    Categories root;
    Categories dairy;
    std::vector<std::string> favourites;
};

TEST_F(CategoryNodeKinds, VirtualNodesOfTheRootHaveTheirOwnIdsNamesAndOrders) {
    auto& texts = ResourceManager::shared();
    const auto promotions = std::make_shared<PromotionCategory>(root);
    EXPECT_EQ(promotions->categoryId(), "1");
    EXPECT_EQ(promotions->categoryName(), texts.LocalizedStringBy(keys::text::Categories::promotionCatName));
    EXPECT_EQ(promotions->categoryOrder(), -3);
    EXPECT_FALSE(promotions->isRoot());
    EXPECT_EQ(std::make_shared<PromotionCategory>(dairy)->categoryName(), "Dairy");

    const auto top = favouritesOf(root);
    EXPECT_EQ(top->categoryId(), "vfc-1");
    EXPECT_EQ(top->categoryName(), texts.LocalizedStringBy(keys::text::Categories::favoriteCatName));
    EXPECT_EQ(top->categoryOrder(), -2);
    EXPECT_FALSE(top->isRoot());
    const auto below = favouritesOf(dairy);
    EXPECT_EQ(below->categoryId(), "10");
    EXPECT_EQ(below->categoryName(), "Dairy");

    EXPECT_FALSE(std::make_shared<SpecialCategory>(root)->isRoot());
    EXPECT_TRUE(std::make_shared<ShelfCategory>(root)->isRoot());
}

TEST_F(CategoryNodeKinds, SpecialNameFollowsTheConfiguration) {
    const auto special = std::make_shared<SpecialCategory>(root);
    EXPECT_EQ(special->categoryName(), "");
    Manager::defaultsSave(Json("Weekend deals"), Platform::Data::SpecialPromoType::K_Name,
                          DataStorageIdentificators::platform);
    EXPECT_EQ(special->categoryName(), "Weekend deals");
    Manager::defaultsSave(Json("Summer deals"), Platform::Data::SpecialPromoType::K_Name,
                          DataStorageIdentificators::platform);
    EXPECT_EQ(special->categoryName(), "Summer deals");
}

TEST_F(CategoryNodeKinds, FavouritesSkipSingleLevelsAndSortLargestOrderFirst) {
    // The root's only favourites child is Dairy: its children come up instead, by order 5, 3, 1.
    EXPECT_EQ(ids(favouritesOf(root)->subCategories()), (std::vector<std::string>{"22", "23", "21"}));
    // Only the shelves that hold favourites are kept.
    favourites = {"p2", "p3"};
    EXPECT_EQ(ids(favouritesOf(root)->subCategories()), (std::vector<std::string>{"22", "23"}));

    EXPECT_TRUE(favouritesOf(dairy)->isAvalible());
    favourites.clear();
    EXPECT_FALSE(favouritesOf(dairy)->isAvalible());
}

TEST_F(CategoryNodeKinds, NodesAreTheSameByIdAndKindOfNode) {
    const auto shelf = std::make_shared<ShelfCategory>(dairy);
    const auto logo = std::make_shared<LogoCategory>(dairy);
    EXPECT_TRUE(isSameNode(*shelf, *logo));
    const auto filter = std::make_shared<SimpleFilterCategory>("Dairy", FilterAttributeType::brand("x"), "10", nullptr, 0);
    EXPECT_FALSE(isSameNode(*shelf, *filter));
    EXPECT_FALSE(isSameNode(*filter, *shelf));
    const auto other = std::make_shared<GroupFilterCategory>("Other", FilterAttributeType::plain(FilterAttributeType::Kind::group),
                                                             "10", nullptr, 0);
    EXPECT_TRUE(isSameNode(*filter, *other));
    // Nodes of a category keep no callback; filter nodes do.
    bool called = false;
    shelf->setCompletionBlock([&] { called = true; });
    shelf->callCompletionBlock();
    EXPECT_FALSE(called);
    filter->setCompletionBlock([&] { called = true; });
    filter->callCompletionBlock();
    EXPECT_TRUE(called);
}

TEST_F(CategoryNodeKinds, PicturesOfAGoneCategory) {
    const auto gone = category("99", {"p4"}, {{"categoryViewType", 0}, {"categoryName", "Gone"}});
    const auto shelf = std::make_shared<ShelfCategory>(gone);
    const auto promotions = std::make_shared<PromotionCategory>(gone);
    const auto favouritesNode = favouritesOf(gone);
    db().write([&] { db().remove(gone); });

    std::vector<std::string> heard;
    shelf->imagesShelf([&](auto) { heard.push_back("shelf"); });
    promotions->imagesShelf([&](auto list) { heard.push_back("promotions " + std::to_string(list.size())); });
    favouritesNode->imagesShelf([&](auto list) { heard.push_back("favourites " + std::to_string(list.size())); });
    std::make_shared<SimpleFilterCategory>("x", FilterAttributeType::brand("x"), "x", nullptr, 0)
        ->imagesShelf([&](auto) { heard.push_back("filter"); });
    drain();
    // The virtual kinds answer at once with nothing; a plain category and a filter never answer.
    EXPECT_EQ(heard, (std::vector<std::string>{"promotions 0", "favourites 0"}));
}

}  // namespace
}  // namespace kartova
