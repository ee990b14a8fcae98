#include "ProductInfoTest.hpp"

#include "kartova/productinfo/AlternativeProductsCell.hpp"
#include "kartova/query/ProductSortingTypes.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"

#include "ui/views/CollectionView.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

/// What the strip reported on a tap.
class RangeSelections : public ProductInfoRangeProductsCellDelegate {
public:
    void select(int index, const RangeProducts& products) override {
        indexes.push_back(index);
        if (const auto* ids = std::get_if<std::vector<std::string>>(&products)) {
            lists.push_back(*ids);
        } else {
            std::vector<std::string> fromResult;
            for (const auto& product : std::get<db::Results<Product>>(products)) fromResult.push_back(product.productId());
            lists.push_back(fromResult);
        }
    }
    std::vector<int> indexes;
    std::vector<std::vector<std::string>> lists;
};

class AlternativeProductsCellTest : public test::ProductInfoTest {
protected:
    static std::vector<std::string> ids(int count) {
        std::vector<std::string> out;
        for (int i = 0; i < count; ++i) out.push_back("alt-" + std::to_string(i));
        return out;
    }
};

TEST_F(AlternativeProductsCellTest, TilesAreAsWideAsTheCellIsHighAndShortRowsAreCentred) {
    struct Case {
        const char* name;
        ui::Size cell;
        int items;
        ui::Size tile;
        double sideInset;
    };
    const std::vector<Case> cases = {
        {"150 high", {375, 150}, 5, {150, 122}, 0},
        {"three 100-point tiles in 400", {400, 100}, 3, {100, 72}, 50},
        {"five 100-point tiles in 400", {400, 100}, 5, {100, 72}, 0},
        {"nothing to show", {400, 100}, 0, {100, 72}, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto cell = ui::View::make<AlternativeProductsCell>(ui::Rect{0, 0, c.cell.width, c.cell.height});
        cell->setProducts(ids(c.items), nullptr);
        EXPECT_EQ(cell->itemSize, c.tile);
        auto& strip = *cell->collectionView;
        EXPECT_EQ(strip.numberOfItems(0), c.items);
        const auto inset = cell->insetForSectionAt(strip, *strip.collectionViewLayout(), 0);
        ASSERT_TRUE(inset);
        EXPECT_DOUBLE_EQ(inset->left, c.sideInset);
        EXPECT_DOUBLE_EQ(inset->right, c.sideInset);
        EXPECT_DOUBLE_EQ(inset->top, 0);
    }
}

TEST_F(AlternativeProductsCellTest, AReleaseSnapsAQuarterTileBeforeTheTileOrToTheEnd) {
    auto cell = ui::View::make<AlternativeProductsCell>(ui::Rect{0, 0, 250, 100});
    cell->setProducts(ids(10), nullptr);
    auto& strip = *cell->collectionView;
    strip.layoutIfNeeded();
    ASSERT_DOUBLE_EQ(strip.contentSize().width, 1000);
    struct Case {
        const char* name;
        double current;
        double velocity;
        double proposed;
        double target;
    };
    const std::vector<Case> cases = {
        {"over the fourth tile", 0, 0, 340, 275},
        {"over the first tile", 0, 0, 10, -25},
        {"near the end", 0, 1, 760, 750},
        {"a still release never aims behind the strip", 520, 0, 300, 475},
        {"a backward flick may", 520, -1, 300, 275},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        strip.setContentOffset({c.current, 0});
        ui::Point target{c.proposed, 0};
        cell->scrollViewWillEndDragging(strip, {c.velocity, 0}, target);
        EXPECT_DOUBLE_EQ(target.x, c.target);
    }
}

TEST_F(AlternativeProductsCellTest, ATapReportsTheTileAndTheListShown) {
    product("r1");
    product("r2");
    auto cell = ui::View::make<AlternativeProductsCell>(ui::Rect{0, 0, 375, 150});
    auto selections = std::make_shared<RangeSelections>();
    const auto result = Manager::fetchProductsWithIDs({"r1", "r2"}, getDescriptor({ProductSortingTypes::byRank}), true);
    ASSERT_TRUE(result);
    cell->setProducts(*result, selections);
    auto& strip = *cell->collectionView;
    cell->didSelectItemAt(strip, {1, 0});
    // Given ids afterwards, the strip shows and reports the ids, not the earlier result.
    cell->setProducts(std::vector<std::string>{"r2", "r1", "x"}, selections);
    EXPECT_EQ(strip.numberOfItems(0), 3);
    cell->didSelectItemAt(strip, {2, 0});
    ASSERT_EQ(selections->indexes, (std::vector<int>{1, 2}));
    EXPECT_EQ(selections->lists[0].size(), 2u);
    EXPECT_EQ(selections->lists[1], (std::vector<std::string>{"r2", "r1", "x"}));
    // Nothing to show: a tap reports nothing.
    cell->setProducts(std::vector<std::string>{}, selections);
    cell->didSelectItemAt(strip, {0, 0});
    EXPECT_EQ(selections->indexes.size(), 2u);
}

}  // namespace
}  // namespace kartova
