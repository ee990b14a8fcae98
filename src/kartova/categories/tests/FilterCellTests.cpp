#include "kartova/categories/CategoryDataSourceManager.hpp"
#include "kartova/categories/CategoryFilterScreens.hpp"
#include "kartova/query/FilterNodes.hpp"
#include "kartova/categories/cells/FilterClearCell.hpp"
#include "kartova/categories/cells/FilterLeafCell.hpp"
#include "kartova/categories/cells/FilterMainCell.hpp"
#include "kartova/categories/cells/FilterResetCell.hpp"
#include "kartova/categories/cells/FilterSaleCell.hpp"
#include "kartova/categories/views/CategoriesView.hpp"
#include "kartova/categories/views/FilterScaleView.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/resources/ResourceManager.hpp"

#include "ui/app/Window.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/layers/Layer.hpp"
#include "ui/text/Label.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace kartova {
namespace {

using Kind = FilterAttributeType::Kind;

ui::Color filterCellTheme(const std::string& key) {
    return ResourceManager::shared().UIColorBy("Shelf.Categories.Cells." + key);
}

class FilterCells : public test::BrenmoorScreenTest {
protected:
    void SetUp() override {
        BrenmoorScreenTest::SetUp();
        colour = std::make_shared<GroupFilterCategory>("Colour", FilterAttributeType::plain(Kind::group), "col", nullptr, 0);
        for (const auto* name : {"Red", "Green", "Blue"}) {
            auto v = std::make_shared<SimpleFilterCategory>(name, FilterAttributeType::withText(Kind::attribute, name),
                                                            name, nullptr, 0);
            colour->addFilterValue(v);
            values.push_back(v);
        }
    }

    template <typename Cell>
    std::shared_ptr<Cell> cellFor(const FilterNode& node, ui::Rect frame = {20, 100, 170, 60}) {
        auto cell = ui::View::make<Cell>();
        cell->setFrame(frame);
        window().addSubview(cell);
        cell->setCategory(node);
        cell->layoutIfNeeded();
        return cell;
    }

    std::shared_ptr<GroupFilterCategory> colour;
    std::vector<std::shared_ptr<SimpleFilterCategory>> values;
};

TEST_F(FilterCells, GroupCellListsItsChosenValuesAndShowsItsArrow) {
    auto cell = cellFor<FilterGroupCell>(colour);
    EXPECT_EQ(cell->title.lock()->text(), "COLOUR");
    EXPECT_EQ(cell->subtitle.lock()->text(), "");
    EXPECT_FALSE(cell->arrowImage.lock()->isHidden());
    EXPECT_EQ(cell->backgroundColor(), filterCellTheme("Filter.BackgroundColor"));

    values[2]->_IsSelected = true;  // Blue
    values[0]->_IsSelected = true;  // Red
    colour->callCompletionBlock();
    EXPECT_EQ(cell->subtitle.lock()->text(), "Red, Blue");
    EXPECT_EQ(cell->backgroundColor(), filterCellTheme("Filter.ActiveBackgroundColor"));
    EXPECT_EQ(cell->layer().borderColor(), filterCellTheme("Filter.ActiveBorderColor"));
    EXPECT_EQ(cell->layer().borderWidth(), 1);

    // A value without further level shows no arrow.
    auto plain = cellFor<FilterMainCell>(values[1]);
    EXPECT_TRUE(plain->arrowImage.lock()->isHidden());
    // No icon in the theme for these filters: none shown, rather than the error square.
    EXPECT_TRUE(cell->filterImage.lock()->isHidden());
}

TEST_F(FilterCells, ValueCellLooksFollowAvailabilityAndSelection) {
    struct Case {
        bool available;
        bool selected;
        const char* background;
        const char* border;
        const char* title;
    };
    const Case cases[] = {
        {true, false, "Filter.BackgroundColor", "Filter.BorderColor", "Filter.TitleTextColor"},
        {true, true, "Filter.ActiveBackgroundColor", "Filter.ActiveBorderColor", "Filter.TitleTextColor"},
        {false, false, "Filter.DisabledBackgroundColor", "Filter.DisabledBorderColor", "Filter.DisabledTitleTextColor"},
        {false, true, "Filter.ActiveBackgroundColor", "Filter.ActiveBorderColor", "Filter.TitleTextColor"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.available ? "available" : "gone") + (c.selected ? " picked" : ""));
        values[0]->_isAvaileble = c.available;
        values[0]->_IsSelected = c.selected;
        auto cell = cellFor<FilterLeafCell>(values[0]);
        EXPECT_EQ(cell->title.lock()->text(), "Red");
        EXPECT_EQ(cell->backgroundColor(), filterCellTheme(c.background));
        EXPECT_EQ(cell->layer().borderColor(), filterCellTheme(c.border));
        EXPECT_EQ(cell->title.lock()->textColor(), filterCellTheme(c.title));
    }
    // The look differs where it matters (the theme gives the states their own colours).
    EXPECT_NE(filterCellTheme("Filter.DisabledTitleTextColor"), filterCellTheme("Filter.TitleTextColor"));
    EXPECT_NE(filterCellTheme("Filter.ActiveBackgroundColor"), filterCellTheme("Filter.BackgroundColor"));
}

