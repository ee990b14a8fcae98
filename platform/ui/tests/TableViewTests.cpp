#include "TouchWindowTest.hpp"

#include "ui/animation/Transaction.hpp"
#include "ui/app/Window.hpp"
#include "ui/controls/Button.hpp"
#include "ui/images/Image.hpp"
#include "ui/testkit/CallLog.hpp"
#include "ui/testkit/Finders.hpp"
#include "ui/testkit/TouchDriver.hpp"
#include "ui/views/TableView.hpp"

#include <algorithm>
#include <set>

namespace kartova::ui {
namespace {

int gRowsMade = 0;
int gHeadersMade = 0;

class TableSectionHeader : public TableViewHeaderFooterView {
public:
    TableSectionHeader() { ++gHeadersMade; }
};

class RowCell : public TableViewCell {
public:
    RowCell() { ++gRowsMade; }
    void prepareForReuse() override { ++reuses; }
    int reuses = 0;
};

/// Rows of `heights` per section (44 when a section's list is shorter than its count).
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    std::vector<long> counts{30};
    std::map<IndexPath, Float> heights;
    std::map<long, Float> headerHeights;
    std::map<long, Float> footerHeights;
    CallLog log;
    std::vector<IndexPath> ended;
    bool offerSwipe = true;
    std::shared_ptr<const Image> deleteIcon;

    long numberOfSections(TableView&) override { return static_cast<long>(counts.size()); }
    long numberOfRowsInSection(TableView&, long s) override { return counts[static_cast<std::size_t>(s)]; }
    std::shared_ptr<TableViewCell> cellForRowAt(TableView& tv, const IndexPath& ip) override {
        auto cell = tv.dequeueReusableCell("row", ip);
        cell->setTag(ip.row());
        cell->setAccessibilityIdentifier("row-" + std::to_string(ip.section) + "-" + std::to_string(ip.row()));
        return cell;
    }
    std::optional<Float> heightForRowAt(TableView&, const IndexPath& ip) override {
        if (auto it = heights.find(ip); it != heights.end()) return it->second;
        return std::nullopt;
    }
    std::optional<Float> heightForHeaderInSection(TableView&, long s) override {
        if (auto it = headerHeights.find(s); it != headerHeights.end()) return it->second;
        return std::nullopt;
    }
    std::optional<Float> heightForFooterInSection(TableView&, long s) override {
        if (auto it = footerHeights.find(s); it != footerHeights.end()) return it->second;
        return std::nullopt;
    }
    bool reusableHeaders = false;

    std::shared_ptr<View> viewForHeaderInSection(TableView& tv, long s) override {
        std::shared_ptr<View> v = reusableHeaders ? std::shared_ptr<View>(tv.dequeueReusableHeaderFooterView("header"))
                                                  : std::make_shared<View>();
        v->setAccessibilityIdentifier("header-" + std::to_string(s));
        return v;
    }
    void didEndDisplayingCell(TableView&, TableViewCell&, const IndexPath& ip) override { ended.push_back(ip); }
    void didSelectRowAt(TableView&, const IndexPath& ip) override { log.record("select " + std::to_string(ip.row())); }
    void didDeselectRowAt(TableView&, const IndexPath& ip) override { log.record("deselect " + std::to_string(ip.row())); }
    std::shared_ptr<SwipeActionsConfiguration> trailingSwipeActionsConfigurationForRowAt(TableView& tv,
                                                                                        const IndexPath& ip) override {
        if (!offerSwipe) return nullptr;
        auto action = ContextualAction::make(
            ContextualAction::Style::destructive, std::nullopt,
            [this, &tv, ip](ContextualAction&, View&, std::function<void(bool)> done) {
                log.record("delete " + std::to_string(ip.row()));
                counts[static_cast<std::size_t>(ip.section)] -= 1;
                tv.deleteRows({ip}, RowAnimation::automatic);
                done(true);
            });
        action->image = deleteIcon;
        action->backgroundColor = Color::rgb255(10, 20, 30);
        auto config = std::make_shared<SwipeActionsConfiguration>();
        config->actions.push_back(action);
        return config;
    }
};

class TableViewTest : public test::TouchWindowTest {
protected:
    void SetUp() override {
        TouchWindowTest::SetUp();
        gRowsMade = 0;
    }

    void make() {
        table = std::make_shared<TableView>(Rect{0, 0, 375, 667});
        table->registerClass<RowCell>("row");
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        window->addSubview(table);
        table->layoutIfNeeded();
    }

    std::set<IndexPath> visible() const {
        auto v = table->indexPathsForVisibleRows();
        return {v.begin(), v.end()};
    }

