#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "support/ScreenTest.hpp"
#include "ui/app/Application.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/ViewController.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace kartova {
namespace {

using Position = ScrollStep::Position;
constexpr auto kLinear = ui::AnimationCurve::linear;
const EdgeFade kBoth = EdgeFade::of({EdgeFade::leading(), EdgeFade::trailing()});
const char* const kLongText = "Organic whole milk from the valley farms, one litre bottle";

// --- Steps and generators ----------------------------------------------------------------------

TEST(MarqueeSteps, ScrollAnimationHasOneKeyFramePerScrollStepAndFadeStepsAddNothing) {
    const MarqueeGeometry geometry{{10, 2}, -80, MarqueeType::leftRight};
    const std::vector<MarqueeStep> sequence{
        ScrollStep{0, kLinear, Position::home(), EdgeFade::trailing()},
        FadeStep{0.2, ui::AnimationCurve::easeInOut, kBoth},
        ScrollStep{7, ui::AnimationCurve::easeIn, Position::partial(0.5), EdgeFade::leading()},
        FadeStep{-0.2, kLinear, kBoth},
        ScrollStep{3, kLinear, Position::away(), EdgeFade::leading()},
        ScrollStep{2, kLinear, Position::partial(0), EdgeFade::leading()}};
    const auto result = MarqueeSteps::generateScrollAnimation(sequence, geometry);
    ASSERT_TRUE(result.anim);
    EXPECT_DOUBLE_EQ(result.duration, 12);
    EXPECT_EQ(result.anim->keyPath, "position");
    ASSERT_EQ(result.anim->keyTimes.size(), 4u);
    EXPECT_DOUBLE_EQ(result.anim->keyTimes[0], 0);
    EXPECT_NEAR(result.anim->keyTimes[1], 7.0 / 12, 1e-6);
    EXPECT_NEAR(result.anim->keyTimes[2], 10.0 / 12, 1e-6);
    EXPECT_DOUBLE_EQ(result.anim->keyTimes[3], 1);
    const std::vector<double> xs{10, 10 - 40, 10 - 80, 10};
    for (std::size_t i = 0; i < xs.size(); ++i) {
        EXPECT_EQ(std::get<ui::Point>(result.anim->values[i]), (ui::Point{xs[i], 2})) << "key frame " << i;
    }
    // Each segment takes the curve of the step it ends at.
    ASSERT_EQ(result.anim->timingFunctions.size(), 3u);
    EXPECT_EQ(result.anim->timingFunctions[0], ui::MediaTimingFunction::easeIn());
    EXPECT_EQ(result.anim->timingFunctions[1], ui::MediaTimingFunction::linear());

    const auto single = MarqueeSteps::generateScrollAnimation(
        {ScrollStep{0, kLinear, Position::home(), {}}, ScrollStep{7, kLinear, Position::away(), {}}}, geometry);
    EXPECT_EQ(single.anim->keyTimes, (std::vector<double>{0, 1}));
    EXPECT_DOUBLE_EQ(single.duration, 7);

    const auto none = MarqueeSteps::generateScrollAnimation({FadeStep{1, kLinear, kBoth}}, geometry);
    EXPECT_FALSE(none.anim) << "no scroll step, no cycle";
}

TEST(MarqueeSteps, GradientKeyTimesOfTheBouncingSequenceAndFadeStepsOutOfPlaceAreLeftOut) {
    const double delay = 1.5, d = 4;
    const std::vector<MarqueeStep> bounce{
        ScrollStep{0, kLinear, Position::home(), EdgeFade::trailing()},
        ScrollStep{delay, kLinear, Position::home(), EdgeFade::trailing()},
        FadeStep{0.2, ui::AnimationCurve::easeInOut, kBoth},
        FadeStep{-0.2, ui::AnimationCurve::easeInOut, kBoth},
        ScrollStep{d, kLinear, Position::away(), EdgeFade::leading()},
        ScrollStep{delay, kLinear, Position::away(), EdgeFade::leading()},
        FadeStep{0.2, ui::AnimationCurve::easeInOut, kBoth},
        FadeStep{-0.2, ui::AnimationCurve::easeInOut, kBoth},
        ScrollStep{d, kLinear, Position::home(), EdgeFade::trailing()}};
    const double total = 2 * delay + 2 * d;
    const auto result = MarqueeSteps::generateGradientAnimation(bounce, total, MarqueeType::leftRight);
    const std::vector<double> seconds{0,         delay,         delay + 0.2,         delay + d - 0.2,     delay + d,
                                      2 * delay + d, 2 * delay + d + 0.2, 2 * delay + 2 * d - 0.2, total};
    ASSERT_EQ(result.anim->keyTimes.size(), seconds.size());
    for (std::size_t i = 0; i < seconds.size(); ++i) {
        EXPECT_NEAR(result.anim->keyTimes[i], seconds[i] / total, 1e-6) << "key " << i;
    }
    EXPECT_DOUBLE_EQ(result.duration, total);

    // A non-negative fade step after a fade step, and a negative one before a fade step, are left out.
    const std::vector<MarqueeStep> crowded{
        ScrollStep{0, kLinear, Position::home(), EdgeFade::trailing()},
        ScrollStep{delay, kLinear, Position::home(), EdgeFade::trailing()},
        FadeStep{0.2, ui::AnimationCurve::easeInOut, kBoth},
        FadeStep{0.3, ui::AnimationCurve::easeInOut, kBoth},
        FadeStep{-0.1, ui::AnimationCurve::easeInOut, kBoth},
        FadeStep{-0.2, ui::AnimationCurve::easeInOut, kBoth},
        ScrollStep{d, kLinear, Position::away(), EdgeFade::leading()}};
    const double crowdedTotal = delay + d;
    const auto kept = MarqueeSteps::generateGradientAnimation(crowded, crowdedTotal, MarqueeType::left);
    const std::vector<double> keptSeconds{0, delay, delay + 0.2, delay + d - 0.2, crowdedTotal};
    ASSERT_EQ(kept.anim->keyTimes.size(), keptSeconds.size());
    for (std::size_t i = 0; i < keptSeconds.size(); ++i) {
        EXPECT_NEAR(kept.anim->keyTimes[i], keptSeconds[i] / crowdedTotal, 1e-6) << "key " << i;
    }

    const auto first = MarqueeSteps::generateGradientAnimation(
        {FadeStep{0.2, kLinear, kBoth}, ScrollStep{0, kLinear, Position::home(), {}},
         ScrollStep{2, kLinear, Position::away(), {}}},
        2, MarqueeType::left);
    EXPECT_EQ(first.anim->keyTimes.size(), 2u) << "a fade step placed first is dropped";
}

TEST(MarqueeSteps, GradientColoursFollowTheEdgesAndMirrorForRightAlignedTypes) {
    const std::vector<MarqueeStep> steps{ScrollStep{0, kLinear, Position::home(), EdgeFade::trailing()},
                                         ScrollStep{1, kLinear, Position::away(), EdgeFade::leading()},
                                         ScrollStep{1, kLinear, Position::away(), kBoth}};
    const auto clear = ui::Color::clear(), black = ui::Color::black();
    const auto ltr = MarqueeSteps::generateGradientAnimation(steps, 2, MarqueeType::continuous);
    const auto rtl = MarqueeSteps::generateGradientAnimation(steps, 2, MarqueeType::continuousReverse);
    using Colours = std::vector<ui::Color>;
    const std::vector<Colours> expected{{black, black, black, clear}, {clear, black, black, black},
                                        {clear, black, black, clear}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(std::get<Colours>(ltr.anim->values[i]), expected[i]) << "step " << i;
        Colours mirrored = expected[i];
        std::reverse(mirrored.begin(), mirrored.end());
        EXPECT_EQ(std::get<Colours>(rtl.anim->values[i]), mirrored) << "step " << i;
    }
}

TEST(MarqueeSteps, SolvingTheTimingCurve) {
    const auto linear = MarqueeSteps::controlPoints(ui::MediaTimingFunction::linear());
    ASSERT_EQ(linear.size(), 4u);
    EXPECT_EQ(linear.front(), (ui::Point{0, 0}));
    EXPECT_EQ(linear.back(), (ui::Point{1, 1}));
    for (const double y : {0.1, 0.37, 0.8}) {
        const double t = MarqueeSteps::solveTforY(y, 1e-5, linear);
        EXPECT_NEAR(MarqueeSteps::bezierX(t, linear), y, 1e-4) << y;
    }
    EXPECT_DOUBLE_EQ(MarqueeSteps::solveTforY(1, 1e-5, linear), 1) << "the first evaluation already fits";

    const auto easeInOut = MarqueeSteps::controlPoints(ui::MediaTimingFunction::easeInEaseOut());
    const double t = MarqueeSteps::solveTforY(0.25, 1e-6, easeInOut);
    const double u = 1 - t;
    const double y = 3 * t * u * u * easeInOut[1].y + 3 * t * t * u * easeInOut[2].y + t * t * t;
    EXPECT_NEAR(y, 0.25, 1e-6);
    EXPECT_LT(MarqueeSteps::bezierX(t, easeInOut), 0.5) << "a quarter of the way comes before half the time";
}

TEST(MarqueeSteps, EdgeFadeSetOperations) {
    EdgeFade fades = EdgeFade::leading();
    fades.insert(EdgeFade::trailing());
    EXPECT_EQ(fades, kBoth);
    EXPECT_TRUE(fades.contains(EdgeFade::trailing()));
    EXPECT_EQ(fades.symmetricDifference(EdgeFade::leading()), EdgeFade::trailing());
    EXPECT_EQ(fades.intersection(EdgeFade::leading()), EdgeFade::leading());
    fades.remove(EdgeFade::leading());
    EXPECT_EQ(fades.rawValue, 2);
    EXPECT_TRUE(EdgeFade{}.isEmpty());
}

// --- The label on the main clock ------------------------------------------------------------------

class MarqueeLabelTest : public test::ScreenTest {
protected:
    /// A label of `width` in the window with `text`, laid out.
    std::shared_ptr<MarqueeLabel> place(ui::Float width, const std::string& text, ui::Float fade = 0) {
        auto label = ui::View::make<MarqueeLabel>(ui::Rect{20, 100, width, 21}, 7.0, fade);
        window().addSubview(label);
        label->setText(text);
        drain();
        return label;
    }
    static double x(const MarqueeLabel& label) {
        return std::get<ui::Point>(label.sublabel().layer().presentationValue("position")).x;
    }
    static ui::Float textWidth(const std::string& text) {
        ui::Label probe;
        probe.setText(text);
        return probe.sizeThatFits({ui::TextLayout::kUnlimited, ui::TextLayout::kUnlimited}).width;
    }
    static bool scrolling(const MarqueeLabel& label) {
        return static_cast<bool>(label.sublabel().layer().animation("position"));
    }
};

TEST_F(MarqueeLabelTest, TextThatFitsOrMustNotMoveStaysAtRestWithoutMask) {
    const std::string fits = "Milk";
    struct Case {
        const char* name;
        ui::Float width;
        std::string text;
        std::function<void(MarqueeLabel&)> adjust;
    };
    const std::vector<Case> cases{
        {"narrower text", 200, fits, nullptr},
        {"text exactly as wide", textWidth(kLongText), kLongText, nullptr},
        {"empty text", 60, "", nullptr},
        {"labelized", 60, kLongText, [](MarqueeLabel& l) { l.setLabelize(true); }},
        {"rate 0", 60, kLongText, [](MarqueeLabel& l) { l.setSpeed(MarqueeLabel::SpeedLimit::rate(0)); }},
        {"duration 0", 60, kLongText, [](MarqueeLabel& l) { l.setSpeed(MarqueeLabel::SpeedLimit::duration(0)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto label = place(c.width, c.text, 10);
        if (c.adjust) c.adjust(*label);
        drain();
        advance(3);
        EXPECT_FALSE(label->labelShouldScroll());
        EXPECT_FALSE(scrolling(*label));
        EXPECT_FALSE(label->layer().mask()) << "no fade at rest";
        EXPECT_EQ(label->awayOffset(), 0);
        EXPECT_EQ(label->homeLabelFrame(), (ui::Rect{0, 0, std::ceil(c.width), 21}));
        EXPECT_DOUBLE_EQ(x(*label), 0);
        label->removeFromSuperview();
    }
}

TEST_F(MarqueeLabelTest, ContinuousWaitsThenLoopsLeftByItsWidthWithACopyFollowing) {
    auto label = place(120, kLongText);
    const double width = std::ceil(textWidth(kLongText));
    ASSERT_GT(width, 120);
    EXPECT_TRUE(label->labelShouldScroll());
    EXPECT_EQ(label->homeLabelFrame().width(), width);
    EXPECT_DOUBLE_EQ(label->awayOffset(), -width) << "no buffer and no fade: the copy follows right behind";
    auto& replicator = static_cast<const ui::ReplicatorLayer&>(label->layer());
    EXPECT_EQ(replicator.instanceCount(), 2);
    EXPECT_EQ(replicator.instanceTransform().affine().tx, width);

    advance(0.5);
    EXPECT_DOUBLE_EQ(x(*label), 0) << "waits a second at home";
    advance(1.0 + 3.5 - 0.5);  // halfway through the 7 s leg
    EXPECT_NEAR(x(*label), -width / 2, 0.5);
    advance(3.5 + 0.5);  // the next cycle has begun: home again
    EXPECT_NEAR(x(*label), 0, 0.01);
    advance(0.5 + 3.5);
    EXPECT_NEAR(x(*label), -width / 2, 0.5) << "the loop repeats";
}

TEST_F(MarqueeLabelTest, BouncingAndOneWayTypes) {
    auto bounce = place(120, kLongText);
    bounce->setType(MarqueeType::leftRight);
    bounce->setAnimationDelay(1);
    drain();
    const double away = bounce->awayOffset();
    EXPECT_DOUBLE_EQ(away, 120 - textWidth(kLongText)) << "the text's end reaches the right edge";
    advance(0.5);
    EXPECT_NEAR(x(*bounce), 0, 0.01);
    advance(0.5 + 7 + 0.5);  // waiting at the far end
    EXPECT_NEAR(x(*bounce), away, 0.01);
    advance(0.5 + 3.5);  // halfway back
    EXPECT_NEAR(x(*bounce), away / 2, 0.5);
    advance(3.5 + 0.5);  // the next cycle, waiting at home
    EXPECT_NEAR(x(*bounce), 0, 0.01);
    advance(0.5 + 3.5);
    EXPECT_NEAR(x(*bounce), away / 2, 0.5) << "the bounce repeats";
    bounce->removeFromSuperview();

    auto once = place(120, kLongText);
    once->setType(MarqueeType::left);
    drain();
    advance(1 + 7 + 1 + 0.5);
    EXPECT_NEAR(x(*once), once->awayOffset(), 0.01);
    advance(30);
    EXPECT_NEAR(x(*once), once->awayOffset(), 0.01) << "parked at the end";
    once->setNeedsLayout();
    drain();
    advance(0.5);
    EXPECT_NEAR(x(*once), 0, 0.01) << "a layout pass starts it again from home";
}

TEST_F(MarqueeLabelTest, RightAlignedTypesRestAgainstTheRightEdge) {
    auto label = place(120, kLongText, 8);
    label->setType(MarqueeType::rightLeft);
    drain();
    const double width = textWidth(kLongText);
    EXPECT_DOUBLE_EQ(label->homeLabelFrame().minX(), std::floor(120 - width));
    EXPECT_GT(label->awayOffset(), 0) << "moves right first";
    auto mask = std::dynamic_pointer_cast<ui::GradientLayer>(label->layer().mask());
    ASSERT_TRUE(mask);
    advance(0.5);
    EXPECT_EQ(mask->colors(), (std::vector<ui::Color>{ui::Color::clear(), ui::Color::black(), ui::Color::black(),
                                                      ui::Color::black()}))
        << "the home fade is on the left edge";

    label->setText("Tea");
    label->setLeadingBuffer(6);
    drain();
    EXPECT_EQ(label->homeLabelFrame(), (ui::Rect{0, 0, 114, 21})) << "at rest the buffer strip stays on the right";
}

TEST_F(MarqueeLabelTest, AtRestTheTextEndsInAnEllipsisOnAWholeCharacterAndMovingTextIsDrawnWhole) {
    struct Case {
        const char* name;
        MarqueeType type;
        std::string text;
        ui::Float leadingBuffer;
        bool rightToLeft = false;
    };
    const std::string hebrew = "\u05D1\u05E8\u05E0\u05DE\u05D5\u05E8 \u05EA\u05DC \u05D0\u05D1\u05D9\u05D1 "
                               "\u05D3\u05D9\u05D6\u05E0\u05D2\u05D5\u05E3 \u05D5\u05D9\u05E6\u05DE\u05DF";
    const std::vector<Case> cases{
        {"bouncing from the left", MarqueeType::leftRight, kLongText, 8},
        {"looping", MarqueeType::continuous, kLongText, 0},
        {"right to left from the right", MarqueeType::rightLeft, hebrew, 8, true},
        {"a store name in the picker's bar", MarqueeType::leftRight, "Brenmoor Northgate Market Square", 8},
    };
    const std::string ellipsis = "\u2026";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto label = place(150, c.text, 10);
        label->setType(c.type);
        label->setLeadingBuffer(c.leadingBuffer);
        drain();
        advance(0.5);
        ASSERT_TRUE(label->labelShouldScroll());
        ASSERT_FALSE(label->awayFromHome());
        const std::size_t shown = label->restingTextLength();
        const std::size_t length = label->sublabel().attributedText().length();
        ASSERT_GT(shown, 0u);
        EXPECT_LT(shown, length);
        // What the shopper reads: the text's start up to a whole character, never a space, then
        // the ellipsis.
        const std::string resting = label->restingText();
        const std::string start = label->sublabel().attributedText().substring({0, shown}).string();
        EXPECT_EQ(resting, start + ellipsis);
        EXPECT_EQ(c.text.rfind(start, 0), 0u);
        EXPECT_NE(start.back(), ' ');
        // The drawn characters and the ellipsis lie inside the label; one more character with
        // its ellipsis would cross the far edge (or end in a space).
        const ui::Float home = label->homeLabelFrame().minX();
        auto span = [&](std::size_t count) {
            const std::string cut = label->sublabel().attributedText().substring({0, count}).string() + ellipsis;
            const ui::Float width = textWidth(cut);
            return c.rightToLeft ? std::pair{home + label->homeLabelFrame().width() - width, home + label->homeLabelFrame().width()}
                                 : std::pair{home, home + width};
        };
        const auto [left, right] = span(shown);
        EXPECT_GE(left, -1.0);
        EXPECT_LE(right, 151.0);
        std::size_t next = shown + 1;
        while (next < length && label->sublabel().attributedText().substring({next - 1, 1}).string() == " ") ++next;
        const auto [moreLeft, moreRight] = span(next);
        EXPECT_TRUE(moreLeft < -0.5 || moreRight > 150.5) << moreLeft << " " << moreRight;
        advance(1.5);  // on its way
        EXPECT_TRUE(label->awayFromHome());
        EXPECT_EQ(label->restingTextLength(), 0u) << "moving text is drawn whole";
        EXPECT_EQ(label->restingText(), c.text);
        label->removeFromSuperview();
    }
    auto fits = place(200, "Milk", 10);
    EXPECT_EQ(fits->restingTextLength(), 0u) << "a text that fits is drawn whole";
    EXPECT_EQ(fits->restingText(), "Milk");

    // Held still (labelized) at every width from a word's end to past the next one's start, a
    // long name is cut the same way and never keeps a space before its ellipsis.
    const std::string name = "Brenmoor Caldwell Park Avenue";
    for (const ui::Float width : {100.0, 110.0, 120.0, 130.0, 140.0, 150.0, 160.0, 170.0, 180.0, 190.0}) {
        SCOPED_TRACE(width);
        auto held = place(width, name, 0);
        held->setLabelize(true);
        drain();
        ASSERT_FALSE(held->labelShouldScroll());
        const std::string resting = held->restingText();
        ASSERT_GT(resting.size(), ellipsis.size());
        const std::string start = resting.substr(0, resting.size() - ellipsis.size());
        EXPECT_EQ(resting.substr(start.size()), ellipsis) << resting;
        EXPECT_EQ(name.rfind(start, 0), 0u) << resting;
        EXPECT_NE(start.back(), ' ') << resting;
        EXPECT_LE(textWidth(resting), width + 0.5) << resting;
        held->removeFromSuperview();
    }
}

TEST_F(MarqueeLabelTest, RateSpeedTimesALegByDistance) {
    auto label = place(120, kLongText);
    label->setSpeed(MarqueeLabel::SpeedLimit::rate(40));
    drain();
    EXPECT_DOUBLE_EQ(label->animationDuration(), std::fabs(label->awayOffset()) / 40);
    const double leg = label->animationDuration();
    advance(1 + leg / 4);
    EXPECT_NEAR(x(*label), label->awayOffset() / 4, 0.5);
}

TEST_F(MarqueeLabelTest, LeavingTheWindowStopsAndComingBackRestarts) {
    auto label = place(120, kLongText, 10);
    advance(1 + 3.5);
    ASSERT_LT(x(*label), -10);
    label->removeFromSuperview();
    drain();
    EXPECT_FALSE(scrolling(*label));
    EXPECT_DOUBLE_EQ(x(*label), 0) << "back home at once";
    advance(5);
    EXPECT_DOUBLE_EQ(x(*label), 0);

    window().addSubview(label);
    drain();
    EXPECT_TRUE(scrolling(*label));
    advance(0.5);
    EXPECT_NEAR(x(*label), 0, 0.01) << "starts again with the wait at home";
    advance(0.5 + 3.5);
    EXPECT_LT(x(*label), -10);
}

TEST_F(MarqueeLabelTest, HoldScrollingLetsThePassEndAndReleasingStartsAgain) {
    auto label = place(120, kLongText);
    advance(2);
    label->setHoldScrolling(true);
    EXPECT_TRUE(scrolling(*label)) << "the running pass goes on";
    advance(7);
    EXPECT_FALSE(scrolling(*label)) << "no new pass";
    advance(3);
    EXPECT_DOUBLE_EQ(x(*label), 0);
    label->setHoldScrolling(false);
    EXPECT_TRUE(scrolling(*label));
    advance(1 + 3.5);
    EXPECT_LT(x(*label), -10);
}

TEST_F(MarqueeLabelTest, PauseFreezesMidScrollAndResumeGoesOnFromThere) {
    auto label = place(120, kLongText);
    advance(0.5);
    label->pauseLabel();
    EXPECT_FALSE(label->isPaused()) << "nothing to pause at home";
    advance(2);
    label->pauseLabel();
    ASSERT_TRUE(label->isPaused());
    const double frozen = x(*label);
    EXPECT_LT(frozen, -1);
    advance(10);
    EXPECT_DOUBLE_EQ(x(*label), frozen);
    label->unpauseLabel();
    EXPECT_FALSE(label->isPaused());
    EXPECT_NEAR(x(*label), frozen, 0.01);
    advance(1);
    EXPECT_NEAR(x(*label), frozen + label->awayOffset() / 7, 0.5);
}

TEST_F(MarqueeLabelTest, SameValuesDoNotRestartButLayoutDoes) {
    auto label = place(120, kLongText);
    advance(3);
    const double before = x(*label);
    label->setText(kLongText);
    label->setSpeed(MarqueeLabel::SpeedLimit::duration(7));
    label->setType(MarqueeType::continuous);
    drain();
    EXPECT_DOUBLE_EQ(x(*label), before);
    label->setFrame({20, 100, 130, 21});
    drain();
    EXPECT_DOUBLE_EQ(x(*label), 0) << "a layout pass restarts from home";
}

TEST_F(MarqueeLabelTest, FadeMaskStopsFollowTheSizeAndHalfTheWidthAtMost) {
    auto wide = std::make_shared<MarqueeLabel>(ui::Rect{0, 0, 40, 20}, 7.0, 30.0);
    EXPECT_DOUBLE_EQ(wide->fadeLength(), 20);

    auto label = place(200, kLongText, 10);
    auto mask = std::dynamic_pointer_cast<ui::GradientLayer>(label->layer().mask());
    ASSERT_TRUE(mask);
    EXPECT_NEAR(mask->locations()[1], 10.0 / 200, 1e-6);
    EXPECT_NEAR(mask->locations()[2], 1 - 10.0 / 200, 1e-6);
    EXPECT_DOUBLE_EQ(label->awayOffset(), -(std::ceil(textWidth(kLongText)) + 10)) << "the fade widens the gap";
    label->setFadeLength(20);
    drain();
    EXPECT_NEAR(mask->locations()[1], 10.0 / 200, 1e-6) << "the stops stay until the size changes";
    label->setFrame({20, 100, 160, 21});
    drain();
    EXPECT_NEAR(mask->locations()[1], 20.0 / 160, 1e-6);
}

class MarqueeScreen : public ui::ViewController {
public:
    void viewDidLoad() override {
        label = ui::View::make<MarqueeLabel>(ui::Rect{20, 100, 120, 21});
        label->setText(kLongText);
        view().addSubview(label);
    }
    std::shared_ptr<MarqueeLabel> label;
};

TEST_F(MarqueeLabelTest, ControllerAndApplicationNotifications) {
    auto screen = std::make_shared<MarqueeScreen>();
    show(screen);
    auto& label = *screen->label;
    ASSERT_TRUE(scrolling(label));
    auto other = std::make_shared<ui::ViewController>();

    MarqueeLabel::controllerLabelsLabelize(*other);
    foundation::NotificationCenter::defaultCenter().post(MarqueeLabel::labelizeNotification);
    EXPECT_FALSE(label.labelize()) << "another controller, or none named, changes nothing";
    MarqueeLabel::controllerLabelsLabelize(*screen);
    EXPECT_TRUE(label.labelize());
    EXPECT_FALSE(scrolling(label));
    MarqueeLabel::controllerLabelsAnimate(*screen);
    EXPECT_FALSE(label.labelize());
    EXPECT_TRUE(scrolling(label));

    foundation::NotificationCenter::defaultCenter().post(ui::Application::didEnterBackgroundNotification);
    EXPECT_FALSE(scrolling(label));
    foundation::NotificationCenter::defaultCenter().post(ui::Application::didBecomeActiveNotification);
    EXPECT_TRUE(scrolling(label));
    advance(3);
    MarqueeLabel::restartLabelsOfController(*screen);
    advance(0.5);
    EXPECT_NEAR(x(label), 0, 0.01) << "restarted from home";
}

TEST_F(MarqueeLabelTest, ForwardsTextToTheSublabelAndStaysOneLine) {
    auto label = place(120, "Bread");
    label->setFont(ui::Font::system(20));
    label->setTextColor(ui::Color::redColor());
    label->setNumberOfLines(3);
    label->setAdjustsFontSizeToFitWidth(true);
    EXPECT_EQ(label->sublabel().text(), "Bread");
    EXPECT_EQ(label->text(), "Bread");
    EXPECT_EQ(label->sublabel().font(), ui::Font::system(20));
    EXPECT_EQ(label->sublabel().textColor(), ui::Color::redColor());
    EXPECT_EQ(label->numberOfLines(), 1);
    EXPECT_FALSE(label->adjustsFontSizeToFitWidth());
    EXPECT_EQ(label->sublabel().tag(), MarqueeLabel::kSublabelTag);
    label->setLeadingBuffer(5);
    EXPECT_DOUBLE_EQ(label->intrinsicContentSize().width, label->sublabel().intrinsicContentSize().width + 5);
}

TEST_F(MarqueeLabelTest, TapToScrollAddsAndRemovesItsRecognizer) {
    auto label = place(120, kLongText);
    label->setTapToScroll(true);
    EXPECT_EQ(label->gestureRecognizers().size(), 1u);
    EXPECT_TRUE(label->isUserInteractionEnabled());
    label->setNeedsLayout();
    drain();
    EXPECT_FALSE(scrolling(*label)) << "waits at home for a tap";
    label->setTapToScroll(false);
    EXPECT_TRUE(label->gestureRecognizers().empty());
    EXPECT_FALSE(label->isUserInteractionEnabled());
}

}  // namespace
}  // namespace kartova
