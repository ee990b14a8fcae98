#include "kartova/elements/reusable/bubbles/BubbleScreens.hpp"
#include "kartova/elements/reusable/bubbles/BubbleView.hpp"
#include "kartova/elements/reusable/bubbles/CommentBubble.hpp"
#include "kartova/elements/reusable/bubbles/ImageBubble.hpp"
#include "kartova/elements/reusable/bubbles/TextBubble.hpp"
#include "kartova/elements/reusable/bubbles/UserReactionBubble.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "demobackend/BrenmoorResources.hpp"
#include "kartova/util/ImageMemoryCache.hpp"
#include "kartova/api/KVImageDownloader.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/views/Outlets.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace kartova {
namespace {

std::vector<KovaBubblePtr> namedBubbles(int count) {
    std::vector<KovaBubblePtr> list;
    for (int i = 0; i < count; ++i) {
        list.push_back(std::make_shared<TextBubble>(std::to_string(i), "kg", std::nullopt));
    }
    return list;
}

class RecordingBubbleDelegate : public BubbleViewDelegate {
public:
    void bubbleViewDidSelectBubble(int atIndex) override { selected.push_back(atIndex); }
    std::vector<int> selected;
};

class BubbleViewTest : public test::BrenmoorScreenTest {
protected:
    void TearDown() override {
        strip.reset();
        KVImageDownloader::cache().removeAll();
        BrenmoorScreenTest::TearDown();
    }

    /// A strip in a screen of the standard device.
    std::shared_ptr<BubbleView> makeStrip(double width, double height) {
        screen = show(std::make_shared<ui::ViewController>());
        strip = std::make_shared<BubbleView>(ui::Rect{0, 200, width, height});
        screen->view().addSubview(strip);
        return strip;
    }

    /// Moves the clock on to `time` seconds after `start`, running what comes due.
    void advanceTo(double start, double time) {
        const double now = clock().uptime() - start;
        if (time > now) advance(time - now);
        drain();
    }

    std::vector<std::shared_ptr<ReusebleCell>> cellsByIndex() const {
        auto cells = strip->bubbleEngine->visibleCells;
        std::sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) { return a->index < b->index; });
        return cells;
    }
    int cellsShown() const {
        const auto cells = strip->bubbleEngine->visibleCells;
        return static_cast<int>(std::count_if(cells.begin(), cells.end(), [](const auto& c) { return c->alpha() > 0.5; }));
    }
    int cellsFaded() const {
        const auto cells = strip->bubbleEngine->visibleCells;
        return static_cast<int>(std::count_if(cells.begin(), cells.end(), [](const auto& c) { return c->alpha() < 0.01; }));
    }

    std::shared_ptr<ui::ViewController> screen;
    std::shared_ptr<BubbleView> strip;
};

TEST_F(BubbleViewTest, BubbleSizeAndGapComeFromTheStripsSize) {
    struct Case {
        double width, height, size, gap;
    };
    for (const auto& c : std::vector<Case>{{375, 80, 59, 16}, {375, 50, 50, 25}, {375, 0, 0, 75}}) {
        auto view = makeStrip(c.width, c.height);
        view->layoutIfNeeded();
        view->setNeedsLayout();
        view->layoutIfNeeded();
        EXPECT_DOUBLE_EQ(view->bubbleLayout->configurator.itemSize.width, c.size) << c.height;
        EXPECT_DOUBLE_EQ(view->bubbleLayout->configurator.itemSize.height, c.size) << c.height;
        EXPECT_DOUBLE_EQ(view->bubbleLayout->configurator.cellHorizontalSpace, c.gap) << c.height;
    }
}

TEST_F(BubbleViewTest, BubblesStandOnACurveAndTheContentGrowsPastFive) {
    auto view = makeStrip(375, 80);
    view->setNeedsLayout();
    view->layoutIfNeeded();
    for (const auto& [count, width] : std::vector<std::pair<int, double>>{{3, 375}, {5, 375}, {6, 450}, {7, 525}}) {
        view->showBubbles(namedBubbles(count));
        settle();
        EXPECT_DOUBLE_EQ(view->bubbleEngine->contentSize().width, width) << count;
    }

    view->showBubbles(namedBubbles(3));
    settle();
    const auto three = cellsByIndex();
    ASSERT_EQ(three.size(), 3u);
    EXPECT_DOUBLE_EQ(three[0]->frame().origin.x, 83);
    EXPECT_DOUBLE_EQ(three[1]->frame().origin.x, 158);
    EXPECT_DOUBLE_EQ(three[2]->frame().origin.x, 233);
    EXPECT_DOUBLE_EQ(three[1]->frame().origin.y, 21);

    view->showBubbles(namedBubbles(5));
    settle();
    const auto five = cellsByIndex();
    ASSERT_EQ(five.size(), 5u);
    const std::vector<double> ys = {-15, 12, 21, 12, -15};
    for (std::size_t i = 0; i < five.size(); ++i) {
        EXPECT_DOUBLE_EQ(five[i]->frame().origin.x, 8 + 75.0 * static_cast<double>(i)) << i;
        EXPECT_DOUBLE_EQ(five[i]->frame().origin.y, ys[i]) << i;
    }
}