    std::set<IndexPath> intersecting() const {
        std::set<IndexPath> out;
        for (long s = 0; s < table->numberOfSections(); ++s) {
            for (long r = 0; r < table->numberOfRows(s); ++r) {
                if (overlaps(table->rectForRow({r, s}), table->bounds())) out.insert({r, s});
            }
        }
        return out;
    }

    std::shared_ptr<TableView> table;
    Rows rows;
};

TEST_F(TableViewTest, HeightsOfRowsHeadersAndFootersComeFromTheDelegate) {
    rows.counts = {3, 2};
    rows.heights = {{{1, 0}, 80}, {{0, 1}, 10}};
    rows.headerHeights = {{1, 30}};
    rows.footerHeights = {{0, 12}};
    make();
    auto header = std::make_shared<View>(Rect{0, 0, 1, 50});
    table->setTableHeaderView(header);
    struct Case {
        IndexPath row;
        Rect rect;
    };
    for (const Case& c : {Case{{0, 0}, {0, 50, 375, 44}}, Case{{1, 0}, {0, 94, 375, 80}}, Case{{2, 0}, {0, 174, 375, 44}},
                          Case{{0, 1}, {0, 218 + 12 + 30, 375, 10}}, Case{{1, 1}, {0, 270, 375, 44}}}) {
        EXPECT_EQ(table->rectForRow(c.row), c.rect) << c.row;
        ASSERT_NE(table->cellForRow(c.row), nullptr) << c.row;
        EXPECT_EQ(table->cellForRow(c.row)->frame(), c.rect) << c.row;
    }
    EXPECT_EQ(table->rectForFooterInSection(0), (Rect{0, 218, 375, 12}));
    EXPECT_EQ(table->rectForHeaderInSection(1), (Rect{0, 230, 375, 30}));
    EXPECT_EQ(table->rectForHeaderInSection(0), Rect::zero()) << "no height, no header";
    ASSERT_NE(table->headerView(1), nullptr);
    EXPECT_EQ(table->headerView(1)->frame(), (Rect{0, 230, 375, 30}));
    EXPECT_EQ(table->headerView(0), nullptr);
    EXPECT_EQ(header->frame(), (Rect{0, 0, 375, 50})) << "the table header spans the width";
    EXPECT_DOUBLE_EQ(table->contentSize().height, 314);
    auto footer = std::make_shared<View>(Rect{0, 0, 10, 30});
    table->setTableFooterView(footer);
    EXPECT_EQ(footer->frame(), (Rect{0, 314, 375, 30}));
    EXPECT_DOUBLE_EQ(table->contentSize().height, 344);
    EXPECT_EQ(finders::byIdentifier(*window, "row-1-1"), table->cellForRow({1, 1}));
}

TEST_F(TableViewTest, OnlyRowsIntersectingTheBoundsGetCellsAndCellsAreReused) {
    rows.counts = {100000};
    make();
    EXPECT_EQ(visible(), intersecting());
    std::size_t most = 0;
    for (int step = 0; step < 2000; ++step) {
        table->setContentOffset({0, step * 53.0});
        most = std::max(most, table->visibleCells().size());
    }
    table->scrollToRow({99999, 0}, scrollPositionBottom, false);
    EXPECT_EQ(visible(), intersecting());
    EXPECT_LE(most, 17u);  // 667 pt of 44 pt rows touch at most 17
    EXPECT_LE(static_cast<std::size_t>(gRowsMade), most + 1);
    EXPECT_EQ(table->cellForRow({99999, 0})->tag(), 99999);
    EXPECT_GT(static_cast<RowCell*>(table->cellForRow({99999, 0}))->reuses, 0);
    EXPECT_FALSE(rows.ended.empty());
}

TEST_F(TableViewTest, SectionHeadersFromTheDelegateAreReusedWhenRegistered) {
    gHeadersMade = 0;
    rows.counts.assign(200, 3);
    for (long s = 0; s < 200; ++s) rows.headerHeights[s] = 28;
    rows.reusableHeaders = true;
    table = std::make_shared<TableView>(Rect{0, 0, 375, 667});
    table->registerClass<RowCell>("row");
    table->registerHeaderFooterClass<TableSectionHeader>("header");
    table->setDataSource(&rows);
    table->setDelegate(&rows);
    window->addSubview(table);
    table->layoutIfNeeded();
    for (int step = 0; step < 400; ++step) table->setContentOffset({0, step * 61.0});
    EXPECT_LE(gHeadersMade, 6);  // 667 pt hold at most five 160 pt sections
    table->setContentOffset({0, 150 * 160.0 - 10});
    ASSERT_NE(table->headerView(150), nullptr);
    EXPECT_EQ(table->headerView(150)->accessibilityIdentifier(), "header-150");
    EXPECT_EQ(table->headerView(150)->frame(), table->rectForHeaderInSection(150));
}

TEST_F(TableViewTest, ReloadDataShowsTheNewModel) {
    rows.counts = {3};
    make();
    rows.counts = {1, 1};
    table->reloadData();
    table->layoutIfNeeded();
    EXPECT_EQ(visible(), (std::set<IndexPath>{{0, 0}, {0, 1}}));
    EXPECT_EQ(table->numberOfSections(), 2);
}

TEST_F(TableViewTest, UpdatesInATransactionCompleteAfterTheAnimation) {
    rows.counts = {10};
    make();
    auto* second = table->cellForRow({1, 0});
    auto* fifth = table->cellForRow({4, 0});
    CallLog log;
    Transaction::begin();
    Transaction::setCompletionBlock([&] { log.record("transaction"); });
    table->beginUpdates();
    rows.counts[0] = 10;
    table->deleteRows({{1, 0}}, RowAnimation::left);
    table->insertRows({{6, 0}}, RowAnimation::fade);
    table->endUpdates();
    Transaction::commit();
    EXPECT_EQ(second->frame().origin.x, -375) << "a row deleted to the left leaves to the left";
    EXPECT_EQ(table->cellForRow({3, 0}), fifth);
    EXPECT_EQ(fifth->frame().origin.y, 3 * 44);
    advance(0.29);
    EXPECT_TRUE(log.empty());
    advance(0.02);
    EXPECT_EQ(log.entries(), (std::vector<std::string>{"transaction"}));
    EXPECT_EQ(second->superview(), nullptr);
    EXPECT_EQ(visible(), intersecting());

    bool done = false;
    table->performBatchUpdates([&] {
        rows.counts = {10, 2};
        table->insertSections({1}, RowAnimation::top);
    }, [&](bool finished) { done = finished; });
    auto* arriving = table->cellForRow({0, 1});
    ASSERT_NE(arriving, nullptr);
    EXPECT_EQ(arriving->alpha(), 1);
    EXPECT_NEAR(std::get<double>(arriving->layer().presentationValue("opacity")), 0, 1e-9)
        << "rows of an inserted section come in with the section's animation";
    advance(0.31);
    EXPECT_TRUE(done);
    EXPECT_EQ(table->numberOfRows(1), 2);
}

TEST_F(TableViewTest, ReloadedRowsAndSectionsGetFreshCellsAndMovedRowsKeepTheirs) {
    rows.counts = {4, 3};
    make();
    auto* reloaded = table->cellForRow({1, 0});
    auto* moved = table->cellForRow({3, 0});
    auto* inReloadedSection = table->cellForRow({0, 1});
    table->performBatchUpdates([&] {
        table->reloadRows({{1, 0}}, RowAnimation::fade);
        table->moveRow({3, 0}, {0, 0});
        table->reloadSections({1}, RowAnimation::none);
    });
    EXPECT_NE(table->cellForRow({2, 0}), reloaded);
    EXPECT_EQ(reloaded->alpha(), 0) << "the old cell fades out";
    EXPECT_EQ(table->cellForRow({0, 0}), moved);
    EXPECT_EQ(moved->frame().origin.y, 0);
    EXPECT_NE(table->cellForRow({0, 1}), inReloadedSection);
    advance(0.31);
    EXPECT_EQ(reloaded->superview(), nullptr);
    EXPECT_EQ(visible(), intersecting());
}

TEST_F(TableViewTest, ResettingTheHeaderViewInsideAnAnimationMovesTheRowsAnimated) {
    rows.counts = {5};
    make();
    auto header = std::make_shared<View>(Rect{0, 0, 375, 100});
    table->setTableHeaderView(header);
    EXPECT_EQ(table->cellForRow({0, 0})->frame().origin.y, 100);
    bool finished = false;
    View::animate(0.25, [&] {
        header->setFrame({0, 0, 375, 160});
        table->setTableHeaderView(header);
    }, [&](bool f) { finished = f; });
    auto* first = table->cellForRow({0, 0});
    EXPECT_EQ(first->frame().origin.y, 160);
    EXPECT_TRUE(first->layer().hasAnimations());
    advance(0.125);
    const double midway = std::get<Point>(first->layer().presentationValue("position")).y;
    EXPECT_GT(midway, 100 + 22);
    EXPECT_LT(midway, 160 + 22);
    advance(0.2);
    EXPECT_TRUE(finished);
    EXPECT_DOUBLE_EQ(table->contentSize().height, 160 + 5 * 44);
}

TEST_F(TableViewTest, TapsSelectRowsAndSelectionFromCodeIsQuiet) {
    rows.counts = {5};
    make();
    driver->tap({100, 44 * 2 + 20});
    EXPECT_EQ(rows.log.take(), (std::vector<std::string>{"select 2"}));
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{2, 0}));
    driver->tap({100, 20});
    EXPECT_EQ(rows.log.take(), (std::vector<std::string>{"deselect 2", "select 0"}));
    table->selectRow(IndexPath{4, 0}, false, scrollPositionNone);
    table->deselectRow({4, 0}, false);
    EXPECT_TRUE(rows.log.empty());
    EXPECT_FALSE(table->cellForRow({4, 0})->isSelected());
}

