#include "TouchWindowTest.hpp"

#include "ui/animation/Transaction.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/testkit/CallLog.hpp"
#include "ui/testkit/Finders.hpp"
#include "ui/testkit/TouchDriver.hpp"
#include "ui/views/CollectionView.hpp"
#include "ui/views/FlowLayout.hpp"

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

namespace kartova::ui {
namespace {

int gCellsMade = 0;

class CountingCell : public CollectionViewCell {
public:
    CountingCell() { ++gCellsMade; }
    void prepareForReuse() override { ++reuses; }
    int reuses = 0;
};

class HeaderView : public CollectionReusableView {};

/// Items per section in `counts`; each cell is tagged with its item and named "cell-s-i".
class Source : public CollectionViewDataSource, public CollectionViewDelegateFlowLayout {
public:
    std::vector<long> counts{20};
    std::vector<std::optional<Size>> sizes;  // per item of section 0, when given
    std::optional<Size> headerSize;
    CallLog log;
    bool refuseSelect = false;
    bool refuseHighlight = false;
    std::vector<IndexPath> displayed;
    std::vector<IndexPath> ended;

    long numberOfSections(CollectionView&) override { return static_cast<long>(counts.size()); }
    long numberOfItemsInSection(CollectionView&, long s) override { return counts[static_cast<std::size_t>(s)]; }
    std::shared_ptr<CollectionViewCell> cellForItemAt(CollectionView& cv, const IndexPath& ip) override {
        auto cell = cv.dequeueReusableCell("cell", ip);
        cell->setTag(ip.item);
        cell->setAccessibilityIdentifier("cell-" + std::to_string(ip.section) + "-" + std::to_string(ip.item));
        return cell;
    }
    std::shared_ptr<CollectionReusableView> viewForSupplementaryElement(CollectionView& cv, const std::string& kind,
                                                                        const IndexPath& ip) override {
        auto view = cv.dequeueReusableSupplementaryView(kind, "header", ip);
        view->setAccessibilityIdentifier("header-" + std::to_string(ip.section));
        return view;
    }
    std::optional<Size> sizeForItemAt(CollectionView&, CollectionViewLayout&, const IndexPath& ip) override {
        if (ip.section != 0 || static_cast<std::size_t>(ip.item) >= sizes.size()) return std::nullopt;
        return sizes[static_cast<std::size_t>(ip.item)];
    }
    std::optional<Size> referenceSizeForHeaderInSection(CollectionView&, CollectionViewLayout&, long) override {
        return headerSize;
    }
    bool shouldHighlightItemAt(CollectionView&, const IndexPath& ip) override {
        log.record("shouldHighlight " + std::to_string(ip.item));
        return !refuseHighlight;
    }
    void didHighlightItemAt(CollectionView&, const IndexPath& ip) override { log.record("didHighlight " + std::to_string(ip.item)); }
    void didUnhighlightItemAt(CollectionView&, const IndexPath& ip) override {
        log.record("didUnhighlight " + std::to_string(ip.item));
    }
    bool shouldSelectItemAt(CollectionView&, const IndexPath& ip) override {
        log.record("shouldSelect " + std::to_string(ip.item));
        return !refuseSelect;
    }
    void didSelectItemAt(CollectionView&, const IndexPath& ip) override { log.record("didSelect " + std::to_string(ip.item)); }
    void didDeselectItemAt(CollectionView&, const IndexPath& ip) override { log.record("didDeselect " + std::to_string(ip.item)); }
    std::function<void(const IndexPath&)> onDisplay;
    std::function<void(const IndexPath&)> onEnd;

    void willDisplayCell(CollectionView&, CollectionViewCell&, const IndexPath& ip) override {
        displayed.push_back(ip);
        if (onDisplay) onDisplay(ip);
    }
    void didEndDisplayingCell(CollectionView&, CollectionViewCell&, const IndexPath& ip) override {
        ended.push_back(ip);
        if (onEnd) onEnd(ip);
    }
};

class CollectionViewTest : public test::TouchWindowTest {
protected:
    void SetUp() override {
        TouchWindowTest::SetUp();
        gCellsMade = 0;
        layout = std::make_shared<CollectionViewFlowLayout>();
    }

