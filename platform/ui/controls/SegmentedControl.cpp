#include "ui/controls/SegmentedControl.hpp"

#include "ui/views/Responder.hpp"
#include "ui/text/Label.hpp"

#include <cmath>

namespace kartova::ui {

SegmentedControl::SegmentedControl(std::vector<std::string> titles) : titles_(std::move(titles)) { rebuild(); }

void SegmentedControl::setTitle(std::string title, long index) {
    if (index < 0 || index >= numberOfSegments()) return;
    titles_[static_cast<std::size_t>(index)] = std::move(title);
    rebuild();
}

void SegmentedControl::setSelectedSegmentIndex(long index) {
    selected_ = index >= 0 && index < numberOfSegments() ? index : kNoSegment;
    restyle();
}

TextAttributes SegmentedControl::titleTextAttributes(unsigned state) const {
    const auto found = attributes_.find(state);
    return found == attributes_.end() ? TextAttributes{} : found->second;
}

void SegmentedControl::setTitleTextAttributes(TextAttributes attributes, unsigned state) {
    attributes_[state] = std::move(attributes);
    restyle();
}

void SegmentedControl::rebuild() {
    for (auto& label : labels_) label->removeFromSuperview();
    labels_.clear();
    for (const auto& title : titles_) {
        auto label = std::make_shared<Label>();
        label->setText(title);
        label->setTextAlignment(TextAlignment::center);
        addSubview(label);
        labels_.push_back(std::move(label));
    }
    restyle();
    setNeedsLayout();
}

void SegmentedControl::restyle() {
    const auto normal = titleTextAttributes(controlStateNormal);
    for (long i = 0; i < numberOfSegments(); ++i) {
        auto attributes = normal;
        const bool selected = i == selected_;
        if (selected) attributes.merge(titleTextAttributes(controlStateSelected));
        auto& label = *labels_[static_cast<std::size_t>(i)];
        label.setFont(attributes.font.value_or(Font::system(13)));
        label.setTextColor(attributes.foregroundColor.value_or(selected ? Color::white() : tintColor()));
        label.setBackgroundColor(selected ? std::optional<Color>(tintColor()) : std::nullopt);
    }
}

void SegmentedControl::layoutSubviews() {
    Control::layoutSubviews();
    if (labels_.empty()) return;
    const auto b = bounds();
    const Float width = b.size.width / static_cast<Float>(labels_.size());
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        labels_[i]->setFrame({width * static_cast<Float>(i), 0, width, b.size.height});
    }
}

void SegmentedControl::endTracking(const Touch* touch, const Event* event) {
    Control::endTracking(touch, event);
    if (!touch || labels_.empty() || !bounds().contains(touch->locationIn(this))) return;
    const auto index = static_cast<long>(std::floor(touch->locationIn(this).x / (bounds().size.width / numberOfSegments())));
    if (index == selected_ || index < 0 || index >= numberOfSegments()) return;
    setSelectedSegmentIndex(index);
    sendActionsForControlEvents(valueChanged);
}

}  // namespace kartova::ui