TEST_F(BubbleViewTest, AFlingSettlesOnAWholeBubbleStep) {
    auto view = makeStrip(375, 80);
    view->setNeedsLayout();
    view->layoutIfNeeded();
    view->showBubbles(namedBubbles(9));
    settle();
    const std::vector<std::pair<double, double>> cases = {{0, 0}, {30, 0}, {40, 75}, {100, 75}, {130, 150}, {290, 300}};
    for (const auto& [proposed, settled] : cases) {
        const auto target = view->bubbleLayout->targetContentOffset({0, 0}, {3, 0}, {proposed, 0});
        EXPECT_DOUBLE_EQ(target.x, settled) << proposed;
    }
}

TEST_F(BubbleViewTest, ShowRevealsTheBubblesOneAfterAnother) {
    auto view = makeStrip(375, 80);
    view->setNeedsLayout();
    view->layoutIfNeeded();
    view->bubbles = namedBubbles(5);
    const double start = clock().uptime();
    view->showBubbles(true);
    // Each bubble starts 0.0375 s after the one before; the strip is shown once the last began.
    const std::vector<std::pair<double, int>> steps = {{0.01, 1}, {0.05, 2}, {0.09, 3}, {0.12, 4}, {0.16, 5}};
    for (const auto& [time, shown] : steps) {
        advanceTo(start, time);
        EXPECT_EQ(cellsShown(), shown) << time;
        EXPECT_EQ(view->state(), BubblesViewState::showing) << time;
        EXPECT_FALSE(view->bubbleEngine->isScrollEnabled()) << time;
    }
    advanceTo(start, 0.2);
    EXPECT_EQ(view->state(), BubblesViewState::shown);
    EXPECT_TRUE(view->bubbleEngine->isScrollEnabled());
    EXPECT_TRUE(view->bubbleEngine->isUserInteractionEnabled());

    // The same list again while shown changes nothing but the scroll position.
    const auto before = view->bubbleEngine->visibleCells;
    view->showBubbles(namedBubbles(5));
    EXPECT_EQ(view->state(), BubblesViewState::shown);
    EXPECT_EQ(view->bubbleEngine->visibleCells, before);
}

TEST_F(BubbleViewTest, HideFadesTheBubblesFromTheLeftThenCompletes) {
    auto view = makeStrip(375, 80);
    view->setNeedsLayout();
    view->layoutIfNeeded();
    view->showBubbles(namedBubbles(5));
    settle();
    ASSERT_EQ(view->state(), BubblesViewState::shown);

    int completions = 0;
    const double start = clock().uptime();
    view->hideBubbles(true, [&] { ++completions; });
    const std::vector<std::pair<double, int>> steps = {{0.01, 1}, {0.05, 2}, {0.09, 3}, {0.12, 4}, {0.16, 5}};
    for (const auto& [time, faded] : steps) {
        advanceTo(start, time);
        EXPECT_EQ(cellsFaded(), faded) << time;
        EXPECT_EQ(cellsByIndex()[static_cast<std::size_t>(faded - 1)]->alpha() < 0.01, true) << time;
        EXPECT_EQ(completions, 0) << time;
    }
    advanceTo(start, 0.2);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(view->state(), BubblesViewState::hidden);

    // Hidden already: without a completion nothing happens; with one it runs again.
    view->hideBubbles(true);
    view->hideBubbles(false, [&] { ++completions; });
    EXPECT_EQ(completions, 2);
    EXPECT_TRUE(view->bubbleEngine->visibleCells.empty());
}

TEST_F(BubbleViewTest, AShowDuringAnAnimatedHideEndsShownWithItsBubbles) {
    auto view = makeStrip(375, 80);
    view->setNeedsLayout();
    view->layoutIfNeeded();
    view->showBubbles(namedBubbles(5));
    settle();

    int hideCompletions = 0;
    const double start = clock().uptime();
    view->hideBubbles(true, [&] { ++hideCompletions; });
    advanceTo(start, 0.05);
    ASSERT_EQ(cellsFaded(), 2);
    view->showBubbles(true);
    EXPECT_EQ(view->state(), BubblesViewState::showing);
    // Well past where the hide's own steps would have run.
    advanceTo(start, 2);
    EXPECT_EQ(view->state(), BubblesViewState::shown);
    EXPECT_EQ(view->bubbleEngine->visibleCells.size(), 5u);
    EXPECT_EQ(cellsShown(), 5);
    EXPECT_TRUE(view->isShownAndVisible());
    // The overtaken hide never reports.
    EXPECT_EQ(hideCompletions, 0);
}

TEST_F(BubbleViewTest, AHideDuringAShowEndsHidden) {
    auto view = makeStrip(375, 80);
    view->setNeedsLayout();
    view->layoutIfNeeded();
    const double start = clock().uptime();
    view->showBubbles(namedBubbles(5));
    advanceTo(start, 0.05);
    int completions = 0;
    view->hideBubbles(true, [&] { ++completions; });
    advanceTo(start, 2);
    EXPECT_EQ(view->state(), BubblesViewState::hidden);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(cellsShown(), 0);
}

