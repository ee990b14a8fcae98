#include "UiTest.hpp"

#include "ui/animation/Animation.hpp"
#include "ui/animation/Transaction.hpp"
#include "ui/layers/Layer.hpp"
#include "ui/layers/ShapeLayers.hpp"

#include <cmath>
#include <string>
#include <vector>

namespace kartova::ui {
namespace {

double opacityNow(const Layer& layer) { return std::get<double>(layer.presentationValue("opacity")); }

class AnimationTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        root = Layer::create();
        layer = Layer::create();
        root->addSublayer(layer);
    }

    BasicAnimation fade(double from, double to, double duration) {
        BasicAnimation a("opacity");
        a.fromValue = from;
        a.toValue = to;
        a.duration = duration;
        a.timingFunction = MediaTimingFunction::linear();
        return a;
    }

    // Records every stop with its time and flag.
    std::function<void(bool)> recorder(const std::string& name) {
        return [this, name](bool finished) { stops.push_back({name, finished, now()}); };
    }

    struct Stop {
        std::string name;
        bool finished;
        double at;
    };
    std::vector<Stop> stops;
    std::shared_ptr<Layer> root;
    std::shared_ptr<Layer> layer;
};

TEST(MediaTimingFunctionTest, NamedCurves) {
    struct Case {
        MediaTimingFunction f;
        double x, y;
    };
    const Case cases[] = {
        {MediaTimingFunction::linear(), 0.3, 0.3},
        {MediaTimingFunction::easeInEaseOut(), 0.5, 0.5},  // symmetric
        {MediaTimingFunction::easeIn(), 0.0, 0.0},
        {MediaTimingFunction::easeOut(), 1.0, 1.0},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.f.solve(c.x), c.y, 1e-9);
    EXPECT_LT(MediaTimingFunction::easeIn().solve(0.5), 0.5);
    EXPECT_GT(MediaTimingFunction::easeOut().solve(0.5), 0.5);
    EXPECT_NEAR(MediaTimingFunction::easeInEaseOut().solve(0.25), 1 - MediaTimingFunction::easeInEaseOut().solve(0.75),
                1e-9);
    // A point on the curve: the parameter t = 0.5 of (0.42, 0), (0.58, 1) sits at x = y = 0.5, and
    // t = 0.25 at x = 0.274375, y = 0.15625.
    EXPECT_NEAR(MediaTimingFunction::easeInEaseOut().solve(0.274375), 0.15625, 1e-7);
    EXPECT_EQ(MediaTimingFunction::easeOut().controlPoint(2), (Point{0.58, 1}));
    EXPECT_EQ(MediaTimingFunction::easeOut().controlPoint(3), (Point{1, 1}));
}

TEST_F(AnimationTest, BasicAnimationInterpolatesOnTheClockAndStopsExactlyAtItsEnd) {
    const double start = now();
    auto a = fade(0, 1, 1.0);
    a.onStop = recorder("fade");
    layer->addAnimation(a, "fade");
    EXPECT_EQ(layer->opacity(), 1);  // the model is untouched
    advance(0.25);
    EXPECT_NEAR(opacityNow(*layer), 0.25, 1e-9);
    advance(0.5);
    EXPECT_NEAR(opacityNow(*layer), 0.75, 1e-9);
    EXPECT_TRUE(stops.empty());
    advance(2.0);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_TRUE(stops[0].finished);
    EXPECT_NEAR(stops[0].at, start + 1.0, 1e-9);  // woken at the end, not at the end of the step
    EXPECT_EQ(layer->animation("fade"), nullptr);
    EXPECT_EQ(opacityNow(*layer), 1);
}

TEST_F(AnimationTest, ReplacementRemovalAndLeavingEndUnfinished) {
    auto first = fade(0, 1, 1.0);
    first.onStop = recorder("first");
    layer->addAnimation(first, "fade");
    advance(0.5);
    auto second = fade(1, 0, 1.0);
    second.onStop = recorder("second");
    layer->addAnimation(second, "fade");
    EXPECT_TRUE(stops.empty());  // stop calls wait for the next turn
    drain();
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].name, "first");
    EXPECT_FALSE(stops[0].finished);

    layer->removeAnimation("fade");
    drain();
    ASSERT_EQ(stops.size(), 2u);
    EXPECT_EQ(stops[1].name, "second");
    EXPECT_FALSE(stops[1].finished);

    // Unkeyed animations never replace each other.
    auto a = fade(0, 1, 1), b = fade(0, 1, 1);
    a.onStop = recorder("a");
    b.onStop = recorder("b");
    layer->addAnimation(a);
    layer->addAnimation(b);
    advance(1.0);
    ASSERT_EQ(stops.size(), 4u);
    EXPECT_TRUE(stops[2].finished);
    EXPECT_TRUE(stops[3].finished);
}

