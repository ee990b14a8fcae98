#include "kartova/elements/widgets/RangeSeekSlider.hpp"

#include "support/ScreenTest.hpp"

#include "haptics/Feedback.hpp"
#include "ui/app/Window.hpp"
#include "ui/layers/Layer.hpp"
#include "ui/layers/ShapeLayers.hpp"
#include "ui/testkit/TouchDriver.hpp"
#include "ui/views/View.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kartova {
namespace {

// What the slider tells its owner, in order.
class RangeSliderRecorder : public RangeSeekSliderDelegate {
public:
    std::vector<std::string> calls;
    std::vector<std::pair<ui::Float, ui::Float>> ranges;
    std::optional<std::string> minText;

    void rangeSeekSliderDidChange(RangeSeekSlider&, ui::Float minValue, ui::Float maxValue) override {
        calls.push_back("change");
        ranges.emplace_back(minValue, maxValue);
    }
    void didStartTouches(RangeSeekSlider&) override { calls.push_back("start"); }
    void didEndTouches(RangeSeekSlider&) override { calls.push_back("end"); }
    std::optional<std::string> stringForMinValue(RangeSeekSlider&, ui::Float) override { return minText; }
};

class RangeSlider : public test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        slider = ui::View::make<RangeSeekSlider>(ui::Rect{kOriginX, kOriginY, 300, 65});
        window().addSubview(slider);
        recorder = std::make_shared<RangeSliderRecorder>();
        slider->delegate = recorder;
        slider->setNeedsLayout();
        slider->layoutIfNeeded();
    }

    // The x in the slider of a value, as the slider maps a touch back to a value (from the right
    // end when it reads right to left).
    ui::Float touchX(ui::Float value) const {
        const auto line = slider->sliderLine()->frame();
        const auto x = line.minX() + slider->handleDiameter() / 2 +
                       (value - slider->minValue()) / (slider->maxValue() - slider->minValue()) * line.width();
        const bool mirrored = slider->effectiveUserInterfaceLayoutDirection() == ui::LayoutDirection::rightToLeft;
        return mirrored ? slider->bounds().width() - x : x;
    }
    // Drags by touch from a point of the slider to the x of `toValue`, in a few moves.
    void drag(ui::Point from, ui::Float toValue) {
        const auto finger = touch().down({kOriginX + from.x, kOriginY + from.y});
        const auto toX = touchX(toValue);
        for (int step = 1; step <= 4; ++step) {
            touch().move(finger, {kOriginX + from.x + (toX - from.x) * step / 4, kOriginY + from.y});
        }
        touch().up(finger);
    }
    ui::Point leftHandle() const { return slider->leftHandle()->position(); }
    ui::Point rightHandle() const { return slider->rightHandle()->position(); }

    static constexpr ui::Float kOriginX = 20;
    static constexpr ui::Float kOriginY = 200;
    std::shared_ptr<RangeSeekSlider> slider;
    std::shared_ptr<RangeSliderRecorder> recorder;
};

TEST_F(RangeSlider, LaysOutLineHandlesAndLabels) {
    const auto line = slider->sliderLine()->frame();
    EXPECT_EQ(line, (ui::Rect{16, 32.5, 268, 1}));
    EXPECT_EQ(leftHandle(), (ui::Point{16, 33}));
    EXPECT_EQ(rightHandle(), (ui::Point{284, 33}));
    EXPECT_EQ(slider->leftHandle()->frame().size, (ui::Size{16, 16}));
    EXPECT_EQ(slider->minLabel()->plainText(), "0");
    EXPECT_EQ(slider->maxLabel()->plainText(), "100");
    EXPECT_EQ(slider->intrinsicContentSize(), (ui::Size{ui::kNoIntrinsicMetric, 65}));
    // Labels sit above their handles.
    EXPECT_LT(slider->minLabel()->frame().maxY(), slider->leftHandle()->frame().minY());
    EXPECT_EQ(slider->accessibilityElementCount(), 2u);
}

