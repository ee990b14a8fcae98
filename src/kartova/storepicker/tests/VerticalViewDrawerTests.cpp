// The drawer's physics: where a release snaps to, the spring it uses, and drags by a finger on
// the drawer's view and on the list inside it.
#include "kartova/storepicker/VerticalViewDrawer.hpp"
#include "support/ScreenTest.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/views/ScrollView.hpp"
#include "ui/views/View.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

using State = VerticalDrawerState;

TEST(VerticalViewDrawerRelease, FlicksAndThresholdsDecideTheSide) {
    const struct {
        State previous;
        double progress;
        double vy;
        std::optional<State> side;
    } cases[] = {
        // Slow releases from closed: the lower threshold opens, at exactly 0.1 too.
        {State::closed, 0.05, 0, State::closed},
        {State::closed, 0.0999, 100, State::closed},
        {State::closed, 0.1, 100, State::opened},
        {State::closed, 0.5, -400, State::opened},
        // Slow releases from opened: it stays open only from 0.9 on.
        {State::opened, 0.8999, -100, State::closed},
        {State::opened, 0.9, 100, State::opened},
        {State::opened, 1.0, 0, State::opened},
        // Exactly 500 points per second is not a flick.
        {State::opened, 0.95, 500, State::opened},
        {State::closed, 0.05, -500, State::closed},
        // Flicks win over the thresholds.
        {State::opened, 0.99, 501, State::closed},
        {State::closed, 0.01, -501, State::opened},
        {State::opened, 0.95, 3000, State::closed},
        // From any other state a slow release stays where it is.
        {State::halfClosed, 0.5, 0, std::nullopt},
        {State::middle, 0.5, 200, std::nullopt},
        {State::halfClosed, 0.5, 900, State::closed},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VerticalViewDrawer::releaseDecision(c.previous, c.progress, c.vy), c.side)
            << "from " << static_cast<int>(c.previous) << " at " << c.progress << " with " << c.vy;
    }
}

TEST(VerticalViewDrawerRelease, TheSpringStiffensWithSpeed) {
    EXPECT_DOUBLE_EQ(VerticalViewDrawer::dampingRatio(0), 1.0);
    EXPECT_DOUBLE_EQ(VerticalViewDrawer::dampingRatio(4000), 0.6);
    EXPECT_DOUBLE_EQ(VerticalViewDrawer::dampingRatio(8000), 0.2);
    EXPECT_DOUBLE_EQ(VerticalViewDrawer::dampingRatio(20000), 0.2);
}

class Notes : public VerticalViewDrawerDelegate {
public:
    void verticalViewDrawerWillChangedState(VerticalViewDrawer&, State, State to) override { willChange.push_back(to); }
    void verticalViewDrawerDidChangedState(VerticalViewDrawer&, State, State to) override { states.push_back(to); }
    void verticalViewDrawerWillAnimateToPositionY(VerticalViewDrawer&, ui::Float y, double, double) override {
        targets.push_back(y);
    }
    std::vector<State> willChange;
    std::vector<State> states;
    std::vector<ui::Float> targets;
};

class VerticalViewDrawerTest : public test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        screen = std::make_shared<ui::ViewController>();
        show(screen);
        const auto width = screen->view().bounds().size.width;
        panel = ui::View::make<ui::View>(ui::Rect{0, kClosed, width, 500});
        panel->setBackgroundColor(ui::Color::white());
        list = ui::View::make<ui::ScrollView>(ui::Rect{0, 60, width, 440});
        list->setContentSize({width, 2000});
        panel->addSubview(list);
        screen->view().addSubview(panel);
        drawer = VerticalViewDrawer::make(panel, list, kOpened, kClosed);
        drawer->delegate = notes;
    }
    ui::Float y() const { return panel->frame().origin.y; }
    // A point on the panel's grab area, above the list.
    ui::Point grip() const { return {100, y() + 20}; }

    static constexpr ui::Float kOpened = 200;
    static constexpr ui::Float kClosed = 600;
    std::shared_ptr<ui::ViewController> screen;
    std::shared_ptr<ui::View> panel;
    std::shared_ptr<ui::ScrollView> list;
    std::shared_ptr<VerticalViewDrawer> drawer;
    std::shared_ptr<Notes> notes = std::make_shared<Notes>();
};

