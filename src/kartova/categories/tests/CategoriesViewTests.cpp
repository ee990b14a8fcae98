#include "CategoryBrowserTest.hpp"

#include "kartova/categories/AbstractCategory.hpp"
#include "kartova/categories/CategoriesDataManager.hpp"
#include "kartova/categories/CategoryController.hpp"
#include "kartova/query/FilterNodes.hpp"
#include "kartova/categories/ShelfCategory.hpp"
#include "kartova/categories/cells/CategoriesFilterCells.hpp"
#include "kartova/categories/cells/CategoryMainCell.hpp"
#include "kartova/categories/views/CategoriesView.hpp"
#include "kartova/categories/views/FilterScaleView.hpp"
#include "kartova/elements/widgets/LayoutConstants.hpp"
#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/storage/ManagerCategoryQueries.hpp"

#include "ui/core/DeviceProfile.hpp"
#include "ui/images/Image.hpp"
#include "ui/views/CollectionView.hpp"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kartova {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Reports of a level, with the node's own selection kept as the data source keeps it.
class RecordingLevelDelegate : public CategoriesViewDelegate {
public:
    void didSelect(const CategoryViewProtocol::Node& category, bool addToBackStack) override {
        events.push_back("select " + category->categoryId() + (addToBackStack ? "" : " (no back stack)"));
        if (category->isFilter()) category->select();
    }
    void didDeselect(const CategoryViewProtocol::Node& category) override {
        events.push_back("deselect " + category->categoryId());
        if (category->isFilter()) category->deselect();
    }
    void categoriesViewWillBeginDragging() override { events.emplace_back("drag"); }
    std::vector<std::string> events;
};

class CategoriesViewTest : public test::CategoryBrowserTest {
protected:
    void SetUp() override {
        CategoryBrowserTest::SetUp();
        host = std::make_shared<ui::ViewController>();
        show(host);
        delegate = std::make_shared<RecordingLevelDelegate>();
    }