TEST_F(AnimationTest, RepeatAutoreverseAndFillForwards) {
    auto a = fade(0, 1, 1.0);
    a.autoreverses = true;
    a.repeatCount = 2;
    a.removedOnCompletion = false;
    a.fillMode = FillMode::forwards;
    a.onStop = recorder("r");
    layer->setOpacity(0.5);
    layer->addAnimation(a, "r");
    struct Sample {
        double step;
        double expected;
    };
    const Sample samples[] = {{0.25, 0.25}, {1.0, 0.75}, {0.5, 0.25}, {0.5, 0.25}, {1.0, 0.75}, {0.25, 0.5}};
    for (const auto& s : samples) {
        advance(s.step);
        EXPECT_NEAR(opacityNow(*layer), s.expected, 1e-9);
    }
    advance(0.5);  // 4 s in: ended, back at the from value and held there
    EXPECT_NEAR(opacityNow(*layer), 0.0, 1e-9);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_TRUE(stops[0].finished);
    EXPECT_NE(layer->animation("r"), nullptr);  // kept, not removed on completion
}

TEST_F(AnimationTest, BeginTimeInTheFutureAndFillBackwards) {
    auto a = fade(0.2, 1, 1.0);
    a.beginTime = layer->currentTime() + 0.5;
    layer->addAnimation(a, "late");
    EXPECT_EQ(opacityNow(*layer), 1);  // not in effect yet, no backwards fill
    auto b = a;
    b.fillMode = FillMode::backwards;
    layer->addAnimation(b, "late");
    EXPECT_NEAR(opacityNow(*layer), 0.2, 1e-9);
    advance(1.0);
    EXPECT_NEAR(opacityNow(*layer), 0.6, 1e-9);
}

TEST_F(AnimationTest, FromToByResolution) {
    layer->setPosition({10, 10});
    struct Case {
        AnimValue from, to, by;
        Point start, end;
    };
    const Case cases[] = {
        {Point{0, 0}, Point{100, 0}, {}, {0, 0}, {100, 0}},
        {Point{0, 0}, {}, Point{5, 5}, {0, 0}, {5, 5}},
        {{}, Point{100, 0}, Point{50, 0}, {50, 0}, {100, 0}},
        {Point{0, 0}, {}, {}, {0, 0}, {10, 10}},
        {{}, Point{100, 0}, {}, {10, 10}, {100, 0}},
        {{}, {}, Point{1, 2}, {10, 10}, {11, 12}},
    };
    for (const auto& c : cases) {
        BasicAnimation a("position");
        a.fromValue = c.from;
        a.toValue = c.to;
        a.byValue = c.by;
        a.duration = 1;
        a.timingFunction = MediaTimingFunction::linear();
        EXPECT_EQ(std::get<Point>(a.valueAt(0, layer->position())), c.start);
        EXPECT_EQ(std::get<Point>(a.valueAt(1, layer->position())), c.end);
    }
}