TEST_F(RangeSlider, DraggedHandleGrowsAndLiftsItsLabel) {
    const auto restingLabelY = slider->maxLabel()->frame().midY();
    const auto finger = touch().down({kOriginX + rightHandle().x, kOriginY + rightHandle().y});
    EXPECT_EQ(slider->handleTracking(), RangeSeekSlider::HandleTracking::right);
    EXPECT_EQ(slider->rightHandle()->transform(), ui::Transform3D::scale(1.7, 1.7, 1));
    EXPECT_LT(slider->maxLabel()->frame().midY(), restingLabelY);
    touch().up(finger);
    EXPECT_EQ(slider->rightHandle()->transform(), ui::Transform3D::identity());
    EXPECT_EQ(slider->handleTracking(), RangeSeekSlider::HandleTracking::none);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"start", "end"}));

    int made = 0;
    const auto other = RangeSeekSlider::make({0, 0, 200, 65}, [&](RangeSeekSlider& s) {
        ++made;
        s.setMaxValue(50);
    });
    EXPECT_EQ(made, 1);
    EXPECT_EQ(other->maxValue(), 50);
}

TEST_F(RangeSlider, SelectedValuesStayInBoundsAndMoveOnlyOnRefresh) {
    slider->setSelectedMinValue(-5);
    EXPECT_EQ(slider->selectedMinValue(), 0);
    slider->setSelectedMaxValue(140);
    EXPECT_EQ(slider->selectedMaxValue(), 100);
    slider->setSelectedMinValue(25);
    EXPECT_EQ(leftHandle().x, 16);  // not yet drawn
    slider->refresh();
    EXPECT_EQ(leftHandle().x, 16 + 0.25 * 268);
    EXPECT_EQ(slider->minLabel()->plainText(), "25");
    // Changes made in code are not reported.
    EXPECT_TRUE(recorder->calls.empty());

    slider->setMinDistance(-3);
    EXPECT_EQ(slider->minDistance(), 0);
    slider->setMaxDistance(-3);
    EXPECT_EQ(slider->maxDistance(), std::numeric_limits<ui::Float>::max());
}

TEST_F(RangeSlider, DraggingEachHandleReportsTheRange) {
    drag(leftHandle(), 30);
    EXPECT_NEAR(slider->selectedMinValue(), 30, 1e-9);
    EXPECT_EQ(slider->selectedMaxValue(), 100);
    ASSERT_GE(recorder->calls.size(), 3u);
    EXPECT_EQ(recorder->calls.front(), "start");
    EXPECT_EQ(recorder->calls.back(), "end");
    EXPECT_NEAR(recorder->ranges.back().first, 30, 1e-9);
    EXPECT_EQ(slider->handleTracking(), RangeSeekSlider::HandleTracking::none);

    drag(rightHandle(), 70);
    EXPECT_NEAR(slider->selectedMaxValue(), 70, 1e-9);
    EXPECT_NEAR(slider->selectedMinValue(), 30, 1e-9);
    EXPECT_NEAR(rightHandle().x, 16 + 0.7 * 268, 1e-9);

    // Past the bounds and past each other: held at the bound and at the other handle.
    drag(rightHandle(), 180);
    EXPECT_EQ(slider->selectedMaxValue(), 100);
    drag(leftHandle(), 120);
    EXPECT_EQ(slider->selectedMinValue(), 100);
    drag(leftHandle(), -50);
    EXPECT_EQ(slider->selectedMinValue(), 0);
}

TEST_F(RangeSlider, DistanceRulesHoldTheDraggedHandle) {
    slider->setMinDistance(10);
    drag(leftHandle(), 95);
    EXPECT_EQ(slider->selectedMinValue(), 90);
    EXPECT_EQ(slider->selectedMaxValue(), 100);

    slider->setMinDistance(0);
    slider->setMaxDistance(20);
    slider->setSelectedMinValue(10);
    slider->refresh();
    drag(rightHandle(), 80);
    EXPECT_EQ(slider->selectedMaxValue(), 30);
    EXPECT_EQ(slider->selectedMinValue(), 10);
}

TEST_F(RangeSlider, WhichHandleATouchTakes) {
    // On the slider but far from both handles: nothing starts.
    drag({150, 33}, 50);
    EXPECT_TRUE(recorder->calls.empty());
    EXPECT_EQ(slider->selectedMinValue(), 0);
    EXPECT_EQ(slider->selectedMaxValue(), 100);

    // Half-way between two close handles: the right one.
    slider->setSelectedMinValue(40);
    slider->setSelectedMaxValue(50);
    slider->refresh();
    const auto middle = (leftHandle().x + rightHandle().x) / 2;
    drag({middle, 33}, 60);
    EXPECT_NEAR(slider->selectedMaxValue(), 60, 1e-9);
    EXPECT_EQ(slider->selectedMinValue(), 40);

    // Both handles stacked at the right end: the left one, so they can be parted.
    slider->setSelectedMinValue(100);
    slider->setSelectedMaxValue(100);
    slider->refresh();
    drag(rightHandle(), 80);
    EXPECT_NEAR(slider->selectedMinValue(), 80, 1e-9);
    EXPECT_EQ(slider->selectedMaxValue(), 100);
}

