#pragma once

#include "foundation/NumberFormatter.hpp"
#include "ui/controls/Control.hpp"
#include "ui/core/Color.hpp"
#include "ui/core/Font.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/views/AccessibilityElement.hpp"

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

class RangeSeekSlider;

/// What the owner of a range slider hears from it and tells it; every call has an empty default.
class RangeSeekSliderDelegate {
public:
    virtual ~RangeSeekSliderDelegate() = default;
    /// The selected range changed while a handle is dragged (changes made in code are not told).
    virtual void rangeSeekSliderDidChange(RangeSeekSlider& /*slider*/, ui::Float /*minValue*/, ui::Float /*maxValue*/) {}
    virtual void didStartTouches(RangeSeekSlider& /*slider*/) {}
    virtual void didEndTouches(RangeSeekSlider& /*slider*/) {}
    /// A label text that replaces the formatted number; none keeps the formatter's.
    virtual std::optional<std::string> stringForMinValue(RangeSeekSlider& /*slider*/, ui::Float /*value*/) {
        return std::nullopt;
    }
    virtual std::optional<std::string> stringForMaxValue(RangeSeekSlider& /*slider*/, ui::Float /*value*/) {
        return std::nullopt;
    }
};

/// A slider with two handles that select a range between `minValue` and `maxValue`, with value
/// labels above the handles. Its line, handles and labels are layers of its own (no subviews).
/// Properties whose change acts at once have setters; the others take effect at the next
/// refresh() or layout pass.
class RangeSeekSlider : public ui::Control {
public:
    /// Which handle a touch drags.
    enum class HandleTracking { none, left, right };

    RangeSeekSlider();
    explicit RangeSeekSlider(const ui::Rect& frame);
    ~RangeSeekSlider() override;
    /// A new slider, handed to `completion` (when given) once before it is returned.
    static std::shared_ptr<RangeSeekSlider> make(const ui::Rect& frame,
                                                 const std::function<void(RangeSeekSlider&)>& completion);

    const char* typeName() const override { return "RangeSeekSlider"; }

    std::weak_ptr<RangeSeekSliderDelegate> delegate;

    ui::Float minValue() const { return minValue_; }
    void setMinValue(ui::Float value);
    ui::Float maxValue() const { return maxValue_; }
    void setMaxValue(ui::Float value);
    ui::Float selectedMinValue() const { return selectedMinValue_; }
    /// Kept at or above `minValue`; nothing is redrawn until refresh().
    void setSelectedMinValue(ui::Float value);
    ui::Float selectedMaxValue() const { return selectedMaxValue_; }
    /// Kept at or below `maxValue`; nothing is redrawn until refresh().
    void setSelectedMaxValue(ui::Float value);
    const ui::Font& minLabelFont() const { return minLabelFont_; }
    void setMinLabelFont(ui::Font font);
    const ui::Font& maxLabelFont() const { return maxLabelFont_; }
    void setMaxLabelFont(ui::Font font);
    /// Writes the label texts: decimal, without fraction digits.
    std::shared_ptr<foundation::NumberFormatter> numberFormatter;
    bool hideLabels() const { return hideLabels_; }
    void setHideLabels(bool hide);
    /// Labels over the two ends of the line instead of over the handles.
    bool labelsFixed = false;
    /// Smallest and largest distance kept between the selected values while dragging.
    ui::Float minDistance() const { return minDistance_; }
    void setMinDistance(ui::Float distance);
    ui::Float maxDistance() const { return maxDistance_; }
    void setMaxDistance(ui::Float distance);
    std::optional<ui::Color> minLabelColor;
    std::optional<ui::Color> maxLabelColor;
    std::optional<ui::Color> handleColor;
    std::optional<ui::Color> handleBorderColor;
    std::optional<ui::Color> colorBetweenHandles;
    /// The colour of the whole slider while the whole range is selected.
    std::optional<ui::Color> initialColor;
    /// One handle only (the right one).
    bool disableRange() const { return disableRange_; }
    void setDisableRange(bool disable);
    bool enableStep = false;
    ui::Float step = 0;
    const std::shared_ptr<const ui::Image>& handleImage() const { return handleImage_; }
    void setHandleImage(std::shared_ptr<const ui::Image> image);
    ui::Float handleDiameter() const { return handleDiameter_; }
    void setHandleDiameter(ui::Float diameter);
    ui::Float selectedHandleDiameterMultiplier = 1.7;
    ui::Float lineHeight() const { return lineHeight_; }
    void setLineHeight(ui::Float height);
    ui::Float handleBorderWidth() const { return handleBorderWidth_; }
    void setHandleBorderWidth(ui::Float width);
    ui::Float labelPadding() const { return labelPadding_; }
    void setLabelPadding(ui::Float padding);
    std::optional<std::string> minLabelAccessibilityLabel;
    std::optional<std::string> maxLabelAccessibilityLabel;
    std::optional<std::string> minLabelAccessibilityHint;
    std::optional<std::string> maxLabelAccessibilityHint;

    /// Brings values, layers, labels, colours and accessibility up to date; while a handle is
    /// dragged it also reports the range to the delegate.
    void refresh();
    /// A hook for subclasses to set their style, run once before the first refresh().
    virtual void setupStyle() {}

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

    void layoutSubviews() override;
    ui::Size intrinsicContentSize() const override;
    bool beginTracking(const ui::Touch& touch, const ui::Event* event) override;
    bool continueTracking(const ui::Touch& touch, const ui::Event* event) override;
    void endTracking(const ui::Touch* touch, const ui::Event* event) override;
    std::size_t accessibilityElementCount() const override { return accessibleElements_.size(); }
    ui::AccessibilityElement* accessibilityElementAt(std::size_t index) const override;

private:
    void setup();
    std::shared_ptr<ui::AccessibilityElement> makeHandleElement(bool left);
    /// Right to left (its own or an ancestor's setting): the minimum at the right end.
    bool isMirrored() const;
    /// An x, or a rectangle, between the slider's drawn space and its reading order (the
    /// minimum's side first); the same both ways.
    ui::Float readingX(ui::Float x) const;
    ui::Rect readingRect(ui::Rect rect) const;
    ui::Float readingPositionAlongLine(ui::Float value) const;
    ui::Float xPositionAlongLine(ui::Float value) const;
    void updateLineHeight();
    void updateLabelValues();
    void updateColors();
    void updateHandlePositions();
    void updateLabelPositions();
    void updateLabelPositionsOverHandles();
    void updateFixedLabelPositions();
    void growHandle(ui::Layer& handle, bool grow);

    ui::Float minValue_ = 0;
    ui::Float maxValue_ = 100;
    ui::Float selectedMinValue_ = 0;
    ui::Float selectedMaxValue_ = 100;
    ui::Font minLabelFont_ = ui::Font::system(12);
    ui::Font maxLabelFont_ = ui::Font::system(12);
    bool hideLabels_ = false;
    ui::Float minDistance_ = 0;
    ui::Float maxDistance_ = std::numeric_limits<ui::Float>::max();
    bool disableRange_ = false;
    std::shared_ptr<const ui::Image> handleImage_;
    ui::Float handleDiameter_ = 16;
    ui::Float lineHeight_ = 1;
    ui::Float handleBorderWidth_ = 0;
    ui::Float labelPadding_ = 8;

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