// --- Swipe actions -----------------------------------------------------------------------------------

TEST_F(TableViewTest, TrailingDeleteFromCodeShowsIconAndBackgroundAndDeletesOnTap) {
    rows.counts = {5};
    rows.deleteIcon = Image::filled(Size{20, 20}, Color::black());
    make();
    ASSERT_TRUE(table->showSwipeActions({2, 0}, SwipeEdge::trailing, true));
    auto* cell = table->cellForRow({2, 0});
    advance(0.3);
    EXPECT_DOUBLE_EQ(cell->swipeOffset(), -TableView::kSwipeActionWidth);
    EXPECT_DOUBLE_EQ(cell->contentView()->frame().origin.x, -TableView::kSwipeActionWidth);
    auto buttons = table->swipeActionButtons();
    ASSERT_EQ(buttons.size(), 1u);
    auto* button = static_cast<Button*>(buttons[0]);
    EXPECT_EQ(button->backgroundColor(), Color::rgb255(10, 20, 30));
    EXPECT_EQ(button->imageForState(controlStateNormal), rows.deleteIcon);
    const Rect onScreen = button->convertRectTo(button->bounds(), nullptr);
    EXPECT_DOUBLE_EQ(onScreen.maxX(), 375) << "trailing actions sit at the right in left-to-right";

    driver->tap(*button);
    EXPECT_TRUE(rows.log.contains("delete 2"));
    EXPECT_FALSE(table->swipedRow().has_value());
    advance(0.31);
    EXPECT_EQ(table->numberOfRows(0), 4);
    EXPECT_EQ(visible(), intersecting());
}

