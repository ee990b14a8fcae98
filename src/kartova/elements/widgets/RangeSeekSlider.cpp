#include "kartova/elements/widgets/RangeSeekSlider.hpp"

#include "kartova/util/TapticEngine.hpp"

#include "ui/animation/MediaTimingFunction.hpp"
#include "ui/animation/Transaction.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/images/Image.hpp"
#include "ui/layers/Layer.hpp"
#include "ui/layers/ShapeLayers.hpp"
#include "ui/core/AttributedString.hpp"
#include "ui/text/TextMeasurer.hpp"
#include "ui/views/Responder.hpp"
#include "ui/views/View.hpp"

#include <algorithm>
#include <cmath>

namespace kartova {
namespace {

constexpr ui::Float kRangeSliderLineMargin = 16;
constexpr ui::Float kRangeSliderLabelSpacing = 8;
constexpr ui::Float kRangeSliderTouchGrowth = 30;
constexpr double kRangeSliderHandleAnimation = 0.3;

std::shared_ptr<foundation::NumberFormatter> rangeSliderWholeNumberFormatter() {
    auto formatter = std::make_shared<foundation::NumberFormatter>();
    formatter->setNumberStyle(foundation::NumberFormatter::Style::decimal);
    formatter->setMaximumFractionDigits(0);
    return formatter;
}

ui::Point rangeSliderCenter(const ui::Rect& r) { return {r.midX(), r.midY()}; }

void rangeSliderSetCenter(ui::Layer& layer, ui::Point center) {
    auto frame = layer.frame();
    frame.origin = {center.x - frame.size.width / 2, center.y - frame.size.height / 2};
    layer.setFrame(frame);
}

void rangeSliderSetOriginX(ui::Layer& layer, ui::Float x) {
    auto frame = layer.frame();
    frame.origin.x = x;
    layer.setFrame(frame);
}

// One handle of the slider as an adjustable element: increments move its value by the step.
class RangeSeekSliderHandleElement : public ui::AccessibilityElement {
public:
    RangeSeekSliderHandleElement(RangeSeekSlider* slider, bool left)
        : ui::AccessibilityElement(slider), left_(left) {}