TEST_F(FilterCells, PicksThroughTheDataSourceRedrawValueAndClearAllCells) {
    auto red = cellFor<FilterLeafCell>(values[0]);
    auto clearAll = cellFor<FilterClearCell>(colour->clearAllCategory, {200, 100, 170, 44});
    const auto enabled = filterCellTheme("Clear.TitleTextColor");
    const auto disabled = filterCellTheme("Clear.DisabledTitleTextColor");
    ASSERT_NE(enabled, disabled);
    EXPECT_EQ(clearAll->titleLabel.lock()->textColor(), disabled);
    EXPECT_FALSE(clearAll->titleLabel.lock()->text().empty());

    auto& source = CategoryDataSourceManager::shared();
    source.select(values[0]);
    EXPECT_EQ(red->backgroundColor(), filterCellTheme("Filter.ActiveBackgroundColor"));
    EXPECT_EQ(clearAll->titleLabel.lock()->textColor(), enabled);
    EXPECT_EQ(clearAll->clearImageView.lock()->tintColor(), enabled);
    png("categories-filter-cells-picked");

    // The row looks the same picked or not; only availability changes it.
    const auto background = clearAll->backgroundColor();
    source.select(colour->clearAllCategory);
    EXPECT_EQ(red->backgroundColor(), filterCellTheme("Filter.BackgroundColor"));
    EXPECT_EQ(clearAll->titleLabel.lock()->textColor(), disabled);
    EXPECT_EQ(clearAll->backgroundColor(), background);
}

TEST_F(FilterCells, ReusedCellRedrawsFromTheNodeItShowsNow) {
    auto cell = cellFor<FilterLeafCell>(values[0]);
    cell->setCategory(values[1]);
    values[0]->_IsSelected = true;
    values[0]->callCompletionBlock();  // the first node's block, left behind
    EXPECT_EQ(cell->title.lock()->text(), "Green");
    EXPECT_EQ(cell->backgroundColor(), filterCellTheme("Filter.BackgroundColor"));

    // A block whose cell is gone does nothing.
    std::weak_ptr<FilterLeafCell> gone;
    {
        auto temporary = ui::View::make<FilterLeafCell>();
        temporary->setCategory(values[2]);
        gone = temporary;
    }
    EXPECT_TRUE(gone.expired());
    values[2]->callCompletionBlock();
}

TEST_F(FilterCells, TheResetCellIsRegisteredWithTheLevelButNoNodeIsDrawnWithIt) {
    auto level = std::make_shared<CategoriesView>();
    show(level);
    std::vector<CategoryViewProtocol::Node> nodes{colour, colour->clearAllCategory};
    nodes.insert(nodes.end(), values.begin(), values.end());
    level->set(nodes);
    settle();
    auto& grid = *level->collection;
    for (long row = 0; row < static_cast<long>(nodes.size()); ++row) {
        const auto cell = level->cellForItemAt(grid, ui::IndexPath::forItem(row, 0));
        EXPECT_FALSE(std::dynamic_pointer_cast<FilterResetCell>(cell)) << row;
    }
    // The nib is there under its identifier, and its cell says what a reset does.
    const auto reset = std::dynamic_pointer_cast<FilterResetCell>(
        grid.dequeueReusableCell(FilterResetCell::kReuseIdentifier, ui::IndexPath::forItem(0, 0)));
    ASSERT_TRUE(reset);
    reset->setCategory(colour->clearAllCategory);
    EXPECT_EQ(reset->titleLabel.lock()->text(), ResourceManager::shared().LocalizedStringBy("Shelf.Categories.FilterCell.ResetText"));
}