TEST_F(RangeSlider, SingleHandleModeGoesDownToTheMinimum) {
    slider->setDisableRange(true);
    EXPECT_TRUE(slider->leftHandle()->isHidden());
    slider->setSelectedMinValue(40);
    slider->refresh();
    EXPECT_TRUE(slider->minLabel()->isHidden());
    drag(rightHandle(), 20);
    EXPECT_NEAR(slider->selectedMaxValue(), 20, 1e-9);
    EXPECT_EQ(slider->selectedMinValue(), 40);
}

TEST_F(RangeSlider, StepsSnapAndPlayTheSelectionHaptic) {
    const auto selections = [] {
        const auto played = haptics::playedFeedback();
        return std::count(played.begin(), played.end(), std::string("selection"));
    };
    slider->enableStep = true;
    slider->step = 5;
    struct Case {
        ui::Float value;
        ui::Float snapped;
    };
    for (const auto& c : {Case{12.4, 10}, Case{12.5, 15}, Case{7.5, 10}}) {
        slider->setSelectedMinValue(c.value);
        slider->refresh();
        EXPECT_EQ(slider->selectedMinValue(), c.snapped) << c.value;
    }
    // The first snap after creation plays nothing; then every change of a snapped value does.
    const auto before = selections();
    slider->setSelectedMinValue(21);
    slider->refresh();
    EXPECT_EQ(selections(), before + 1);
    slider->refresh();
    EXPECT_EQ(selections(), before + 1);

    // A drag snaps too.
    drag(rightHandle(), 63);
    EXPECT_EQ(slider->selectedMaxValue(), 65);

    // Accessibility steps move a handle by the step.
    slider->accessibilityElementAt(0)->accessibilityIncrement();
    EXPECT_EQ(slider->selectedMinValue(), 25);
    EXPECT_EQ(slider->accessibilityElementAt(0)->accessibilityValue, "25");
    slider->step = 0;
    slider->accessibilityElementAt(1)->accessibilityDecrement();
    EXPECT_EQ(slider->selectedMaxValue(), 65);
}

TEST_F(RangeSlider, CloseLabelsArePushedApart) {
    slider->setSelectedMinValue(50);
    slider->setSelectedMaxValue(52);
    slider->refresh();
    slider->refresh();  // positions use the sizes measured by the previous update
    const auto minFrame = slider->minLabel()->frame();
    const auto maxFrame = slider->maxLabel()->frame();
    EXPECT_NEAR(maxFrame.minX() - minFrame.maxX(), 8, 1e-9);
    EXPECT_NEAR((minFrame.midX() + maxFrame.midX()) / 2, (leftHandle().x + rightHandle().x) / 2, 1e-9);

    // Pushed past the left edge: the pair starts at 0.
    recorder->minText = "a long lower bound";
    slider->setSelectedMinValue(0);
    slider->setSelectedMaxValue(0);
    slider->refresh();
    slider->refresh();
    EXPECT_EQ(slider->minLabel()->frame().minX(), 0);
    EXPECT_NEAR(slider->maxLabel()->frame().minX(), slider->minLabel()->frame().width() + 8, 1e-9);

    // Fixed labels stay over the ends whatever the handles do.
    slider->labelsFixed = true;
    slider->setSelectedMaxValue(60);
    slider->refresh();
    slider->refresh();
    EXPECT_NEAR(slider->maxLabel()->frame().midX(), 284, 1e-9);
}

