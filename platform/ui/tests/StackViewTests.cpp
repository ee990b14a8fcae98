#include "UiTest.hpp"

#include "ui/app/Window.hpp"
#include "ui/layout/StackView.hpp"

#include <vector>

namespace kartova::ui {
namespace {

using test::UiTest;

class SizedView : public View {
public:
    explicit SizedView(Size size) : size_(size) {}
    Size intrinsicContentSize() const override { return size_; }

private:
    Size size_;
};

class StackViewTest : public UiTest {
protected:
    // A frame-placed row of three views with intrinsic sizes 50×20, 80×30 and 40×10.
    std::shared_ptr<StackView> makeRow(StackViewDistribution distribution, StackViewAlignment alignment) {
        auto stack = std::make_shared<StackView>(Rect{0, 0, 300, 50});
        stack->setDistribution(distribution);
        stack->setAlignment(alignment);
        stack->setSpacing(10);
        for (Size s : {Size{50, 20}, Size{80, 30}, Size{40, 10}}) stack->addArrangedSubview(std::make_shared<SizedView>(s));
        // In a fill row the middle view is the one that stretches.
        stack->arrangedSubviews()[1]->setContentHuggingPriority(249, LayoutConstraintAxis::horizontal);
        return stack;
    }

    static std::vector<Rect> frames(const StackView& stack) {
        std::vector<Rect> out;
        for (const auto& v : stack.arrangedSubviews()) out.push_back(v->frame());
        return out;
    }
};

TEST_F(StackViewTest, DistributionsAlongTheAxis) {
    struct Case {
        const char* name;
        StackViewDistribution distribution;
        std::vector<Rect> frames;
    };
    const double third = 280.0 / 3;
    const std::vector<Case> cases = {
        {"fill", StackViewDistribution::fill, {{0, 0, 50, 50}, {60, 0, 190, 50}, {260, 0, 40, 50}}},
        {"fill equally",
         StackViewDistribution::fillEqually,
         {{0, 0, third, 50}, {third + 10, 0, third, 50}, {2 * third + 20, 0, third, 50}}},
        {"equal spacing", StackViewDistribution::equalSpacing, {{0, 0, 50, 50}, {115, 0, 80, 50}, {260, 0, 40, 50}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto stack = makeRow(c.distribution, StackViewAlignment::fill);
        stack->layoutIfNeeded();
        const auto got = frames(*stack);
        ASSERT_EQ(got.size(), c.frames.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].minX(), c.frames[i].minX(), 1e-5) << i;
            EXPECT_NEAR(got[i].width(), c.frames[i].width(), 1e-5) << i;
            EXPECT_EQ(got[i].minY(), c.frames[i].minY()) << i;
            EXPECT_EQ(got[i].height(), c.frames[i].height()) << i;
        }
    }
}

TEST_F(StackViewTest, AlignmentAcrossTheAxis) {
    struct Case {
        const char* name;
        StackViewAlignment alignment;
        std::vector<std::pair<double, double>> yAndHeight;
    };
    const std::vector<Case> cases = {
        {"fill", StackViewAlignment::fill, {{0, 50}, {0, 50}, {0, 50}}},
        {"top", StackViewAlignment::top, {{0, 20}, {0, 30}, {0, 10}}},
        {"centre", StackViewAlignment::center, {{15, 20}, {10, 30}, {20, 10}}},
        {"bottom", StackViewAlignment::bottom, {{30, 20}, {20, 30}, {40, 10}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto stack = makeRow(StackViewDistribution::fillEqually, c.alignment);
        stack->layoutIfNeeded();
        const auto got = frames(*stack);
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].minY(), c.yAndHeight[i].first) << i;
            EXPECT_EQ(got[i].height(), c.yAndHeight[i].second) << i;
        }
    }
}

TEST_F(StackViewTest, HiddenArrangedViewsCollapseAndComeBack) {
    auto stack = makeRow(StackViewDistribution::fillEqually, StackViewAlignment::fill);
    stack->layoutIfNeeded();
    const auto middle = stack->arrangedSubviews()[1];
    middle->setHidden(true);
    stack->layoutIfNeeded();
    auto got = frames(*stack);
    EXPECT_EQ(got[0], (Rect{0, 0, 145, 50}));
    EXPECT_EQ(got[1].width(), 0);
    EXPECT_EQ(got[2], (Rect{155, 0, 145, 50}));

    middle->setHidden(false);
    stack->layoutIfNeeded();
    EXPECT_NEAR(frames(*stack)[2].minX(), 2 * 280.0 / 3 + 20, 1e-5);
}

TEST_F(StackViewTest, HidingInsideAnAnimationBlockAnimatesTheOthers) {
    auto window = std::make_shared<Window>(Rect{0, 0, 375, 667});
    window->makeKeyAndVisible();
    auto stack = makeRow(StackViewDistribution::fillEqually, StackViewAlignment::fill);
    window->addSubview(stack);
    drain();
    const auto last = stack->arrangedSubviews()[2];
    const double before = last->center().x;
    View::animate(0.5, 0, animationCurveLinear, [&] {
        stack->arrangedSubviews()[1]->setHidden(true);
        stack->layoutIfNeeded();
    });
    EXPECT_EQ(last->frame(), (Rect{155, 0, 145, 50}));
    advance(0.25);
    const Point mid = std::get<Point>(last->layer().presentationValue("position"));
    EXPECT_NEAR(mid.x, (before + last->center().x) / 2, 1e-6);
}

TEST_F(StackViewTest, AVerticalStackSizedByItsContent) {
    auto container = View::make(Rect{0, 0, 320, 480});
    auto stack = std::make_shared<StackView>();
    stack->setTranslatesAutoresizingMaskIntoConstraints(false);
    container->addSubview(stack);
    stack->setAxis(LayoutConstraintAxis::vertical);
    stack->setAlignment(StackViewAlignment::leading);
    stack->setSpacing(4);
    auto first = std::make_shared<SizedView>(Size{50, 20});
    auto second = std::make_shared<SizedView>(Size{80, 30});
    stack->addArrangedSubview(first);
    stack->addArrangedSubview(second);
    LayoutConstraint::activate({stack->leftAnchor().constraintEqualTo(container->leftAnchor(), 16),
                                stack->topAnchor().constraintEqualTo(container->topAnchor(), 8)});
    container->layoutIfNeeded();
    EXPECT_EQ(stack->frame(), (Rect{16, 8, 80, 54}));
    EXPECT_EQ(first->frame(), (Rect{0, 0, 50, 20}));
    EXPECT_EQ(second->frame(), (Rect{0, 24, 80, 30}));

    // Removing a view from the stack's subviews stops arranging it.
    second->removeFromSuperview();
    container->layoutIfNeeded();
    EXPECT_EQ(stack->arrangedSubviews().size(), 1u);
    EXPECT_EQ(stack->frame(), (Rect{16, 8, 50, 20}));
}

TEST_F(StackViewTest, RowsRunFromTheRightInRightToLeftLayouts) {
    auto stack = makeRow(StackViewDistribution::fillEqually, StackViewAlignment::fill);
    stack->setSemanticContentAttribute(SemanticContentAttribute::forceRightToLeft);
    stack->setSpacing(11);  // rebuilds with the direction in force
    stack->layoutIfNeeded();
    const auto got = frames(*stack);
    EXPECT_NEAR(got[0].maxX(), 300, 1e-6);
    EXPECT_NEAR(got[2].minX(), 0, 1e-6);
    EXPECT_NEAR(got[0].minX() - got[1].maxX(), 11, 1e-6);
}

}  // namespace
}  // namespace kartova::ui
