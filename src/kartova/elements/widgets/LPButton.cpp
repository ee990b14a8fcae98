#include "kartova/elements/widgets/LPButton.hpp"

namespace kartova {

LPButton::LPButton() : LPButton(ui::Rect{}) {}

LPButton::LPButton(const ui::Rect& frame)
    : ui::Button(frame),
      tapGesture_(std::make_shared<ui::TapGestureRecognizer>()),
      longGesture_(std::make_shared<ui::LongPressGestureRecognizer>()) {
    longGesture_->setMinimumPressDuration(0.5);
    configureButton();
}

void LPButton::configureButton() {
    tapGesture_->setNumberOfTapsRequired(1);
    addGestureRecognizer(tapGesture_);
    addGestureRecognizer(longGesture_);
}

void LPButton::awakeFromNib() {
    ui::Button::awakeFromNib();
    configureButton();
}

std::uint64_t LPButton::addTarget(ui::GestureRecognizer::Action action, GestureType type) {
    return type == GestureType::tap ? tapGesture_->addTarget(std::move(action))
                                    : longGesture_->addTarget(std::move(action));
}

}  // namespace kartova
