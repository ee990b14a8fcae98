#include "kartova/elements/base/ToastManager.hpp"
#include "kartova/elements/widgets/RangeSeekSlider.hpp"

#include "support/KartovaTest.hpp"
#include "ui/layers/Layer.hpp"
#include "ui/layers/ShapeLayers.hpp"

#include <cstring>
#include <limits>
#include <set>

namespace kartova {
namespace {

class ControlDefaultsTest : public test::KartovaTest {};

TEST_F(ControlDefaultsTest, FreshToastManagerShowsAtTheBottomForThreeSecondsWithAFreshStyle) {
    const ToastManager manager;
    EXPECT_EQ(manager.position, ToastPosition::bottom);
    EXPECT_EQ(manager.duration, 3.0);
    EXPECT_TRUE(manager.isTapToDismissEnabled);
    EXPECT_FALSE(manager.isQueueEnabled);
    EXPECT_EQ(manager.style, ToastStyle{});

    // The style is a value: a changed copy leaves the manager's alone and no longer equals it.
    ToastStyle changed = manager.style;
    changed.displayShadow = true;
    EXPECT_NE(changed, manager.style);
    EXPECT_FALSE(manager.style.displayShadow);

    const ToastStyle style;
    EXPECT_EQ(style.backgroundColor, ui::Color::rgba(0, 0, 0, 0.8));
    EXPECT_EQ(style.activityBackgroundColor, ui::Color::rgba(0, 0, 0, 0.8));
    EXPECT_EQ(style.titleFont, ui::Font::system(16, ui::FontWeight::bold));
    EXPECT_EQ(style.messageFont, ui::Font::system(16));
    EXPECT_EQ(style.titleNumberOfLines, 0);  // no limit
    EXPECT_EQ(style.shadowOffset, ui::Size(4, 4));
    EXPECT_EQ(style.imageSize, ui::Size(80, 80));
    EXPECT_EQ(style.activitySize, ui::Size(100, 100));
    EXPECT_EQ(style.fadeDuration, 0.2);
}

TEST_F(ControlDefaultsTest, FreshRangeSliderSpansZeroToHundredWithHandlesAtTheEnds) {
    const RangeSeekSlider slider;
    EXPECT_EQ(slider.minValue(), 0);
    EXPECT_EQ(slider.maxValue(), 100);
    EXPECT_EQ(slider.selectedMinValue(), slider.minValue());
    EXPECT_EQ(slider.selectedMaxValue(), slider.maxValue());
    EXPECT_EQ(slider.minDistance(), 0);
    EXPECT_EQ(slider.maxDistance(), std::numeric_limits<ui::Float>::max());
    EXPECT_EQ(slider.handleTracking(), RangeSeekSlider::HandleTracking::none);
    EXPECT_EQ(slider.delegate.lock(), nullptr);
    EXPECT_FALSE(slider.previousStepMinValue() || slider.previousStepMaxValue());
    // Set up at once: one adjustable element per handle.
    EXPECT_EQ(slider.accessibleElements().size(), 2u);
    EXPECT_EQ(slider.minLabelFont(), ui::Font::system(12));
    EXPECT_EQ(slider.handleDiameter(), 16);
    EXPECT_EQ(slider.selectedHandleDiameterMultiplier, 1.7);
    EXPECT_EQ(slider.labelPadding(), 8);

    // Labels are written as grouped whole numbers.
    ASSERT_NE(slider.numberFormatter, nullptr);
    const std::vector<std::pair<double, std::string>> labels = {
        {0, "0"}, {12.6, "13"}, {12.5, "12"}, {99.99, "100"}, {1234.4, "1,234"}, {-3.5, "-4"},
    };
    for (const auto& [value, text] : labels) EXPECT_EQ(slider.numberFormatter->string(value), text) << value;

    // Four distinct plain layers and two distinct text layers; each slider has its own.
    const std::set<const ui::Layer*> plain = {slider.sliderLine().get(), slider.sliderLineBetweenHandles().get(),
                                              slider.leftHandle().get(), slider.rightHandle().get()};
    EXPECT_EQ(plain.size(), 4u);
    for (const auto* layer : plain) {
        ASSERT_NE(layer, nullptr);
        EXPECT_STREQ(layer->typeName(), "Layer");
    }
    ASSERT_NE(slider.minLabel(), nullptr);
    ASSERT_NE(slider.maxLabel(), nullptr);
    EXPECT_NE(slider.minLabel(), slider.maxLabel());
    const RangeSeekSlider other;
    EXPECT_NE(other.sliderLine(), slider.sliderLine());
    EXPECT_NE(other.numberFormatter, slider.numberFormatter);
}

}  // namespace
}  // namespace kartova