    void make(Rect frame = {0, 0, 375, 667}) {
        cv = std::make_shared<CollectionView>(frame, layout);
        cv->registerClass<CountingCell>("cell");
        cv->registerSupplementaryClass<HeaderView>(kElementKindSectionHeader, "header");
        cv->setDataSource(&source);
        cv->setDelegate(&source);
        window->addSubview(cv);
        cv->layoutIfNeeded();
    }

    std::set<IndexPath> visible() const {
        auto v = cv->indexPathsForVisibleItems();
        return {v.begin(), v.end()};
    }

    /// Every item whose frame shares area with `rect`, by asking for each item.
    std::set<IndexPath> bruteForce(const Rect& rect) const {
        std::set<IndexPath> out;
        for (long s = 0; s < static_cast<long>(source.counts.size()); ++s) {
            for (long i = 0; i < source.counts[static_cast<std::size_t>(s)]; ++i) {
                auto a = layout->layoutAttributesForItem({i, s});
                if (a && overlaps(a->frame, rect)) out.insert({i, s});
            }
        }
        return out;
    }

    std::shared_ptr<CollectionViewFlowLayout> layout;
    std::shared_ptr<CollectionView> cv;
    Source source;
};

// --- Flow layout geometry --------------------------------------------------------------------------

struct FlowCase {
    const char* name;
    ScrollDirection direction;
    Size viewSize;
    Size itemSize;
    Float lineSpacing;
    Float interitemSpacing;
    EdgeInsets inset;
    std::optional<Size> header;
    long count;
    std::vector<Size> perItem;
    std::vector<std::pair<long, Rect>> expected;
    Size contentSize;
};

TEST_F(CollectionViewTest, FlowLayoutGeometry) {
    const std::vector<FlowCase> cases = {
        {"three per line, justified; a lone last item is centred", ScrollDirection::vertical, {320, 400}, {100, 50},
         10, 10, {}, std::nullopt, 7, {},
         {{0, {0, 0, 100, 50}}, {1, {110, 0, 100, 50}}, {2, {220, 0, 100, 50}}, {3, {0, 60, 100, 50}},
          {6, {110, 120, 100, 50}}},
         {320, 170}},
        {"insets and a header; two per line spread to the insets", ScrollDirection::vertical, {320, 400}, {100, 50},
         10, 10, {5, 10, 5, 10}, Size{320, 30}, 4, {},
         {{0, {10, 35, 100, 50}}, {1, {210, 35, 100, 50}}, {2, {10, 95, 100, 50}}, {3, {210, 95, 100, 50}}},
         {320, 150}},
        {"horizontal carousel of 100,000", ScrollDirection::horizontal, {320, 100}, {80, 100}, 5, 0, {},
         std::nullopt, 100000, {},
         {{0, {0, 0, 80, 100}}, {1, {85, 0, 80, 100}}, {99999, {99999 * 85.0, 0, 80, 100}}},
         {100000 * 80.0 + 99999 * 5.0, 100}},
        {"horizontal, two per column, centred in the column", ScrollDirection::horizontal, {320, 100}, {60, 40}, 10,
         20, {}, std::nullopt, 3, {},
         {{0, {0, 0, 60, 40}}, {1, {0, 60, 60, 40}}, {2, {70, 30, 60, 40}}},
         {130, 100}},
        {"per-item sizes from the delegate", ScrollDirection::vertical, {300, 400}, {50, 50}, 10, 10, {},
         std::nullopt, 3, {{100, 20}, {100, 40}, {250, 30}},
         {{0, {0, 10, 100, 20}}, {1, {200, 0, 100, 40}}, {2, {25, 50, 250, 30}}},
         {300, 80}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        layout = std::make_shared<CollectionViewFlowLayout>();
        layout->setScrollDirection(c.direction);
        layout->setItemSize(c.itemSize);
        layout->setMinimumLineSpacing(c.lineSpacing);
        layout->setMinimumInteritemSpacing(c.interitemSpacing);
        layout->setSectionInset(c.inset);
        source = Source{};
        source.counts = {c.count};
        source.headerSize = c.header;
        for (const auto& s : c.perItem) source.sizes.push_back(s);
        if (cv) cv->removeFromSuperview();
        make({0, 0, c.viewSize.width, c.viewSize.height});
        for (const auto& [item, frame] : c.expected) {
            auto a = cv->layoutAttributesForItem({item, 0});
            ASSERT_TRUE(a.has_value()) << item;
            EXPECT_TRUE(nearlyEqual(a->frame, frame, 1e-6)) << "item " << item << ": " << a->frame << " != " << frame;
        }
        EXPECT_NEAR(cv->contentSize().width, c.contentSize.width, 1e-6);
        EXPECT_NEAR(cv->contentSize().height, c.contentSize.height, 1e-6);
        if (c.header) {
            auto h = layout->layoutAttributesForSupplementaryView(kElementKindSectionHeader, {0, 0});
            ASSERT_TRUE(h.has_value());
            EXPECT_EQ(h->frame, (Rect{0, 0, c.viewSize.width, c.header->height}));
        }
    }
}

TEST_F(CollectionViewTest, VerticalFlowMirrorsInRightToLeft) {
    layout->setItemSize({100, 50});
    layout->setSectionInset({0, 20, 0, 0});
    source.counts = {3};
    make({0, 0, 320, 400});
    cv->setSemanticContentAttribute(SemanticContentAttribute::forceRightToLeft);
    cv->reloadData();
    // Left to right the lines span 20..320: items 0 and 1 at 20 and 220, item 2 centred at 120.
    EXPECT_EQ(cv->layoutAttributesForItem({0, 0})->frame, (Rect{200, 0, 100, 50}));
    EXPECT_EQ(cv->layoutAttributesForItem({1, 0})->frame, (Rect{0, 0, 100, 50}));
    EXPECT_EQ(cv->layoutAttributesForItem({2, 0})->frame, (Rect{100, 60, 100, 50}));
    EXPECT_EQ(cv->indexPathForItem({250, 25}), (IndexPath{0, 0}));
    cv->layoutIfNeeded();
    EXPECT_EQ(cv->cellForItem({0, 0})->frame(), (Rect{200, 0, 100, 50}));
}

TEST_F(CollectionViewTest, ElementsInRectMatchEveryItemAskedAlone) {
    layout->setItemSize({70, 45});
    layout->setSectionInset({8, 12, 8, 12});
    layout->setHeaderReferenceSize({0, 25});
    source.counts = {13, 0, 40, 7};
    source.headerSize = Size{375, 25};
    for (int i = 0; i < 13; ++i) source.sizes.push_back(Size{40.0 + (i * 37) % 150, 20.0 + (i * 13) % 60});
    make();
    for (const Rect& r : {Rect{0, 0, 375, 667}, Rect{0, 100, 375, 60}, Rect{200, 300, 10, 400}, Rect{0, 660, 375, 900},
                          Rect{0, 1e6, 375, 10}}) {
        std::set<IndexPath> got;
        for (const auto& a : layout->layoutAttributesForElements(r)) {
            if (a.category == ElementCategory::cell) got.insert(a.indexPath);
        }
        EXPECT_EQ(got, bruteForce(r)) << r;
    }
}

// --- Visible cells and reuse -------------------------------------------------------------------------

TEST_F(CollectionViewTest, OnlyItemsIntersectingTheBoundsGetCells) {
    layout->setItemSize({100, 100});
    source.counts = {200};
    make();
    EXPECT_EQ(visible(), bruteForce(cv->bounds()));
    EXPECT_FALSE(visible().empty());
    cv->setContentOffset({0, 1234});
    EXPECT_EQ(visible(), bruteForce(cv->bounds()));
    for (auto* cell : cv->visibleCells()) {
        const auto ip = cv->indexPathForCell(*cell);
        ASSERT_TRUE(ip.has_value());
        EXPECT_EQ(cell->tag(), ip->item);
        EXPECT_EQ(cell->frame(), cv->layoutAttributesForItem(*ip)->frame);
        EXPECT_EQ(cell->superview(), cv.get());
    }
}

TEST_F(CollectionViewTest, IndexPathForAPointFindsTheItemUnderIt) {
    layout->setItemSize({100, 100});
    layout->setMinimumLineSpacing(20);
    source.counts = {30};
    make();
    const Rect fifth = cv->layoutAttributesForItem({4, 0})->frame;
    EXPECT_EQ(cv->indexPathForItem(fifth.center()), (IndexPath{4, 0}));
    EXPECT_EQ(cv->indexPathForItem({fifth.midX(), fifth.maxY() + 10}), std::nullopt) << "between lines";
    EXPECT_EQ(cv->indexPathForItem({10, 1e5}), std::nullopt);
}

TEST_F(CollectionViewTest, ScrollingLeavesCellsWhoseAttributesDidNotChangeAlone) {
    layout->setItemSize({375, 100});
    source.counts = {30};
    make();
    auto* cell = cv->cellForItem({2, 0});
    cell->setTransform(AffineTransform::scale(0.95, 0.95));  // an owner's highlight effect
    cv->setContentOffset({0, 1});
    EXPECT_EQ(cv->cellForItem({2, 0}), cell);
    EXPECT_EQ(cell->transform(), AffineTransform::scale(0.95, 0.95));
}

TEST_F(CollectionViewTest, PagingSettlesOnWholePages) {
    layout->setScrollDirection(ScrollDirection::horizontal);
    layout->setItemSize({320, 200});
    layout->setMinimumLineSpacing(0);
    source.counts = {10};
    make({0, 0, 320, 200});
    cv->setPagingEnabled(true);
    driver->fling({300, 100}, {150, 100}, 0.1);
    advance(5);
    EXPECT_DOUBLE_EQ(cv->contentOffset().x, 320);
    EXPECT_EQ(visible(), (std::set<IndexPath>{{1, 0}}));
}

TEST_F(CollectionViewTest, ScrollingAHundredThousandItemsKeepsTheLiveCellsBounded) {
    layout->setScrollDirection(ScrollDirection::horizontal);
    layout->setItemSize({80, 100});
    layout->setMinimumLineSpacing(5);
    source.counts = {100000};
    make({0, 0, 320, 100});
    std::size_t most = 0;
    for (int step = 0; step < 3000; ++step) {
        cv->setContentOffset({step * 37.0, 0});
        most = std::max(most, cv->visibleCells().size());
    }
    cv->setContentOffset({cv->maximumContentOffset().x, 0});
    EXPECT_LE(most, 5u);  // 320 pt of 85 pt strides touch at most 5 items
    EXPECT_LE(static_cast<std::size_t>(gCellsMade), most + 1);
    EXPECT_LE(cv->visibleCells().size() + cv->pooledViewCount(), static_cast<std::size_t>(gCellsMade));
    EXPECT_EQ(cv->cellForItem({99999, 0})->tag(), 99999);
    int reuses = 0;
    for (auto* c : cv->visibleCells()) reuses += static_cast<CountingCell*>(c)->reuses;
    EXPECT_GT(reuses, 0);
    // A jump lands exactly where the layout says.
    cv->scrollToItem({54321, 0}, scrollPositionLeft, false);
    EXPECT_DOUBLE_EQ(cv->contentOffset().x, 54321 * 85.0);
    EXPECT_EQ(finders::byIdentifier(*window, "cell-0-54321"), cv->cellForItem({54321, 0}));
}

TEST_F(CollectionViewTest, EndsDisplayingCellsThatScrollAway) {
    layout->setItemSize({375, 100});
    layout->setMinimumLineSpacing(0);
    source.counts = {50};
    make();
    source.ended.clear();
    cv->setContentOffset({0, 250});
    EXPECT_EQ(source.ended, (std::vector<IndexPath>{{0, 0}, {1, 0}}));
    EXPECT_EQ(cv->cellForItem({0, 0}), nullptr);
}

TEST_F(CollectionViewTest, DelegatesMayLoadMoreOrReloadFromDisplayCalls) {
    layout->setItemSize({375, 100});
    layout->setMinimumLineSpacing(0);
    source.counts = {10};
    make();
    source.onDisplay = [&](const IndexPath& ip) {
        if (ip.item != source.counts[0] - 1) return;
        const long old = source.counts[0];
        source.counts[0] += 10;
        std::vector<IndexPath> added;
        for (long i = old; i < source.counts[0]; ++i) added.push_back({i, 0});
        cv->insertItems(added);
    };
    for (int step = 1; step <= 30; ++step) cv->setContentOffset({0, step * 90.0});
    advance(0.31);
    EXPECT_EQ(source.counts[0], 40);
    EXPECT_EQ(cv->numberOfItems(0), 40);
    EXPECT_EQ(visible(), bruteForce(cv->bounds()));

    source.onDisplay = nullptr;
    source.onEnd = [&](const IndexPath&) {
        source.counts[0] = 5;
        source.onEnd = nullptr;
        cv->reloadData();
    };
    cv->setContentOffset({0, 0});
    cv->layoutIfNeeded();
    EXPECT_EQ(cv->numberOfItems(0), 5);
    EXPECT_EQ(visible(), bruteForce(cv->bounds()));
}

TEST_F(CollectionViewTest, DequeueOfAnUnregisteredIdentifierThrows) {
    make();
    EXPECT_THROW(cv->dequeueReusableCell("nothing", {0, 0}), std::invalid_argument);
}

TEST_F(CollectionViewTest, SectionHeadersAreDequeuedAndPlaced) {
    layout->setItemSize({375, 100});
    source.counts = {2, 2};
    source.headerSize = Size{375, 40};
    make();
    auto* header = cv->supplementaryView(kElementKindSectionHeader, {0, 1});
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->frame(), (Rect{0, 250, 375, 40}));
    EXPECT_EQ(finders::byIdentifier(*window, "header-1"), header);
    EXPECT_EQ(cv->visibleSupplementaryViews(kElementKindSectionHeader).size(), 2u);
}

TEST_F(CollectionViewTest, CellsCanHostAChildControllersView) {
    make();
    auto parent = std::make_shared<ViewController>();
    auto child = std::make_shared<ViewController>();
    auto* cell = cv->cellForItem({0, 0});
    ASSERT_NE(cell, nullptr);
    cell->hostController(*parent, child);
    EXPECT_EQ(child->parent(), parent.get());
    EXPECT_TRUE(child->viewPtr()->isDescendantOf(cell));
    EXPECT_EQ(child->viewPtr()->frame().size, cell->bounds().size);
    cell->removeHostedController();
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_EQ(child->viewPtr()->superview(), nullptr);
}

// --- Batch updates --------------------------------------------------------------------------------

class BatchTest : public CollectionViewTest {
protected:
    void SetUp() override {
        CollectionViewTest::SetUp();
        layout->setItemSize({375, 100});
        layout->setMinimumLineSpacing(0);
        source.counts = {10};
        make();
    }
};

TEST_F(BatchTest, CompletesAfterTheAnimationOnTheClock) {
    CallLog log;
    cv->performBatchUpdates([&] {
        source.counts[0] = 11;
        cv->insertItems({{0, 0}});
    }, [&](bool finished) { log.record(finished ? "done" : "cut"); });
    advance(0.29);
    EXPECT_TRUE(log.empty());
    advance(0.02);
    EXPECT_EQ(log.entries(), (std::vector<std::string>{"done"}));
}

TEST_F(BatchTest, JoinsTheCompletionOfAnEnclosingTransaction) {
    CallLog log;
    Transaction::begin();
    Transaction::setCompletionBlock([&] { log.record("transaction"); });
    cv->performBatchUpdates([&] {
        source.counts[0] = 9;
        cv->deleteItems({{3, 0}});
    }, [&](bool) { log.record("batch"); });
    Transaction::commit();
    drain();
    EXPECT_TRUE(log.empty());
    advance(0.31);
    EXPECT_EQ(log.entries(), (std::vector<std::string>{"batch", "transaction"}));
}

TEST_F(BatchTest, SurvivingCellsMoveToTheirNewIndexPathsAndDeletedOnesLeaveAfterTheAnimation) {
    auto* third = cv->cellForItem({3, 0});
    auto* first = cv->cellForItem({0, 0});
    source.ended.clear();
    cv->performBatchUpdates([&] {
        source.counts[0] = 9;
        cv->deleteItems({{0, 0}});
    });
    EXPECT_EQ(cv->cellForItem({2, 0}), third);
    EXPECT_EQ(third->frame(), (Rect{0, 200, 375, 100}));
    EXPECT_TRUE(first->superview() == cv.get()) << "the deleted cell stays while it animates out";
    EXPECT_EQ(first->alpha(), 0);
    advance(0.31);
    EXPECT_EQ(first->superview(), nullptr);
    EXPECT_EQ(source.ended, (std::vector<IndexPath>{{0, 0}}));
    EXPECT_EQ(visible(), bruteForce(cv->bounds()));
}

TEST_F(BatchTest, MovesInsertsAndReloadsMapIndexPaths) {
    std::vector<CollectionViewCell*> before;
    for (long i = 0; i < 6; ++i) before.push_back(cv->cellForItem({i, 0}));
    cv->performBatchUpdates([&] {
        cv->moveItem({0, 0}, {4, 0});
        cv->reloadItems({{5, 0}});
    });
    EXPECT_EQ(cv->cellForItem({0, 0}), before[1]);
    EXPECT_EQ(cv->cellForItem({3, 0}), before[4]);
    EXPECT_EQ(cv->cellForItem({4, 0}), before[0]);
    EXPECT_NE(cv->cellForItem({5, 0}), before[5]) << "a reloaded item gets a fresh cell";
    advance(0.31);

    cv->performBatchUpdates([&] {
        source.counts = {1, 12};
        cv->insertSections({0});
        cv->insertItems({{0, 1}, {11, 1}});
    });
    EXPECT_EQ(cv->numberOfSections(), 2);
    EXPECT_EQ(cv->cellForItem({1, 1}), before[1]);
    EXPECT_EQ(cv->cellForItem({2, 1}), before[2]);
    advance(0.31);
    EXPECT_EQ(visible(), bruteForce(cv->bounds()));
}

TEST_F(BatchTest, MovedAndDeletedSectionsTakeTheirItemsAlong) {
    source.counts = {2, 3, 1};
    cv->reloadData();
    cv->layoutIfNeeded();
    auto* firstOfMiddle = cv->cellForItem({0, 1});
    auto* last = cv->cellForItem({0, 2});
    CallLog log;
    cv->performBatchUpdates([&] {
        source.counts = {1, 3};
        cv->deleteSections({0});
        cv->moveSection(2, 0);
    }, [&](bool finished) { log.record(finished ? "done" : "cut"); });
    EXPECT_EQ(cv->cellForItem({0, 0}), last);
    EXPECT_EQ(cv->cellForItem({0, 1}), firstOfMiddle);
    advance(0.31);
    EXPECT_EQ(log.entries(), (std::vector<std::string>{"done"}));
    EXPECT_EQ(visible(), bruteForce(cv->bounds()));
}

TEST_F(BatchTest, ChangesThatDoNotAddUpReloadInsteadAndReportNotFinished) {
    CallLog log;
    cv->performBatchUpdates([&] { cv->deleteItems({{0, 0}}); },  // the model still has 10
                            [&](bool finished) { log.record(finished ? "done" : "cut"); });
    drain();
    EXPECT_EQ(log.entries(), (std::vector<std::string>{"cut"}));
    cv->layoutIfNeeded();
    EXPECT_EQ(cv->numberOfItems(0), 10);
    EXPECT_EQ(visible(), bruteForce(cv->bounds()));
}

TEST_F(BatchTest, SelectionFollowsTheItems) {
    cv->selectItem(IndexPath{4, 0}, false, scrollPositionNone);
    cv->performBatchUpdates([&] {
        source.counts[0] = 11;
        cv->insertItems({{1, 0}});
    });
    EXPECT_EQ(cv->indexPathsForSelectedItems(), (std::vector<IndexPath>{{5, 0}}));
    EXPECT_TRUE(cv->cellForItem({5, 0})->isSelected());
}

// --- Custom layouts --------------------------------------------------------------------------------

/// Pages 100 pt wide, cells scaled by their distance from the centre; snaps to whole pages.
class PagingLayout : public CollectionViewLayout {
public:
    int prepares = 0;
    std::optional<CollectionViewLayoutAttributes> appearing;
    std::optional<CollectionViewLayoutAttributes> disappearing;