TEST_F(FilterCells, TheSaleCellHasItsOutletsAndLeavesANodeAlone) {
    auto cell = cellFor<FilterSaleCell>(values[0]);
    ASSERT_TRUE(cell->title.lock());
    ASSERT_TRUE(cell->mainView.lock());
    EXPECT_FALSE(cell->category);
    EXPECT_EQ(cell->title.lock()->text(), "");
    cell->updateUI();
    cell->uiSelect(true, true);
    EXPECT_EQ(cell->backgroundColor(), ui::View::make<FilterSaleCell>()->backgroundColor());
    // The node's redraw block is not the sale cell's: a value cell showing it still hears it.
    auto leaf = cellFor<FilterLeafCell>(values[0]);
    cell->setCategory(values[0]);
    values[0]->_IsSelected = true;
    values[0]->callCompletionBlock();
    EXPECT_EQ(leaf->backgroundColor(), filterCellTheme("Filter.ActiveBackgroundColor"));
}

TEST_F(FilterCells, HebrewMirrorsTheMainCell) {
    auto english = cellFor<FilterGroupCell>(colour);
    const auto titleX = english->title.lock()->frame().minX();
    const auto arrowX = english->arrowImage.lock()->frame().minX();
    EXPECT_LT(titleX, arrowX);

    speak("he");
    auto hebrew = cellFor<FilterGroupCell>(colour);
    EXPECT_GT(hebrew->title.lock()->frame().minX(), hebrew->arrowImage.lock()->frame().minX());
    EXPECT_EQ(hebrew->title.lock()->textAlignment(), ui::TextAlignment::right);
    // Drawn turned exactly once in Hebrew (pointing left), by its picture or by a transform,
    // also where the cell lies in a view that reads right to left (the theme's arrow turns there
    // by itself), and as drawn in English.
    ASSERT_TRUE(hebrew->arrowImage.lock()->image()) << "the theme's arrow";
    const auto turned = [](const ui::ImageView& arrow) { return arrow.showsImageMirrored() != (arrow.transform().a < 0); };
    EXPECT_TRUE(turned(*hebrew->arrowImage.lock()));
    hebrew->setSemanticContentAttribute(ui::SemanticContentAttribute::forceRightToLeft);
    EXPECT_TRUE(turned(*hebrew->arrowImage.lock())) << "in a view that reads right to left";
    EXPECT_FALSE(turned(*english->arrowImage.lock()));
    png("categories-filter-cells-he");
}

// The registered page of filter cells (how the gallery and the screen check show them) lays its
// two columns over the screen it is drawn on: on a narrow phone no cell runs off the edge.
TEST_F(FilterCells, TheCellsPageFitsANarrowScreen) {
    auto& registry = ui::ScreenRegistry::shared();
    registerCategoryFilterScreens(registry);
    for (const auto& profile : {ui::DeviceProfile::compact(), ui::DeviceProfile::standard()}) {
        useDevice(profile);
        auto page = registry.instantiateViewController("Categories", "FilterCells");
        ASSERT_TRUE(page);
        show(page);
        const auto bounds = page->view().bounds();
        ASSERT_FALSE(page->view().subviews().empty());
        for (const auto& cell : page->view().subviews()) {
            EXPECT_TRUE(bounds.contains(cell->frame())) << profile.name << ": " << cell->typeName();
        }
    }
}

// The page's price filter shows the range the shopper chose as the range view names it, whole
// figures as the range's handles stand, and its range page opens on the same figures.
TEST_F(FilterCells, ThePagesPriceCellNamesTheChosenRangeAsTheRangeViewDoes) {
    auto& registry = ui::ScreenRegistry::shared();
    registerCategoryFilterScreens(registry);
    auto page = registry.instantiateViewController("Categories", "FilterCells");
    ASSERT_TRUE(page);
    show(page);
    std::vector<std::string> subtitles;
    for (const auto& view : page->view().subviews()) {
        if (const auto cell = std::dynamic_pointer_cast<FilterMainCell>(view); cell && cell->subtitle.lock()) {
            subtitles.push_back(cell->subtitle.lock()->text());
        }
    }
    EXPECT_NE(std::find(subtitles.begin(), subtitles.end(), "12.0-19.0"), subtitles.end())
        << ::testing::PrintToString(subtitles);
    auto range = registry.instantiateViewController("Categories", "FilterScaleView");
    ASSERT_TRUE(range);
    show(range);
    std::shared_ptr<FilterScaleView> scale;
    for (const auto& view : range->view().subviews()) {
        if (auto found = std::dynamic_pointer_cast<FilterScaleView>(view)) scale = found;
    }
    ASSERT_TRUE(scale);
    EXPECT_EQ(scale->currentMinValue, 12);
    EXPECT_EQ(scale->currentMaxValue, 19);
}

}  // namespace
}  // namespace kartova