TEST_F(AnimationTest, SpringFollowsTheClosedFormOscillator) {
    struct Case {
        double mass, stiffness, damping, velocity, t, expected;
    };
    const Case cases[] = {
        // Critically damped: x = (1 + 10t) e^{-10t}.
        {1, 100, 20, 0, 0.1, 1 - 2 * std::exp(-1.0)},
        // Underdamped, zeta 0.1: x = e^{-t}(cos(wd t) + sin(wd t)/wd * 1), wd = sqrt(99).
        {1, 100, 2, 0, 0.2, 1 - std::exp(-0.2) * (std::cos(std::sqrt(99.0) * 0.2) +
                                                  std::sin(std::sqrt(99.0) * 0.2) / std::sqrt(99.0))},
        // Overdamped, zeta 1.25: roots -5 and -20.
        {1, 100, 25, 0, 0.1, 1 - (4.0 / 3.0 * std::exp(-0.5) - 1.0 / 3.0 * std::exp(-2.0))},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(SpringAnimation::springProgress(c.t, c.mass, c.stiffness, c.damping, c.velocity), c.expected,
                    1e-9);
    }
    SpringAnimation s("position.x");
    s.fromValue = 0.0;
    s.toValue = 100.0;
    s.stiffness = 100;
    s.damping = 2;
    layer->addAnimation(s, "spring");
    const auto added = layer->animation("spring");
    EXPECT_GT(added->duration, 3.0);  // zero duration became the settling time
    advance(0.2);
    const double x = std::get<double>(layer->presentationValue("position.x"));
    EXPECT_NEAR(x, 100 * cases[1].expected, 1e-6);
    advance(0.15);  // past the first peak: overshoot
    EXPECT_GT(std::get<double>(layer->presentationValue("position.x")), 100);
}

TEST_F(AnimationTest, KeyframesWithKeyTimesAndSegmentTiming) {
    KeyframeAnimation k("position.x");
    k.values = {0.0, 100.0, 50.0};
    k.keyTimes = {0, 0.25, 1};
    k.timingFunctions = {MediaTimingFunction::linear(), MediaTimingFunction::easeIn()};
    k.duration = 4;
    layer->addAnimation(k, "k");
    const auto x = [&] { return std::get<double>(layer->presentationValue("position.x")); };
    advance(0.5);
    EXPECT_NEAR(x(), 50, 1e-9);
    advance(0.5);
    EXPECT_NEAR(x(), 100, 1e-9);
    advance(1.5);  // half of the second segment, eased in: less than half the way
    EXPECT_GT(x(), 75);
    EXPECT_NEAR(x(), 100 - 50 * MediaTimingFunction::easeIn().solve(0.5), 1e-9);
    KeyframeAnimation d = k;
    d.calculationMode = KeyframeAnimation::CalculationMode::discrete;
    EXPECT_EQ(std::get<double>(d.valueAt(1.5, 0.0)), 100);
}

TEST_F(AnimationTest, GroupMembersShareTheGroupTimeAndDuration) {
    AnimationGroup group;
    auto move = std::make_shared<BasicAnimation>("position.x");
    move->fromValue = 0.0;
    move->toValue = 100.0;
    move->timingFunction = MediaTimingFunction::linear();
    auto fadeOut = std::make_shared<BasicAnimation>(fade(1, 0, 0.5));
    group.animations = {move, fadeOut};
    group.duration = 2;
    group.onStop = [this](bool finished) { stops.push_back({"group", finished, now()}); };
    layer->addAnimation(group, "g");
    advance(1.0);
    EXPECT_NEAR(std::get<double>(layer->presentationValue("position.x")), 50, 1e-9);
    EXPECT_EQ(opacityNow(*layer), 1);  // the fade ended at 0.5 and does not fill
    advance(1.0);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_TRUE(stops[0].finished);
}

TEST_F(AnimationTest, PauseAndResumeThroughLayerTime) {
    layer->addAnimation(fade(0, 1, 1.0), "fade");
    advance(0.3);
    // Pause: freeze the layer's time where it is.
    const double paused = layer->convertTime(now(), nullptr);
    layer->setSpeed(0);
    layer->setTimeOffset(paused);
    advance(5.0);
    EXPECT_NEAR(opacityNow(*layer), 0.3, 1e-9);
    EXPECT_NE(layer->animation("fade"), nullptr);
    // Resume: continue from where it stopped.
    layer->setSpeed(1);
    layer->setTimeOffset(0);
    layer->setBeginTime(0);
    layer->setBeginTime(layer->convertTime(now(), nullptr) - paused);
    advance(0.2);
    EXPECT_NEAR(opacityNow(*layer), 0.5, 1e-9);
    advance(0.5);
    EXPECT_EQ(layer->animation("fade"), nullptr);
}