    void accessibilityIncrement() override { adjust(+1); }
    void accessibilityDecrement() override { adjust(-1); }

private:
    void adjust(int direction) {
        auto* slider = dynamic_cast<RangeSeekSlider*>(accessibilityContainer());
        if (!slider) return;
        const auto delta = direction * slider->step;
        if (left_) {
            slider->setSelectedMinValue(slider->selectedMinValue() + delta);
        } else {
            slider->setSelectedMaxValue(slider->selectedMaxValue() + delta);
        }
        // Last: refreshing replaces the slider's handle elements, this one included, with
        // elements that read the labels' new values.
        slider->refresh();
    }
    bool left_;
};

}  // namespace

RangeSeekSlider::RangeSeekSlider() : RangeSeekSlider(ui::Rect{}) {}

RangeSeekSlider::RangeSeekSlider(const ui::Rect& frame)
    : ui::Control(frame),
      numberFormatter(rangeSliderWholeNumberFormatter()),
      sliderLine_(ui::Layer::create()),
      sliderLineBetweenHandles_(ui::Layer::create()),
      leftHandle_(ui::Layer::create()),
      rightHandle_(ui::Layer::create()),
      minLabel_(ui::TextLayer::create()),
      maxLabel_(ui::TextLayer::create()) {
    setup();
}

RangeSeekSlider::~RangeSeekSlider() = default;

std::shared_ptr<RangeSeekSlider> RangeSeekSlider::make(const ui::Rect& frame,
                                                       const std::function<void(RangeSeekSlider&)>& completion) {
    auto slider = ui::View::make<RangeSeekSlider>(frame);
    if (completion) completion(*slider);
    return slider;
}

// --- Properties --------------------------------------------------------------------------------

void RangeSeekSlider::setMinValue(ui::Float value) {
    minValue_ = value;
    refresh();
}

void RangeSeekSlider::setMaxValue(ui::Float value) {
    maxValue_ = value;
    refresh();
}

void RangeSeekSlider::setSelectedMinValue(ui::Float value) { selectedMinValue_ = std::max(value, minValue_); }

void RangeSeekSlider::setSelectedMaxValue(ui::Float value) { selectedMaxValue_ = std::min(value, maxValue_); }

void RangeSeekSlider::setMinLabelFont(ui::Font font) {
    minLabelFont_ = std::move(font);
    minLabel_->setFont(minLabelFont_);
    minLabel_->setFontSize(minLabelFont_.pointSize);
}

void RangeSeekSlider::setMaxLabelFont(ui::Font font) {
    maxLabelFont_ = std::move(font);
    maxLabel_->setFont(maxLabelFont_);
    maxLabel_->setFontSize(maxLabelFont_.pointSize);
}

void RangeSeekSlider::setHideLabels(bool hide) {
    hideLabels_ = hide;
    minLabel_->setHidden(hide);
    maxLabel_->setHidden(hide);
}

void RangeSeekSlider::setMinDistance(ui::Float distance) { minDistance_ = distance < 0 ? 0 : distance; }

void RangeSeekSlider::setMaxDistance(ui::Float distance) {
    maxDistance_ = distance < 0 ? std::numeric_limits<ui::Float>::max() : distance;
}

void RangeSeekSlider::setDisableRange(bool disable) {
    disableRange_ = disable;
    leftHandle_->setHidden(disable);
    minLabel_->setHidden(disable);
}

void RangeSeekSlider::setHandleImage(std::shared_ptr<const ui::Image> image) {
    if (!image) return;
    handleImage_ = std::move(image);
    for (const auto& handle : {leftHandle_, rightHandle_}) {
        handle->setFrame({0, 0, handleImage_->size().width, handleImage_->size().height});
        handle->setContents(handleImage_);
    }
}

void RangeSeekSlider::setHandleDiameter(ui::Float diameter) {
    handleDiameter_ = diameter;
    for (const auto& handle : {leftHandle_, rightHandle_}) {
        handle->setCornerRadius(diameter / 2);
        handle->setFrame({0, 0, diameter, diameter});
    }
}

void RangeSeekSlider::setLineHeight(ui::Float height) {
    lineHeight_ = height;
    updateLineHeight();
}

void RangeSeekSlider::setHandleBorderWidth(ui::Float width) {
    handleBorderWidth_ = width;
    leftHandle_->setBorderWidth(width);
    rightHandle_->setBorderWidth(width);
}

void RangeSeekSlider::setLabelPadding(ui::Float padding) {
    labelPadding_ = padding;
    updateLabelPositions();
}

// --- Set-up and drawing ------------------------------------------------------------------------

void RangeSeekSlider::setup() {
    setAccessibilityElement(false);
    accessibleElements_ = {makeHandleElement(true), makeHandleElement(false)};

    layer().addSublayer(sliderLine_);
    layer().addSublayer(sliderLineBetweenHandles_);
    for (const auto& handle : {leftHandle_, rightHandle_}) {
        handle->setCornerRadius(handleDiameter_ / 2);
        handle->setBorderWidth(handleBorderWidth_);
        layer().addSublayer(handle);
        handle->setFrame({0, 0, handleDiameter_, handleDiameter_});
    }

    setMinLabelFont(ui::Font::system(12));
    minLabel_->setAlignmentMode(ui::TextLayer::AlignmentMode::center);
    minLabel_->setFrame({0, 50, 75, 14});
    minLabel_->setContentsScale(ui::Screen::main().scale());
    layer().addSublayer(minLabel_);
    setMaxLabelFont(ui::Font::system(12));
    maxLabel_->setAlignmentMode(ui::TextLayer::AlignmentMode::center);
    maxLabel_->setFrame({0, 50, 75, 14});
    maxLabel_->setContentsScale(ui::Screen::main().scale());
    layer().addSublayer(maxLabel_);

    setupStyle();
    refresh();
}

std::shared_ptr<ui::AccessibilityElement> RangeSeekSlider::makeHandleElement(bool left) {
    auto element = std::make_shared<RangeSeekSliderHandleElement>(this, left);
    element->isAccessibilityElement = true;
    element->accessibilityLabel = left ? minLabelAccessibilityLabel : maxLabelAccessibilityLabel;
    element->accessibilityHint = left ? minLabelAccessibilityHint : maxLabelAccessibilityHint;
    element->accessibilityValue = (left ? minLabel_ : maxLabel_)->plainText();
    const auto& handle = left ? leftHandle_ : rightHandle_;
    element->accessibilityFrame = convertRectTo(handle->frame(), nullptr);
    element->accessibilityTraits = ui::accessibilityTraitAdjustable;
    return element;
}

ui::AccessibilityElement* RangeSeekSlider::accessibilityElementAt(std::size_t index) const {
    return index < accessibleElements_.size() ? accessibleElements_[index].get() : nullptr;
}

ui::Size RangeSeekSlider::intrinsicContentSize() const { return {ui::kNoIntrinsicMetric, 65}; }

bool RangeSeekSlider::isMirrored() const {
    return effectiveUserInterfaceLayoutDirection() == ui::LayoutDirection::rightToLeft;
}

ui::Float RangeSeekSlider::readingX(ui::Float x) const { return isMirrored() ? frame().size.width - x : x; }

ui::Rect RangeSeekSlider::readingRect(ui::Rect rect) const {
    if (isMirrored()) rect.origin.x = frame().size.width - rect.origin.x - rect.size.width;
    return rect;
}

ui::Float RangeSeekSlider::readingPositionAlongLine(ui::Float value) const {
    const auto line = sliderLine_->frame();
    const ui::Float fraction = minValue_ < maxValue_ ? (value - minValue_) / (maxValue_ - minValue_) : 0;
    return line.minX() + fraction * line.width();
}

ui::Float RangeSeekSlider::xPositionAlongLine(ui::Float value) const {
    // The line lies in the middle, so the mirrored line is the line itself.
    return readingX(readingPositionAlongLine(value));
}

void RangeSeekSlider::updateLineHeight() {
    const auto size = frame().size;
    sliderLine_->setFrame({kRangeSliderLineMargin, size.height / 2,
                           size.width - 2 * kRangeSliderLineMargin, lineHeight_});
    sliderLine_->setCornerRadius(lineHeight_ / 2);
    sliderLineBetweenHandles_->setCornerRadius(sliderLine_->cornerRadius());
}

void RangeSeekSlider::updateLabelValues() {
    minLabel_->setHidden(hideLabels_ || disableRange_);
    maxLabel_->setHidden(hideLabels_);

    const auto owner = delegate.lock();
    const auto text = [&](bool left) -> std::optional<std::string> {
        const auto value = left ? selectedMinValue_ : selectedMaxValue_;
        if (owner) {
            auto given = left ? owner->stringForMinValue(*this, value) : owner->stringForMaxValue(*this, value);
            if (given) return given;
        }
        if (!numberFormatter) return std::nullopt;
        return numberFormatter->string(value);
    };
    const auto measurer = ui::currentTextMeasurer();
    if (auto minText = text(true)) {
        minLabel_->setString(*minText);
        minLabelTextSize_ = measurer->measure(ui::AttributedString(*minText), minLabelFont_);
    } else {
        minLabel_->setString({});
    }
    if (auto maxText = text(false)) {
        maxLabel_->setString(*maxText);
        maxLabelTextSize_ = measurer->measure(ui::AttributedString(*maxText), maxLabelFont_);
    } else {
        maxLabel_->setString({});
    }
}

void RangeSeekSlider::updateColors() {
    const bool atRest = selectedMinValue_ == minValue_ && selectedMaxValue_ == maxValue_;
    const auto clear = ui::Color::clear();
    if (atRest && initialColor) {
        minLabel_->setForegroundColor(*initialColor);
        maxLabel_->setForegroundColor(*initialColor);
        sliderLineBetweenHandles_->setBackgroundColor(*initialColor);
        sliderLine_->setBackgroundColor(*initialColor);
        const auto fill = handleImage_ ? clear : *initialColor;
        for (const auto& handle : {leftHandle_, rightHandle_}) {
            handle->setBackgroundColor(fill);
            handle->setBorderColor(fill);
        }
        return;
    }
    const auto tint = tintColor();
    minLabel_->setForegroundColor(minLabelColor.value_or(tint));
    maxLabel_->setForegroundColor(maxLabelColor.value_or(tint));
    sliderLineBetweenHandles_->setBackgroundColor(colorBetweenHandles.value_or(tint));
    sliderLine_->setBackgroundColor(tint);
    for (const auto& handle : {leftHandle_, rightHandle_}) {
        handle->setBackgroundColor(handleImage_ ? clear : handleColor.value_or(tint));
        handle->setBorderColor(handleBorderColor.value_or(clear));
    }
}

void RangeSeekSlider::updateHandlePositions() {
    const auto midY = sliderLine_->frame().midY();
    leftHandle_->setPosition({xPositionAlongLine(selectedMinValue_), midY});
    rightHandle_->setPosition({xPositionAlongLine(selectedMaxValue_), midY});
    const auto left = std::min(leftHandle_->position().x, rightHandle_->position().x);
    sliderLineBetweenHandles_->setFrame({left, sliderLine_->frame().minY(),
                                         std::fabs(rightHandle_->position().x - leftHandle_->position().x), lineHeight_});
}

void RangeSeekSlider::updateLabelPositions() {
    // Laid out in reading order (the minimum's side first), then mirrored right to left.
    minLabel_->setFrame(readingRect({minLabel_->frame().origin, minLabelTextSize_}));
    maxLabel_->setFrame(readingRect({maxLabel_->frame().origin, maxLabelTextSize_}));
    if (labelsFixed) {
        updateFixedLabelPositions();
    } else {
        updateLabelPositionsOverHandles();
    }
    minLabel_->setFrame(readingRect(minLabel_->frame()));
    maxLabel_->setFrame(readingRect(maxLabel_->frame()));
}

void RangeSeekSlider::updateLabelPositionsOverHandles() {
    const auto leftFrame = readingRect(leftHandle_->frame());
    const auto rightFrame = readingRect(rightHandle_->frame());
    const ui::Point minWanted{leftFrame.midX(), leftFrame.minY() - minLabelTextSize_.height / 2 - labelPadding_};
    const ui::Point maxWanted{rightFrame.midX(), rightFrame.minY() - maxLabelTextSize_.height / 2 - labelPadding_};
    const auto gap = (maxWanted.x - maxLabelTextSize_.width / 2) - (minWanted.x + minLabelTextSize_.width / 2);
    const auto width = frame().size.width;

    if (disableRange_ || gap > kRangeSliderLabelSpacing) {
        rangeSliderSetCenter(*minLabel_, minWanted);
        rangeSliderSetCenter(*maxLabel_, maxWanted);
        if (minLabel_->frame().minX() < 0) rangeSliderSetOriginX(*minLabel_, 0);
        if (maxLabel_->frame().maxX() > width) rangeSliderSetOriginX(*maxLabel_, width - maxLabel_->frame().width());
        return;
    }
    const auto shift = (kRangeSliderLabelSpacing - gap) / 2;
    rangeSliderSetCenter(*minLabel_, {minWanted.x - shift, minWanted.y});
    rangeSliderSetCenter(*maxLabel_, {maxWanted.x + shift, maxWanted.y});
    if (minLabel_->frame().midX() == maxLabel_->frame().midX()) {
        const auto minWidth = minLabel_->frame().width();
        const auto maxWidth = maxLabel_->frame().width();
        rangeSliderSetCenter(*minLabel_, {leftFrame.midX(), minWanted.y});
        rangeSliderSetCenter(*maxLabel_,
                             {leftFrame.midX() + minWidth / 2 + kRangeSliderLabelSpacing + maxWidth / 2, maxWanted.y});
    }
    if (minLabel_->frame().minX() < 0) {
        rangeSliderSetOriginX(*minLabel_, 0);
        rangeSliderSetOriginX(*maxLabel_, minLabel_->frame().width() + kRangeSliderLabelSpacing);
    }
    if (maxLabel_->frame().maxX() > width) {
        rangeSliderSetOriginX(*maxLabel_, width - maxLabel_->frame().width());
        rangeSliderSetOriginX(*minLabel_,
                              maxLabel_->frame().minX() - kRangeSliderLabelSpacing - minLabel_->frame().width());
    }
}

void RangeSeekSlider::updateFixedLabelPositions() {
    const auto lineTop = sliderLine_->frame().minY();
    rangeSliderSetCenter(*minLabel_, {readingPositionAlongLine(minValue_),
                                      lineTop - minLabelTextSize_.height / 2 - handleDiameter_ / 2 - labelPadding_});
    rangeSliderSetCenter(*maxLabel_, {readingPositionAlongLine(maxValue_),
                                      lineTop - maxLabelTextSize_.height / 2 - handleDiameter_ / 2 - labelPadding_});
    const auto width = frame().size.width;
    if (minLabel_->frame().minX() < 0) rangeSliderSetOriginX(*minLabel_, 0);
    if (maxLabel_->frame().maxX() > width) rangeSliderSetOriginX(*maxLabel_, width - maxLabel_->frame().width());
}

void RangeSeekSlider::refresh() {
    if (enableStep && step > 0) {
        const auto snap = [this](ui::Float value) {
            return step * static_cast<ui::Float>(std::round(static_cast<float>(value / step)));
        };
        setSelectedMinValue(snap(selectedMinValue_));
        if (previousStepMinValue_ && *previousStepMinValue_ != selectedMinValue_) TapticEngine::selection().feedback();
        previousStepMinValue_ = selectedMinValue_;
        setSelectedMaxValue(snap(selectedMaxValue_));
        if (previousStepMaxValue_ && *previousStepMaxValue_ != selectedMaxValue_) TapticEngine::selection().feedback();
        previousStepMaxValue_ = selectedMaxValue_;
    }

    // With one handle there is no distance to keep: the handle may go down to the minimum.
    const auto span = selectedMaxValue_ - selectedMinValue_;
    if (!disableRange_ && span < minDistance_) {
        if (handleTracking_ == HandleTracking::left) selectedMinValue_ = selectedMaxValue_ - minDistance_;
        if (handleTracking_ == HandleTracking::right) selectedMaxValue_ = selectedMinValue_ + minDistance_;
    } else if (!disableRange_ && span > maxDistance_) {
        if (handleTracking_ == HandleTracking::left) selectedMinValue_ = selectedMaxValue_ - maxDistance_;
        if (handleTracking_ == HandleTracking::right) selectedMaxValue_ = selectedMinValue_ + maxDistance_;
    }
    if (selectedMinValue_ < minValue_) selectedMinValue_ = minValue_;
    if (selectedMaxValue_ > maxValue_) selectedMaxValue_ = maxValue_;

    ui::Transaction::begin();
    ui::Transaction::setDisableActions(true);
    updateHandlePositions();
    updateLabelPositions();
    ui::Transaction::commit();
    updateLabelValues();
    updateColors();

    accessibleElements_ = {makeHandleElement(true), makeHandleElement(false)};

    if (handleTracking_ != HandleTracking::none) {
        if (const auto owner = delegate.lock()) owner->rangeSeekSliderDidChange(*this, selectedMinValue_, selectedMaxValue_);
    }
}

void RangeSeekSlider::layoutSubviews() {
    ui::Control::layoutSubviews();
    if (handleTracking_ != HandleTracking::none) return;
    updateLineHeight();
    updateLabelValues();
    updateColors();
    updateHandlePositions();
    updateLabelPositions();
}

// --- Touches -----------------------------------------------------------------------------------

void RangeSeekSlider::growHandle(ui::Layer& handle, bool grow) {
    ui::Transaction::begin();
    ui::Transaction::setAnimationDuration(kRangeSliderHandleAnimation);
    ui::Transaction::setAnimationTimingFunction(ui::MediaTimingFunction::easeInEaseOut());
    const auto scale = grow ? selectedHandleDiameterMultiplier : 1.0;
    handle.setTransform(ui::Transform3D::scale(scale, scale, 1));
    updateLabelPositions();
    ui::Transaction::commit();
}

bool RangeSeekSlider::beginTracking(const ui::Touch& touch, const ui::Event* /*event*/) {
    const auto p = touch.locationIn(this);
    const auto leftFrame = leftHandle_->frame();
    const auto rightFrame = rightHandle_->frame();
    const auto near = [&p](const ui::Rect& r) {
        return r.insetBy(-kRangeSliderTouchGrowth, -kRangeSliderTouchGrowth).contains(p);
    };
    if (!near(leftFrame) && !near(rightFrame)) return false;

    const auto distance = [&p](const ui::Rect& r) {
        const auto c = rangeSliderCenter(r);
        return std::hypot(p.x - c.x, p.y - c.y);
    };
    if (distance(leftFrame) < distance(rightFrame) && !disableRange_) {
        handleTracking_ = HandleTracking::left;
    } else if (selectedMaxValue_ == maxValue_ && leftFrame.midX() == rightFrame.midX()) {
        handleTracking_ = HandleTracking::left;
    } else {
        handleTracking_ = HandleTracking::right;
    }
    growHandle(handleTracking_ == HandleTracking::left ? *leftHandle_ : *rightHandle_, true);
    if (const auto owner = delegate.lock()) owner->didStartTouches(*this);
    return true;
}

bool RangeSeekSlider::continueTracking(const ui::Touch& touch, const ui::Event* /*event*/) {
    if (handleTracking_ == HandleTracking::none) return false;
    const auto x = readingX(touch.locationIn(this).x);
    const auto line = sliderLine_->frame();
    const auto value = minValue_ + ((x - line.minX() - handleDiameter_ / 2) / line.width()) * (maxValue_ - minValue_);
    if (handleTracking_ == HandleTracking::left) {
        setSelectedMinValue(std::min(value, selectedMaxValue_));
    } else if (disableRange_ && value >= minValue_) {
        setSelectedMaxValue(value);
    } else {
        setSelectedMaxValue(std::max(value, selectedMinValue_));
    }
    refresh();
    return true;
}

void RangeSeekSlider::endTracking(const ui::Touch* /*touch*/, const ui::Event* /*event*/) {
    growHandle(handleTracking_ == HandleTracking::left ? *leftHandle_ : *rightHandle_, false);
    handleTracking_ = HandleTracking::none;
    if (const auto owner = delegate.lock()) owner->didEndTouches(*this);
}

}  // namespace kartova