TEST_F(BubbleViewTest, BubblesHiddenWithAnimationStayHiddenThroughLayoutPasses) {
    auto view = makeStrip(375, 80);
    view->setNeedsLayout();
    view->layoutIfNeeded();
    view->showBubbles(namedBubbles(5));
    settle();
    view->hideBubbles(true);
    settle();
    ASSERT_EQ(view->state(), BubblesViewState::hidden);
    view->setFrame({0, 180, 375, 80});
    view->setNeedsLayout();
    view->layoutIfNeeded();
    settle();
    EXPECT_EQ(view->state(), BubblesViewState::hidden);
    EXPECT_EQ(cellsShown(), 0);

    // The next show brings them back.
    view->showBubbles(true);
    settle();
    EXPECT_EQ(cellsShown(), 5);
}

TEST_F(BubbleViewTest, EachKindOfBubbleGetsItsCell) {
    auto view = makeStrip(375, 80);
    view->setNeedsLayout();
    view->layoutIfNeeded();
    view->bubbles = sampleProductBubbles();
    view->bubbles.push_back(std::make_shared<MedicineBubble>(std::string("kartova_logo"), "", ui::Color::clear()));
    view->bubbles.push_back(std::make_shared<KovaBubble>());
    const std::vector<std::string> expected = {
        "BrenmoorRatingBubbleFrameCell", "CommentBubbleFrameCell", "FavoriteBubbleFrameCell",
        "ImageBubbleFrameCell",          "TextBubbleFrameCell",    "UserReactionBubbleFrameCell",
        "ImageBubbleFrameCell",          "ReusebleCell",
    };
    ASSERT_EQ(view->bubbles.size(), expected.size());
    view->bubbleEngine->reloadData(false);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto cell = view->cellForItemAt(*view->bubbleEngine, static_cast<int>(i));
        EXPECT_STREQ(cell->typeName(), expected[i].c_str()) << i;
    }
    EXPECT_STREQ(view->cellForItemAt(*view->bubbleEngine, 99)->typeName(), "ReusebleCell");
}

TEST_F(BubbleViewTest, ATappedBubbleIsReportedByItsIndex) {
    auto view = makeStrip(375, 80);
    view->setNeedsLayout();
    view->layoutIfNeeded();
    RecordingBubbleDelegate delegate;
    view->delegate = &delegate;
    view->showBubbles(namedBubbles(5));
    settle();
    touch().tap(*cellsByIndex()[2]);
    settle();
    EXPECT_EQ(delegate.selected, (std::vector<int>{2}));
    view->delegate = nullptr;
}

TEST_F(BubbleViewTest, InHebrewTheFirstBubbleStandsAtTheRight) {
    speak("he");
    auto view = makeStrip(375, 80);
    view->setNeedsLayout();
    view->layoutIfNeeded();
    view->showBubbles(namedBubbles(5));
    settle();
    const auto cells = cellsByIndex();
    ASSERT_EQ(cells.size(), 5u);
    const auto first = cells[0]->convertRectTo(cells[0]->bounds(), nullptr);
    const auto last = cells[4]->convertRectTo(cells[4]->bounds(), nullptr);
    EXPECT_GT(first.midX(), last.midX());
    EXPECT_NEAR(first.midX(), 375 - 37.5, 0.5);
}

TEST_F(BubbleViewTest, TheSampleStripsAreRegisteredToBeShownOnTheirOwn) {
    registerBubbleScreens(ui::ScreenRegistry::shared());
    auto preview = showRegistered("Elements/BubbleView");
    ASSERT_TRUE(preview);
    settle();
    const auto product = preview->outlets().get<BubbleView>("bubbleView");
    const auto shopper = preview->outlets().get<BubbleView>("shopperBubbleView");
    ASSERT_TRUE(product && shopper);
    EXPECT_EQ(product->state(), BubblesViewState::shown);
    EXPECT_EQ(product->bubbleEngine->visibleCells.size(), 5u);
    EXPECT_EQ(shopper->bubbleEngine->visibleCells.size(), 4u);
    png("bubble-strips");
}

// The sample's units are the reader's: in Hebrew the volume bubble says litres in Hebrew, as the
// weight bubble says kilograms, with no Latin unit left.
TEST_F(BubbleViewTest, InHebrewTheSampleStripsWriteTheirUnitsInHebrew) {
    // Only the Hebrew lists, as a Hebrew-speaking phone has them: the set-up's English ones would
    // answer the keys that the Brenmoor Hebrew file leaves to the standard one.
    ResourceManager::shared().reset();
    speak("he");
    demo::activateBrenmoorTheme();
    drain();
    registerBubbleScreens(ui::ScreenRegistry::shared());
    auto preview = showRegistered("Elements/BubbleView");
    ASSERT_TRUE(preview);
    settle();
    findText("\u05DC\u05D9\u05D8\u05E8");  // litre, under its 2
    findText("\u05E7\"\u05D2");           // kg
    EXPECT_THROW(findText("2 L"), test::ScreenTestFailure);
}

}  // namespace
}  // namespace kartova