    void prepare() override { ++prepares; }
    long count() const { return hostView() ? hostView()->numberOfItemsInSection(0) : 0; }
    Size collectionViewContentSize() const override { return {count() * 100.0, 100}; }
    std::optional<CollectionViewLayoutAttributes> layoutAttributesForItem(const IndexPath& ip) const override {
        auto a = CollectionViewLayoutAttributes::forCell(ip, {ip.item * 100.0, 0, 100, 100});
        const double mid = hostView()->bounds().midX();
        const double scale = 1 - std::min(0.5, std::abs(a.center().x - mid) / 1000);
        a.transform3D = Transform3D::scale(scale, scale);
        return a;
    }
    std::vector<CollectionViewLayoutAttributes> layoutAttributesForElements(const Rect& r) const override {
        std::vector<CollectionViewLayoutAttributes> out;
        const long first = std::max(0L, static_cast<long>(std::floor(r.minX() / 100)));
        const long last = std::min(count() - 1, static_cast<long>(std::floor(r.maxX() / 100)));
        for (long i = first; i <= last; ++i) out.push_back(*layoutAttributesForItem({i, 0}));
        return out;
    }
    bool invalidateOnBoundsChange = true;
    bool shouldInvalidateLayout(const Rect&) const override { return invalidateOnBoundsChange; }
    Point targetContentOffset(const Point& proposed, const Point& velocity) const override {
        const double page = velocity.x > 0 ? std::ceil(proposed.x / 100) : std::floor(proposed.x / 100);
        return {page * 100, proposed.y};
    }
    std::optional<CollectionViewLayoutAttributes> initialLayoutAttributesForAppearingItem(
        const IndexPath& ip) const override {
        if (appearing) return appearing;
        return CollectionViewLayout::initialLayoutAttributesForAppearingItem(ip);
    }
    std::optional<CollectionViewLayoutAttributes> finalLayoutAttributesForDisappearingItem(
        const IndexPath& ip) const override {
        if (disappearing) return disappearing;
        return CollectionViewLayout::finalLayoutAttributesForDisappearingItem(ip);
    }
};

class Targets : public Source {
public:
    void scrollViewWillEndDragging(ScrollView&, Point, Point& target) override { proposed = target; }
    Point proposed;
};

class CustomLayoutTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        window = std::make_shared<Window>(Rect{0, 0, 375, 667});
        window->makeKeyAndVisible();
        layout = std::make_shared<PagingLayout>();
        cv = std::make_shared<CollectionView>(Rect{0, 100, 300, 100}, layout);
        cv->registerClass<CountingCell>("cell");
        source.counts = {50};
        cv->setDataSource(&source);
        cv->setDelegate(&source);
        window->addSubview(cv);
        cv->layoutIfNeeded();
        driver = std::make_unique<TouchDriver>(window);
    }