    /// A level of the nodes, on screen, reporting to the recorder.
    std::shared_ptr<CategoriesView> showLevel(const std::vector<CategoryViewProtocol::Node>& nodes) {
        auto level = std::make_shared<CategoriesView>();
        level->delegate = delegate;
        level->set(nodes);
        host->addChild(level);
        host->view().addSubview(level->viewPtr());
        level->didMoveToParent(host.get());
        level->view().setFrame({0, 0, LayoutConstants::mainScreenWidth(), categoriesPanelHeight(CategoriesMode::fullyOpened)});
        level->setCategoriesMode(CategoriesMode::fullyOpened);
        settle();
        return level;
    }
    void tapRow(CategoriesView& level, long row) {
        const auto indexPath = ui::IndexPath::forItem(row, 0);
        level.collection->scrollToItem(indexPath, ui::scrollPositionCenteredVertically, false);
        level.collection->layoutIfNeeded();
        auto* cell = level.collection->cellForItem(indexPath);
        ASSERT_NE(cell, nullptr) << row;
        touch().tap(*cell);
        settle();
    }
    static std::vector<long> selectedRows(const CategoriesView& level) {
        std::vector<long> rows;
        for (const auto& indexPath : level.collection->indexPathsForSelectedItems()) rows.push_back(indexPath.item);
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    std::shared_ptr<ShelfCategory> categoryNode(const std::string& id) {
        return std::make_shared<ShelfCategory>(*Manager::DBGetCategoryByPrimaryKey(db::Value(id)));
    }
    /// A brands group with three values; the "Clear All" entry comes first.
    std::shared_ptr<GroupFilterCategory> brandsGroup() {
        auto group = std::make_shared<GroupFilterCategory>("Brands", FilterAttributeType::plain(FilterAttributeType::Kind::group),
                                                           "brands", nullptr, 0);
        for (const std::string name : {"Alder", "Birch", "Cedar"}) {
            group->addFilterValue(std::make_shared<SimpleFilterCategory>(name, FilterAttributeType::brand(name),
                                                                          "brand-" + name, nullptr, 1));
        }
        return group;
    }

    std::shared_ptr<ui::ViewController> host;
    std::shared_ptr<RecordingLevelDelegate> delegate;
};

TEST_F(CategoriesViewTest, ItemsAreHalfTheScreenWideAndLowerInLongLevels) {
    const double width = LayoutConstants::mainScreenWidth();
    const double height = LayoutConstants::mainScreenHeight();
    struct Case {
        std::size_t nodes;
        double itemHeight;
    };
    for (const auto& c : std::vector<Case>{{4, height * 0.124}, {5, height * 0.124 * 0.875}}) {
        SCOPED_TRACE(c.nodes);
        auto nodes = CategoriesDataManager::rootSubCategories();
        nodes.resize(c.nodes);
        const auto level = showLevel(nodes);
        EXPECT_DOUBLE_EQ(level->itemSize().width, width * 0.5);
        EXPECT_DOUBLE_EQ(level->itemSize().height, c.itemHeight);
        auto* cell = level->collection->cellForItem(ui::IndexPath::forItem(0, 0));
        ASSERT_NE(cell, nullptr);
        EXPECT_DOUBLE_EQ(cell->frame().size.height, c.itemHeight);
    }
}

// The panel hangs under the bottom bar, whose foot (on phones with a home indicator) covers its
// top edge: the first row starts below the foot, so its titles show whole.
class CategoriesViewOnDeviceTest : public CategoriesViewTest,
                                   public ::testing::WithParamInterface<std::pair<const char*, double>> {};

TEST_P(CategoriesViewOnDeviceTest, TheFirstRowStartsBelowTheBarsFoot) {
    const auto& [name, firstRowTop] = GetParam();
    const auto device = std::string(name) == "large" ? ui::DeviceProfile::large() : ui::DeviceProfile::standard();
    useDevice(device);
    host = std::make_shared<ui::ViewController>();
    show(host);
    ASSERT_DOUBLE_EQ(LayoutConstants::bottomBarBottomViewHeight(), firstRowTop);
    const auto level = showLevel(CategoriesDataManager::rootSubCategories());
    for (long item : {0L, 1L}) {
        auto* cell = level->collection->cellForItem(ui::IndexPath::forItem(item, 0));
        ASSERT_NE(cell, nullptr);
        EXPECT_DOUBLE_EQ(cell->frame().minY(), firstRowTop);
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, CategoriesViewOnDeviceTest,
                         ::testing::Values(std::pair<const char*, double>{"standard", 0},
                                           std::pair<const char*, double>{"large", 20}),
                         [](const auto& info) { return std::string(info.param.first); });

TEST_F(CategoriesViewTest, OneCategoryIsPickedAtATimeAndAPickedOneIsPickedAgain) {
    const auto level = showLevel(CategoriesDataManager::rootSubCategories());
    level->collection->setAllowsMultipleSelection(true);

    tapRow(*level, 0);
    tapRow(*level, 2);
    EXPECT_THAT(selectedRows(*level), ElementsAre(2));
    // The same category again stays picked and is reported once more.
    tapRow(*level, 2);
    EXPECT_THAT(selectedRows(*level), ElementsAre(2));
    EXPECT_THAT(delegate->events, ElementsAre("select c1", "select c3", "select c3"));
}

TEST_F(CategoriesViewTest, FilterValuesToggleAndUnavailableValuesCanOnlyBeReleased) {
    const auto group = brandsGroup();
    const auto level = showLevel(group->subCategories());
    level->collection->setAllowsMultipleSelection(true);
    ASSERT_EQ(level->catArray.size(), 4u);  // "Clear All", then the three brands

    tapRow(*level, 1);
    EXPECT_TRUE(level->catArray[1]->isSelected());
    // A second tap on a picked value releases it and picks nothing.
    tapRow(*level, 1);
    EXPECT_FALSE(level->catArray[1]->isSelected());
    EXPECT_THAT(delegate->events, ElementsAre("select brand-Alder", "deselect brand-Alder"));

    delegate->events.clear();
    const auto birch = std::dynamic_pointer_cast<AbstractFilterCategory>(level->catArray[2]);
    birch->_isAvaileble = false;
    tapRow(*level, 2);
    EXPECT_THAT(delegate->events, IsEmpty());
    EXPECT_THAT(selectedRows(*level), IsEmpty());

    const auto cedar = std::dynamic_pointer_cast<AbstractFilterCategory>(level->catArray[3]);
    cedar->select();
    cedar->_isAvaileble = false;
    tapRow(*level, 3);
    EXPECT_THAT(delegate->events, ElementsAre("deselect brand-Cedar"));
    EXPECT_FALSE(cedar->isSelected());
}

TEST_F(CategoriesViewTest, TheChosenLeafIsRememberedAndShownAgainAfterARefresh) {
    const auto c1 = categoryNode("c1");
    const auto leaves = c1->subCategories();
    const auto level = showLevel(leaves);

    level->setSelectedCategory(c1);
    EXPECT_FALSE(level->selectedCategory());

    tapRow(*level, 1);
    ASSERT_TRUE(level->getSelectedCategory());
    EXPECT_EQ(level->getSelectedCategory()->categoryId(), "c1-2");

    // Fresh nodes of the same level: the remembered leaf's cell comes back picked.
    const auto fresh = c1->subCategories();
    for (const auto& node : fresh) node->isSubCategoriesExist();
    level->collection->deselectItem(ui::IndexPath::forItem(1, 0), false);
    level->set(fresh);
    settle();
    EXPECT_THAT(selectedRows(*level), ElementsAre(1));

    // Clearing the cells forgets the leaf; clearing a level with nothing picked keeps it.
    level->deselectAllCells(false);
    EXPECT_FALSE(level->getSelectedCategory());
    level->setSelectedCategory(fresh[2]);
    level->deselectAllCells(false);
    ASSERT_TRUE(level->getSelectedCategory());
    EXPECT_EQ(level->getSelectedCategory()->categoryId(), "c1-3");
}

TEST_F(CategoriesViewTest, ATwoLevelFilterIsAlwaysDrawnUnpicked) {
    auto root = std::make_shared<AbstractFilterCategory>("Main", FilterAttributeType::plain(FilterAttributeType::Kind::main),
                                                         "c0", nullptr, 0);
    auto twoLevels = std::make_shared<TwoLevelsFilterCategory>(
        "Promotions", FilterAttributeType::plain(FilterAttributeType::Kind::twoLevels), "two", nullptr, 1);
    root->setFilterValues({twoLevels});
    const auto level = showLevel(root->subCategories());
    ASSERT_EQ(level->catArray.size(), 2u);
    level->collection->selectItem(ui::IndexPath::forItem(1, 0), false, ui::scrollPositionNone);
    level->reload();
    settle();
    EXPECT_THAT(selectedRows(*level), IsEmpty());
    auto* cell = level->collection->cellForItem(ui::IndexPath::forItem(1, 0));
    ASSERT_NE(cell, nullptr);
    EXPECT_FALSE(cell->isSelected());
}

TEST_F(CategoriesViewTest, APageCellHostsALevelAtThePanelHeightOfTheMode) {
    auto browser = std::make_shared<CategoryController>();
    show(browser);
    settle();
    auto cell = std::make_shared<CategoryMainCell>();
    auto level = std::make_shared<CategoriesView>();
    level->set(CategoriesDataManager::rootSubCategories());
    cell->append(level, *browser, browser, CategoriesMode::fullyOpened);
    EXPECT_EQ(level->categoriesMode(), CategoriesMode::fullyOpened);
    EXPECT_DOUBLE_EQ(level->view().frame().size.height, categoriesPanelHeight(CategoriesMode::fullyOpened));
    EXPECT_EQ(level->parent(), browser.get());
    EXPECT_EQ(cell->vc.lock(), level);

    // A range page goes in as a view; the cell keeps the level it had.
    const auto range = FilterScaleView::instanceFromNib();
    ASSERT_TRUE(range);
    cell->append(range, *browser, browser, CategoriesMode::partiallyOpened);
    EXPECT_EQ(cell->vc.lock(), level);
    EXPECT_EQ(range->superview(), cell->contentView().get());
    EXPECT_DOUBLE_EQ(range->frame().size.height, categoriesPanelHeight(CategoriesMode::partiallyOpened));
}

TEST_F(CategoriesViewTest, AFilterChildCellFollowsItsSelectionOnlyWhileAvailable) {
    auto cell = ui::View::make<CategoriesFilterChildCell>(ui::Rect{0, 0, 180, 80});
    // Told apart by their sizes: the tint binding draws the shown image anew.
    const auto plain = std::make_shared<ui::Image>(10, 10, std::vector<std::uint8_t>(400, 0), 1);
    const auto picked = std::make_shared<ui::Image>(12, 12, std::vector<std::uint8_t>(576, 0), 1);
    const auto shownWidth = [&] { return cell->imageView->image() ? cell->imageView->image()->size().width : 0.0; };
    cell->filterImages = CategoriesFilterChildCell::ImagePair{plain, picked};
    cell->imageView->setImage(plain);
    const auto background = cell->contentView()->backgroundColor();

    cell->isAvailable = false;
    cell->setSelected(true);
    settle();
    EXPECT_DOUBLE_EQ(shownWidth(), 10);
    EXPECT_EQ(cell->contentView()->backgroundColor(), background);

    cell->isAvailable = true;
    cell->setSelected(true);
    settle();
    EXPECT_DOUBLE_EQ(shownWidth(), 12);
    auto& theme = ResourceManager::shared();
    EXPECT_EQ(cell->contentView()->backgroundColor(),
              theme.UIColorBy("Shelf.Categories.Cells.Category.SelectedCatLabelBackgroundColor"));
    EXPECT_EQ(cell->title->textColor(), theme.UIColorBy("Shelf.Categories.Cells.Category.SelectedCatNameTextColor"));

    cell->setSelected(false);
    settle();
    EXPECT_DOUBLE_EQ(shownWidth(), 10);
    EXPECT_EQ(cell->title->textColor(), theme.UIColorBy("Shelf.Categories.Cells.Category.CatNameTextColor"));
}

}  // namespace
}  // namespace kartova