TEST_F(VerticalViewDrawerTest, SetStateMovesToThePositionThenAssignsAndCompletes) {
    int completions = 0;
    drawer->setState(State::opened, [&] { ++completions; });
    settle();
    EXPECT_EQ(y(), kOpened);
    EXPECT_EQ(drawer->state(), State::opened);
    EXPECT_EQ(completions, 1);
    // Already there: still assigned and completed.
    drawer->setState(State::opened, [&] { ++completions; });
    settle();
    EXPECT_EQ(completions, 2);
    EXPECT_EQ((std::vector<State>{State::opened, State::opened}), notes->states);
}

TEST_F(VerticalViewDrawerTest, ANewMoveDropsTheInterruptedOnesCompletion) {
    int first = 0;
    drawer->setState(State::opened, [&] { ++first; });
    advance(0.1);
    drawer->setState(State::closed);
    settle();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(y(), kClosed);
    EXPECT_EQ(drawer->state(), State::closed);
}

TEST_F(VerticalViewDrawerTest, ASlowDragPastTheLowerThresholdOpensAndAFlickDownCloses) {
    touch().pan(grip(), {grip().x, grip().y - 120}, 1.0, 0.2);  // 30 % of the way, released still
    settle();
    EXPECT_EQ(drawer->state(), State::opened);
    EXPECT_EQ(y(), kOpened);
    touch().fling(grip(), {grip().x, grip().y + 60});
    settle();
    EXPECT_EQ(drawer->state(), State::closed);
    EXPECT_EQ(y(), kClosed);
    EXPECT_EQ(notes->willChange, std::vector<State>{State::closed});
}

TEST_F(VerticalViewDrawerTest, ASlowShortDragFromClosedSnapsBack) {
    touch().pan(grip(), {grip().x, grip().y - 30}, 1.0, 0.2);  // 7.5 %
    settle();
    EXPECT_EQ(drawer->state(), State::closed);
    EXPECT_EQ(y(), kClosed);
}

TEST_F(VerticalViewDrawerTest, TheDrawerNeverLeavesItsRange) {
    drawer->setState(State::opened);
    settle();
    touch().pan(grip(), {grip().x, 10}, 0.5, 0.2);
    settle();
    EXPECT_EQ(y(), kOpened);
    touch().pan(grip(), {grip().x, 900}, 0.5, 0.2);
    settle();
    EXPECT_EQ(y(), kClosed);
}

TEST_F(VerticalViewDrawerTest, WithoutUserInteractionPansNeitherMoveNorChangeTheState) {
    drawer->isUserInteractionEnabled = false;
    touch().pan(grip(), {grip().x, grip().y - 300}, 0.5, 0.2);
    settle();
    EXPECT_EQ(y(), kClosed);
    EXPECT_TRUE(notes->states.empty());
}

TEST_F(VerticalViewDrawerTest, PullingTheListDownAtItsTopMovesTheOpenDrawer) {
    drawer->setState(State::opened);
    settle();
    const ui::Point onList{100, y() + 200};
    touch().pan(onList, {onList.x, onList.y + 250}, 0.5, 0.2);
    settle();
    EXPECT_EQ(list->contentOffset().y, 0);
    EXPECT_EQ(drawer->state(), State::closed);
    EXPECT_EQ(y(), kClosed);
}

TEST_F(VerticalViewDrawerTest, PushingTheListUpInAnOpenDrawerScrollsTheList) {
    drawer->setState(State::opened);
    settle();
    const ui::Point onList{100, y() + 400};
    touch().pan(onList, {onList.x, onList.y - 200}, 0.5, 0.2);
    settle();
    EXPECT_EQ(y(), kOpened);
    EXPECT_GT(list->contentOffset().y, 100);
    EXPECT_TRUE(list->showsVerticalScrollIndicator());
}

}  // namespace
}  // namespace kartova