    std::shared_ptr<Window> window;
    std::shared_ptr<PagingLayout> layout;
    std::shared_ptr<CollectionView> cv;
    Targets source;
    std::unique_ptr<TouchDriver> driver;
};

TEST_F(CustomLayoutTest, ReleasedDragsSettleWhereTheLayoutSays) {
    struct Fling {
        Point from, to;
        double duration;
    };
    for (const Fling& f : {Fling{{250, 150}, {100, 150}, 0.1}, Fling{{100, 150}, {180, 150}, 0.2},
                           Fling{{250, 150}, {200, 150}, 0.5}}) {
        driver->fling(f.from, f.to, f.duration);
        EXPECT_DOUBLE_EQ(std::fmod(source.proposed.x, 100), 0) << source.proposed;
        advance(10);
        EXPECT_DOUBLE_EQ(cv->contentOffset().x, source.proposed.x);
    }
}

TEST_F(CustomLayoutTest, BoundsChangesInvalidateWhenTheLayoutAsks) {
    const int before = layout->prepares;
    cv->setContentOffset({150, 0});
    EXPECT_EQ(layout->prepares, before + 1);
    // The cell nearest the centre is scaled the least.
    auto* centre = cv->cellForItem({3, 0});
    auto* edge = cv->cellForItem({1, 0});
    ASSERT_NE(centre, nullptr);
    ASSERT_NE(edge, nullptr);
    EXPECT_GT(centre->transform3D().scaleX(), edge->transform3D().scaleX());
}

