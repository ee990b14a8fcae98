#pragma once

#include "foundation/NumberFormatter.hpp"
#include "ui/controls/Control.hpp"
#include "ui/core/Color.hpp"
#include "ui/core/Font.hpp"
#include "ui/views/AccessibilityElement.hpp"

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova::ui {
class Image;
class Layer;
class TextLayer;
}  // namespace kartova::ui

namespace kartova {

class RangeSeekSlider;

/// What the owner of a range slider hears from it and tells it (the range filter adopts it).
class RangeSeekSliderDelegate {
public:
    virtual ~RangeSeekSliderDelegate() = default;
};

/// A slider with two handles that select a range between `minValue` and `maxValue`, with value
/// labels above the handles. Its line, handles and labels are layers of its own.
class RangeSeekSlider : public ui::Control {
public:
    /// Which handle a touch drags.
    enum class HandleTracking { none, left, right };

    RangeSeekSlider();
    explicit RangeSeekSlider(const ui::Rect& frame);

    const char* typeName() const override { return "RangeSeekSlider"; }

    std::weak_ptr<RangeSeekSliderDelegate> delegate;
    ui::Float minValue = 0;
    ui::Float maxValue = 100;
    ui::Float selectedMinValue = 0;
    ui::Float selectedMaxValue = 100;
    ui::Font minLabelFont = ui::Font::system(12);
    ui::Font maxLabelFont = ui::Font::system(12);
    /// Writes the label texts: decimal, without fraction digits.
    std::shared_ptr<foundation::NumberFormatter> numberFormatter;
    bool hideLabels = false;
    bool labelsFixed = false;
    /// Smallest and largest distance kept between the selected values.
    ui::Float minDistance = 0;
    ui::Float maxDistance = std::numeric_limits<ui::Float>::max();
    std::optional<ui::Color> minLabelColor;
    std::optional<ui::Color> maxLabelColor;
    std::optional<ui::Color> handleColor;
    std::optional<ui::Color> handleBorderColor;
    std::optional<ui::Color> colorBetweenHandles;
    std::optional<ui::Color> initialColor;
    bool disableRange = false;
    bool enableStep = false;
    ui::Float step = 0;
    std::shared_ptr<ui::Image> handleImage;
    ui::Float handleDiameter = 16;
    ui::Float selectedHandleDiameterMultiplier = 1.7;
    ui::Float lineHeight = 1;
    ui::Float handleBorderWidth = 0;
    ui::Float labelPadding = 8;
    std::optional<std::string> minLabelAccessibilityLabel;
    std::optional<std::string> maxLabelAccessibilityLabel;
    std::optional<std::string> minLabelAccessibilityHint;
    std::optional<std::string> maxLabelAccessibilityHint;

    HandleTracking handleTracking() const { return handleTracking_; }
    const std::shared_ptr<ui::Layer>& sliderLine() const { return sliderLine_; }
    const std::shared_ptr<ui::Layer>& sliderLineBetweenHandles() const { return sliderLineBetweenHandles_; }
    const std::shared_ptr<ui::Layer>& leftHandle() const { return leftHandle_; }
    const std::shared_ptr<ui::Layer>& rightHandle() const { return rightHandle_; }
    const std::shared_ptr<ui::TextLayer>& minLabel() const { return minLabel_; }
    const std::shared_ptr<ui::TextLayer>& maxLabel() const { return maxLabel_; }
    ui::Size minLabelTextSize() const { return minLabelTextSize_; }
    ui::Size maxLabelTextSize() const { return maxLabelTextSize_; }
    std::optional<ui::Float> previousStepMinValue() const { return previousStepMinValue_; }
    std::optional<ui::Float> previousStepMaxValue() const { return previousStepMaxValue_; }
    const std::vector<std::shared_ptr<ui::AccessibilityElement>>& accessibleElements() const {
        return accessibleElements_;
    }

private:
    HandleTracking handleTracking_ = HandleTracking::none;
    std::shared_ptr<ui::Layer> sliderLine_;
    std::shared_ptr<ui::Layer> sliderLineBetweenHandles_;
    std::shared_ptr<ui::Layer> leftHandle_;
    std::shared_ptr<ui::Layer> rightHandle_;
    std::shared_ptr<ui::TextLayer> minLabel_;
    std::shared_ptr<ui::TextLayer> maxLabel_;
    ui::Size minLabelTextSize_;
    ui::Size maxLabelTextSize_;
    std::optional<ui::Float> previousStepMinValue_;
    std::optional<ui::Float> previousStepMaxValue_;
    std::vector<std::shared_ptr<ui::AccessibilityElement>> accessibleElements_;
};

}  // namespace kartova