TEST_F(TableViewTest, SwipeOpensOnADragAndClosesOnATapElsewhere) {
    rows.counts = {5};
    make();
    driver->pan({300, 66}, {150, 68}, 0.3);
    ASSERT_EQ(table->swipedRow(), (IndexPath{1, 0}));
    advance(0.3);
    driver->tap({100, 200});
    EXPECT_FALSE(table->swipedRow().has_value());
    EXPECT_TRUE(rows.log.empty()) << "the closing tap selects nothing";
    advance(0.3);
    EXPECT_DOUBLE_EQ(table->cellForRow({1, 0})->swipeOffset(), 0);
    EXPECT_EQ(finders::byIdentifier(*window, "swipeActions"), nullptr);
}

TEST_F(TableViewTest, TrailingIsTheLeftSideInRightToLeftAndRowsWithoutActionsDoNotOpen) {
    rows.counts = {5};
    make();
    table->setSemanticContentAttribute(SemanticContentAttribute::forceRightToLeft);
    ASSERT_TRUE(table->showSwipeActions({0, 0}, SwipeEdge::trailing, false));
    EXPECT_DOUBLE_EQ(table->cellForRow({0, 0})->swipeOffset(), TableView::kSwipeActionWidth);
    auto* button = table->swipeActionButtons().at(0);
    EXPECT_DOUBLE_EQ(button->convertRectTo(button->bounds(), nullptr).minX(), 0);
    EXPECT_FALSE(table->showSwipeActions({0, 0}, SwipeEdge::leading, false));
    rows.offerSwipe = false;
    EXPECT_FALSE(table->showSwipeActions({1, 0}, SwipeEdge::trailing, false));
}

TEST_F(TableViewTest, ASwipedRowThatScrollsAwayCloses) {
    rows.counts = {100};
    make();
    ASSERT_TRUE(table->showSwipeActions({0, 0}, SwipeEdge::trailing, false));
    auto* cell = table->cellForRow({0, 0});
    table->setContentOffset({0, 1000});
    EXPECT_FALSE(table->swipedRow().has_value());
    EXPECT_DOUBLE_EQ(cell->swipeOffset(), 0);
}

}  // namespace
}  // namespace kartova::ui