TEST_F(CustomLayoutTest, ALayoutPreparedWithoutASizeIsPreparedAgainWhenTheViewGetsOne) {
    auto lateLayout = std::make_shared<PagingLayout>();
    lateLayout->invalidateOnBoundsChange = false;
    auto late = std::make_shared<CollectionView>(Rect{}, lateLayout);
    late->registerClass<CountingCell>("cell");
    late->setDataSource(&source);
    window->addSubview(late);
    late->layoutIfNeeded();
    EXPECT_TRUE(late->visibleCells().empty());
    const int prepares = lateLayout->prepares;
    late->setFrame({0, 300, 250, 100});
    late->layoutIfNeeded();
    EXPECT_GT(lateLayout->prepares, prepares);
    EXPECT_EQ(late->indexPathsForVisibleItems(), (std::vector<IndexPath>{{0, 0}, {1, 0}, {2, 0}}));
}

TEST_F(CustomLayoutTest, AppearingAndDisappearingItemsStartAndEndWhereTheLayoutSays) {
    auto start = CollectionViewLayoutAttributes::forCell({0, 0}, {0, -100, 100, 100});
    start.alpha = 0.25;
    layout->appearing = start;
    auto end = CollectionViewLayoutAttributes::forCell({1, 0}, {100, 200, 100, 100});
    end.alpha = 0.5;
    layout->disappearing = end;
    auto* leaving = cv->cellForItem({1, 0});
    cv->performBatchUpdates([&] {
        source.counts[0] = 50;
        cv->deleteItems({{1, 0}});
        cv->insertItems({{0, 0}});
    });
    auto* arriving = cv->cellForItem({0, 0});
    ASSERT_NE(arriving, nullptr);
    // Models hold the end state at once; the presentation starts from the layout's start.
    EXPECT_EQ(arriving->alpha(), 1);
    EXPECT_NEAR(std::get<double>(arriving->layer().presentationValue("opacity")), 0.25, 1e-9);
    EXPECT_EQ(leaving->frame(), (Rect{100, 200, 100, 100}));
    EXPECT_EQ(leaving->alpha(), 0.5);
    advance(0.31);
    EXPECT_EQ(leaving->superview(), nullptr);
}