// Right to left the slider is its own mirror image: the minimum's handle and label at the right
// end, a drag towards the left raises a value, and labels pushed apart or fixed keep to their
// mirrored sides.
TEST_F(RangeSlider, RightToLeftMirrorsHandlesLabelsAndDrags) {
    slider->setSemanticContentAttribute(ui::SemanticContentAttribute::forceRightToLeft);
    slider->setNeedsLayout();
    slider->layoutIfNeeded();
    EXPECT_EQ(leftHandle(), (ui::Point{284, 33})) << "the minimum at the right end";
    EXPECT_EQ(rightHandle(), (ui::Point{16, 33}));

    slider->setSelectedMinValue(25);
    slider->setSelectedMaxValue(70);
    slider->refresh();
    slider->refresh();
    EXPECT_NEAR(leftHandle().x, 300 - (16 + 0.25 * 268), 1e-9);
    EXPECT_NEAR(rightHandle().x, 300 - (16 + 0.7 * 268), 1e-9);
    const auto between = slider->sliderLineBetweenHandles()->frame();
    EXPECT_NEAR(between.minX(), rightHandle().x, 1e-9);
    EXPECT_NEAR(between.width(), leftHandle().x - rightHandle().x, 1e-9);
    EXPECT_NEAR(slider->minLabel()->frame().midX(), leftHandle().x, 1e-9) << "each label over its handle";
    EXPECT_NEAR(slider->maxLabel()->frame().midX(), rightHandle().x, 1e-9);

    drag(leftHandle(), 40);
    EXPECT_NEAR(slider->selectedMinValue(), 40, 1e-9);
    EXPECT_NEAR(leftHandle().x, 300 - (16 + 0.4 * 268), 1e-9);
    drag(rightHandle(), 90);
    EXPECT_NEAR(slider->selectedMaxValue(), 90, 1e-9);
    EXPECT_LT(rightHandle().x, leftHandle().x);
    EXPECT_EQ(recorder->calls.back(), "end");

    // Close labels part with the minimum's on the right; pushed past the right edge, the pair
    // ends there.
    slider->setSelectedMinValue(50);
    slider->setSelectedMaxValue(52);
    slider->refresh();
    slider->refresh();
    EXPECT_NEAR(slider->minLabel()->frame().minX() - slider->maxLabel()->frame().maxX(), 8, 1e-9);
    recorder->minText = "a long lower bound";
    slider->setSelectedMinValue(0);
    slider->setSelectedMaxValue(0);
    slider->refresh();
    slider->refresh();
    EXPECT_NEAR(slider->minLabel()->frame().maxX(), 300, 1e-9);
    EXPECT_NEAR(slider->minLabel()->frame().minX() - slider->maxLabel()->frame().maxX(), 8, 1e-9);

    // Fixed labels: the minimum's over the right end, the maximum's over the left.
    recorder->minText.reset();
    slider->labelsFixed = true;
    slider->setSelectedMaxValue(60);
    slider->refresh();
    slider->refresh();
    EXPECT_NEAR(slider->minLabel()->frame().midX(), 284, 1e-9);
    EXPECT_NEAR(slider->maxLabel()->frame().midX(), 16, 1e-9);
}

TEST_F(RangeSlider, InitialColourWhileTheWholeRangeIsSelected) {
    const auto initial = ui::Color::rgb255(200, 10, 10);
    const auto tint = ui::Color::rgb255(10, 10, 200);
    slider->initialColor = initial;
    slider->setTintColor(tint);
    slider->refresh();
    EXPECT_EQ(slider->sliderLine()->backgroundColor(), initial);
    EXPECT_EQ(slider->leftHandle()->backgroundColor(), initial);
    EXPECT_EQ(slider->maxLabel()->foregroundColor(), initial);

    drag(leftHandle(), 10);
    EXPECT_EQ(slider->sliderLine()->backgroundColor(), tint);
    EXPECT_EQ(slider->leftHandle()->backgroundColor(), tint);
    EXPECT_EQ(slider->maxLabel()->foregroundColor(), tint);
}

TEST_F(RangeSlider, LabelTextsFromTheOwnerOrTheFormatter) {
    recorder->minText = "from 0";
    slider->refresh();
    EXPECT_EQ(slider->minLabel()->plainText(), "from 0");
    EXPECT_EQ(slider->maxLabel()->plainText(), "100");

    // An owner that answers nothing leaves the formatter's texts and hears no calls from code.
    auto quiet = std::make_shared<RangeSeekSliderDelegate>();
    slider->delegate = quiet;
    slider->setSelectedMaxValue(1234.4);
    slider->setMaxValue(2000);
    slider->setSelectedMaxValue(1234.4);
    slider->refresh();
    EXPECT_EQ(slider->minLabel()->plainText(), "0");
    EXPECT_EQ(slider->maxLabel()->plainText(), "1,234");
}

}  // namespace
}  // namespace kartova
