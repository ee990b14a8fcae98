#include "kartova/elements/widgets/RangeSeekSlider.hpp"

#include "ui/layers/Layer.hpp"
#include "ui/layers/ShapeLayers.hpp"

namespace kartova {
namespace {

std::shared_ptr<foundation::NumberFormatter> wholeNumberFormatter() {
    auto formatter = std::make_shared<foundation::NumberFormatter>();
    formatter->setNumberStyle(foundation::NumberFormatter::Style::decimal);
    formatter->setMaximumFractionDigits(0);
    return formatter;
}

}  // namespace

RangeSeekSlider::RangeSeekSlider() : RangeSeekSlider(ui::Rect{}) {}

RangeSeekSlider::RangeSeekSlider(const ui::Rect& frame)
    : ui::Control(frame),
      numberFormatter(wholeNumberFormatter()),
      sliderLine_(ui::Layer::create()),
      sliderLineBetweenHandles_(ui::Layer::create()),
      leftHandle_(ui::Layer::create()),
      rightHandle_(ui::Layer::create()),
      minLabel_(ui::TextLayer::create()),
      maxLabel_(ui::TextLayer::create()) {}

}  // namespace kartova