// --- Scrolling to items, selection -----------------------------------------------------------------

TEST_F(CollectionViewTest, ScrollToItemPositions) {
    layout->setItemSize({375, 100});
    layout->setMinimumLineSpacing(0);
    source.counts = {100};
    make();
    struct Case {
        long item;
        unsigned position;
        double y;
    };
    for (const Case& c : {Case{20, scrollPositionTop, 2000}, Case{20, scrollPositionCenteredVertically, 2050 - 333.5},
                          Case{20, scrollPositionBottom, 2100 - 667}, Case{99, scrollPositionTop, 10000 - 667},
                          Case{0, scrollPositionBottom, 0}}) {
        cv->scrollToItem({c.item, 0}, c.position, false);
        EXPECT_DOUBLE_EQ(cv->contentOffset().y, c.y) << c.item << " " << c.position;
        EXPECT_NE(cv->cellForItem({c.item, 0}), nullptr);
    }
    cv->scrollToItem({30, 0}, scrollPositionTop, true);
    EXPECT_DOUBLE_EQ(cv->contentOffset().y, 0);
    advance(0.31);
    EXPECT_DOUBLE_EQ(cv->contentOffset().y, 3000);
    EXPECT_NE(cv->cellForItem({30, 0}), nullptr);
}

TEST_F(CollectionViewTest, TapsHighlightThenSelectWithTheDelegatesConsent) {
    layout->setItemSize({375, 100});
    layout->setMinimumLineSpacing(0);
    make();
    driver->tap({100, 150});
    EXPECT_EQ(source.log.take(), (std::vector<std::string>{"shouldHighlight 1", "didHighlight 1", "didUnhighlight 1",
                                                            "shouldSelect 1", "didSelect 1"}));
    EXPECT_TRUE(cv->cellForItem({1, 0})->isSelected());
    driver->tap({100, 350});
    EXPECT_EQ(source.log.take(), (std::vector<std::string>{"shouldHighlight 3", "didHighlight 3", "didUnhighlight 3",
                                                            "shouldSelect 3", "didDeselect 1", "didSelect 3"}));
    EXPECT_FALSE(cv->cellForItem({1, 0})->isSelected());

    source.refuseSelect = true;
    driver->tap({100, 50});
    EXPECT_FALSE(source.log.contains("didSelect 0"));
    EXPECT_EQ(cv->indexPathsForSelectedItems(), (std::vector<IndexPath>{{3, 0}}));

    source.refuseSelect = false;
    source.refuseHighlight = true;
    source.log.clear();
    driver->tap({100, 50});
    EXPECT_EQ(source.log.entries(), (std::vector<std::string>{"shouldHighlight 0"}));
}

TEST_F(CollectionViewTest, MultipleSelectionTogglesAndDragsDoNotSelect) {
    layout->setItemSize({375, 100});
    layout->setMinimumLineSpacing(0);
    make();
    cv->setAllowsMultipleSelection(true);
    driver->tap({100, 50});
    driver->tap({100, 150});
    EXPECT_EQ(cv->indexPathsForSelectedItems(), (std::vector<IndexPath>{{0, 0}, {1, 0}}));
    driver->tap({100, 50});
    EXPECT_EQ(cv->indexPathsForSelectedItems(), (std::vector<IndexPath>{{1, 0}}));
    source.log.clear();
    driver->pan({100, 400}, {100, 200}, 0.3);
    EXPECT_FALSE(source.log.contains("didSelect 3"));
    EXPECT_FALSE(source.log.contains("didSelect 4"));
}

}  // namespace
}  // namespace kartova::ui
