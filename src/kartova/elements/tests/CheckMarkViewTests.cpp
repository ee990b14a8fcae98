#include "BrenmoorScreenTest.hpp"

#include "kartova/elements/base/CheckMarkView.hpp"
#include "kartova/keys/ThemeKeysShared.hpp"
#include "ui/app/Window.hpp"
#include "ui/layers/ShapeLayers.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

using State = CheckMarkState;
using Keys = keys::theme::CheckMarkView;

ui::Color themeColor(const char* key) {
    return *ThemeManager::UIColorBy(key, ThemeManager::listDict().get());
}

enum class Mark { none, check, exclamation };

Mark markOf(const CheckMarkView& view) {
    const auto& layer = view.checkMarkLayer();
    if (!layer) return Mark::none;
    return layer->sublayers().size() == 2 ? Mark::exclamation : Mark::check;
}

class CheckMarkViewTest : public test::BrenmoorScreenTest {
protected:
    std::shared_ptr<CheckMarkView> makeView(ui::Rect frame = {20, 100, 40, 40}) {
        auto view = std::make_shared<CheckMarkView>(frame);
        window().addSubview(view);
        return view;
    }
};

TEST_F(CheckMarkViewTest, ColoursComeFromTheThemeOnceAndTheMarkIsDrawnInTheTint) {
    auto view = makeView();
    EXPECT_EQ(view->backgroundColorForSuccess, themeColor(Keys::successBackgroundColor));
    EXPECT_EQ(view->backgroundColorForWarning, themeColor(Keys::warningBackgroundColor));
    EXPECT_EQ(view->tintColor(), themeColor(Keys::checkMarkColor));
    EXPECT_FALSE(view->isUserInteractionEnabled());
    EXPECT_EQ(view->state(), State::empty);
    EXPECT_NE(view->backgroundColor(), ui::Color::clear()) << "a new view keeps the default background";

    view->lineWidth = 3;
    view->set(State::success, false);
    ASSERT_EQ(markOf(*view), Mark::check);
    EXPECT_EQ(view->checkMarkLayer()->strokeColor(), themeColor(Keys::checkMarkColor));
    EXPECT_EQ(view->checkMarkLayer()->lineWidth(), 3) << "installing overrides the factory width";
    EXPECT_EQ(view->checkMarkLayer()->frame(), view->bounds());
    EXPECT_EQ(view->layer().cornerRadius(), 20);
}

TEST_F(CheckMarkViewTest, AThemeWithoutTheColoursGivesClearBackgrounds) {
    ThemeManager::switchTheme(*RegisteredThemes::theme("Kartova"), true);
    drain();
    auto view = makeView();
    EXPECT_EQ(view->backgroundColorForSuccess, ui::Color::clear());
    EXPECT_EQ(view->backgroundColorForWarning, ui::Color::clear());
    view->set(State::warning, false);
    EXPECT_EQ(view->backgroundColor(), ui::Color::clear());
}

TEST_F(CheckMarkViewTest, StateTable) {
    struct Row {
        State from;
        State to;
        bool animated;
        Mark mark;
    };
    const Row rows[] = {
        {State::empty, State::success, false, Mark::check},   {State::empty, State::warning, false, Mark::exclamation},
        {State::success, State::empty, false, Mark::none},    {State::warning, State::success, false, Mark::check},
        {State::empty, State::success, true, Mark::check},    {State::success, State::warning, true, Mark::exclamation},
        {State::warning, State::empty, true, Mark::none},     {State::success, State::empty, true, Mark::none},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "from " << int(row.from) << " to " << int(row.to) << " animated "
                                        << row.animated);
        auto view = makeView();
        view->set(row.from, false);
        settle();
        int completions = 0;
        view->set(row.to, row.animated, [&] { ++completions; });
        const ui::Color expectedBackground = row.to == State::success   ? view->backgroundColorForSuccess
                                             : row.to == State::warning ? view->backgroundColorForWarning
                                                                        : ui::Color::clear();
        EXPECT_EQ(view->backgroundColor(), expectedBackground) << "the background changes at once";
        EXPECT_EQ(completions, row.animated ? 0 : 1);
        if (row.to == State::warning) {
            EXPECT_NE(markOf(*view), Mark::exclamation) << "the exclamation mark waits one main-queue turn";
        }
        settle(view->animationDuration + 0.1);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(markOf(*view), row.mark);
        EXPECT_EQ(view->alpha(), row.to == State::empty && row.animated ? 0 : 1);
        EXPECT_TRUE(view->transform().isIdentity());
        if (row.mark == Mark::none) {
            EXPECT_TRUE(view->layer().sublayers().empty());
        }
        if (row.mark == Mark::check) {
            EXPECT_EQ(view->checkMarkLayer()->strokeEnd(), 1) << "drawn whole";
        }
        view->removeFromSuperview();
    }
}