TEST_F(AnimationTest, TransactionCompletionWaitsForEveryAnimation) {
    std::vector<double> done;
    Transaction::begin();
    Transaction::setCompletionBlock([&] { done.push_back(now()); });
    const double start = now();
    layer->addAnimation(fade(0, 1, 0.5), "a");
    layer->addAnimation(fade(0, 1, 1.0), "b");
    Transaction::commit();
    advance(0.75);
    EXPECT_TRUE(done.empty());
    advance(0.5);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_NEAR(done[0], start + 1.0, 1e-9);

    // Nothing added: completes on the next turn.
    Transaction::begin();
    Transaction::setCompletionBlock([&] { done.push_back(-1); });
    Transaction::commit();
    EXPECT_EQ(done.size(), 1u);
    drain();
    EXPECT_EQ(done.size(), 2u);
}

TEST_F(AnimationTest, TheTurnsOwnTransactionCompletesAfterTheTurn) {
    int done = 0;
    Transaction::setCompletionBlock([&] { ++done; });
    layer->addAnimation(fade(0, 1, 0.5), "a");
    drain();
    EXPECT_EQ(done, 0);
    advance(0.5);
    EXPECT_EQ(done, 1);
    Transaction::setCompletionBlock([&] { ++done; });  // nothing added: the next turn
    drain();
    EXPECT_EQ(done, 2);
}

TEST_F(AnimationTest, TransactionDurationFillsAnimationsWithoutOne) {
    Transaction::begin();
    Transaction::setAnimationDuration(3);
    BasicAnimation a("opacity");
    a.fromValue = 0.0;
    layer->addAnimation(a, "a");
    Transaction::commit();
    EXPECT_EQ(layer->animation("a")->duration, 3);
    layer->addAnimation(a, "b");
    EXPECT_EQ(layer->animation("b")->duration, 0.25);
}

TEST_F(AnimationTest, ImplicitActionsOnCommittedStandaloneLayers) {
    layer->setOpacity(0.5);  // not committed yet: no action
    EXPECT_TRUE(layer->animationKeys().empty());
    drain();
    layer->setOpacity(0);
    ASSERT_NE(layer->animation("opacity"), nullptr);
    EXPECT_EQ(layer->animation("opacity")->duration, 0.25);
    advance(0.125);
    const double mid = opacityNow(*layer);
    EXPECT_GT(mid, 0);
    EXPECT_LT(mid, 0.5);

    Transaction::begin();
    Transaction::setDisableActions(true);
    layer->setCornerRadius(8);
    Transaction::commit();
    EXPECT_EQ(layer->animation("cornerRadius"), nullptr);

    auto shape = ShapeLayer::create();
    root->addSublayer(shape);
    drain();
    shape->setStrokeEnd(0.5);
    EXPECT_NE(shape->animation("strokeEnd"), nullptr);
    shape->setStrokeEnd(0.5);  // same value: no new action
}

TEST_F(AnimationTest, PresentationCopiesTheLayerTypeAndAppliesSubKeys) {
    auto shape = ShapeLayer::create();
    root->addSublayer(shape);
    shape->setPath(Path::rect({0, 0, 10, 10}));
    BasicAnimation a("transform.scale");
    a.fromValue = 1.0;
    a.toValue = 3.0;
    a.duration = 1;
    a.timingFunction = MediaTimingFunction::linear();
    shape->addAnimation(a, "scale");
    advance(0.5);
    auto p = shape->presentation();
    ASSERT_NE(std::dynamic_pointer_cast<ShapeLayer>(p), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<ShapeLayer>(p)->path(), shape->path());
    EXPECT_NEAR(p->transform().m11, 2, 1e-9);
    EXPECT_NEAR(p->transform().m22, 2, 1e-9);
    EXPECT_TRUE(shape->transform().isIdentity());
}

TEST_F(AnimationTest, DelegateHearsStartAfterTheDelayAndStop) {
    struct Recorder : AnimationDelegate {
        std::vector<std::string> calls;
        void animationDidStart(const Animation&) override { calls.push_back("start"); }
        void animationDidStop(const Animation&, bool finished) override {
            calls.push_back(finished ? "stop:finished" : "stop:cancelled");
        }
    };
    auto recorder = std::make_shared<Recorder>();
    auto a = fade(0, 1, 1);
    a.beginTime = layer->currentTime() + 0.5;
    a.delegate = recorder;
    layer->addAnimation(a, "a");
    advance(0.4);
    EXPECT_TRUE(recorder->calls.empty());
    advance(0.2);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"start"}));
    advance(1.0);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"start", "stop:finished"}));
}

}  // namespace
}  // namespace kartova::ui