TEST_F(CheckMarkViewTest, TheSameStateChangesNothingAndNeverCompletes) {
    auto view = makeView();
    view->set(State::success, false);
    const auto layer = view->checkMarkLayer();
    bool called = false;
    view->set(State::success, true, [&] { called = true; });
    settle(2);
    EXPECT_FALSE(called);
    EXPECT_EQ(view->checkMarkLayer(), layer) << "no new layout pass rebuilt the mark";
}

TEST_F(CheckMarkViewTest, AMarkShowsAgainWithoutAnimationAfterAnAnimatedClear) {
    auto view = makeView();
    view->set(State::success, true);
    settle();
    view->set(State::empty, true);
    settle();
    ASSERT_EQ(view->alpha(), 0) << "the deselection ends fully transparent";
    view->set(State::warning, false);
    settle();
    EXPECT_EQ(view->alpha(), 1);
    EXPECT_EQ(markOf(*view), Mark::exclamation);
    view->set(State::empty, true);
    settle();
    view->set(State::success, false);
    EXPECT_EQ(view->alpha(), 1);
    EXPECT_EQ(markOf(*view), Mark::check);
}

TEST_F(CheckMarkViewTest, SelectionGrowsTheMarkWithASpring) {
    auto view = makeView();
    view->set(State::success, true);
    EXPECT_EQ(view->alpha(), 1);
    advance(0.01);
    const auto scale = std::get<double>(view->layer().presentationValue("transform.scale"));
    EXPECT_LT(scale, 0.5) << "starts from 1 % of its size";
    settle(view->animationDuration);
    EXPECT_TRUE(view->transform().isIdentity());
    EXPECT_EQ(std::get<double>(view->layer().presentationValue("transform.scale")), 1);
}

TEST_F(CheckMarkViewTest, ZeroSizeBuildsNothingUntilLaidOutWithASize) {
    auto view = makeView({0, 0, 0, 0});
    view->set(State::success, false);
    EXPECT_EQ(markOf(*view), Mark::none);
    view->setFrame({0, 0, 30, 30});
    view->layoutIfNeeded();
    EXPECT_EQ(markOf(*view), Mark::check);
}

TEST_F(CheckMarkViewTest, RoundnessIsHeldBetweenSquareAndFull) {
    struct Row {
        ui::Float scale;
        ui::Float radius;
    };
    for (const Row row : {Row{-1, 0}, Row{0, 0}, Row{0.5, 10}, Row{1, 20}, Row{3, 20}}) {
        auto view = makeView();
        view->roundnessScale = row.scale;
        view->setNeedsLayout();
        view->layoutIfNeeded();
        EXPECT_EQ(view->layer().cornerRadius(), row.radius) << row.scale;
    }
}

TEST_F(CheckMarkViewTest, PaddingMovesOnlyTheCheckMarkInward) {
    auto view = makeView();
    view->padding = 5;
    view->set(State::success, false);
    const auto& first = view->checkMarkLayer()->path()->elements().front();
    EXPECT_EQ(first.points[0], (ui::Point{5, 20}));
}

TEST_F(CheckMarkViewTest, AThemeSwitchRecoloursTheMarkAtTheNextLayout) {
    auto view = makeView();
    view->set(State::success, false);
    const ui::Color before = view->backgroundColorForSuccess;
    ThemeManager::switchTheme(*RegisteredThemes::theme("Kartova"), true);
    drain();
    view->setTintColor(ui::Color::rgb255(255, 0, 0));  // what a re-applied binding does
    EXPECT_NE(view->checkMarkLayer()->strokeColor(), ui::Color::rgb255(255, 0, 0)) << "not before the next layout";
    view->setNeedsLayout();
    view->layoutIfNeeded();
    EXPECT_EQ(view->checkMarkLayer()->strokeColor(), view->tintColor());
    EXPECT_EQ(view->backgroundColorForSuccess, before) << "read once, at creation";
}

}  // namespace
}  // namespace kartova
