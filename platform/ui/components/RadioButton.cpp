#include "ui/components/RadioButton.hpp"

namespace kartova::ui {

RadioButton::RadioButton() : Button(ButtonType::custom) {
    addTarget(this, [this](Control&) { tapped(); }, touchUpInside);
}

void RadioButton::setIcons(std::shared_ptr<const Image> unselected, std::shared_ptr<const Image> selected) {
    setImage(std::move(unselected), controlStateNormal);
    setImage(std::move(selected), controlStateSelected);
    // Pressed, the button keeps the icon of the state it is in.
    setImage(imageForState(controlStateSelected), controlStateSelected | controlStateHighlighted);
    setNeedsLayout();
}

void RadioButton::setIconOnRight(bool onRight) {
    iconOnRight_ = onRight;
    // The button places its icon after the title in a right-to-left layout.
    setSemanticContentAttribute(onRight ? SemanticContentAttribute::forceRightToLeft
                                        : SemanticContentAttribute::unspecified);
    setNeedsLayout();
}

void RadioButton::group(const std::vector<std::shared_ptr<RadioButton>>& buttons) {
    for (const auto& button : buttons) {
        if (!button) continue;
        std::vector<std::weak_ptr<RadioButton>> others;
        for (const auto& other : buttons) {
            if (other && other != button) others.push_back(other);
        }
        button->setOtherButtons(std::move(others));
    }
}

void RadioButton::setSelected(bool selected) {
    Button::setSelected(selected);
    if (!selected) return;
    for (const auto& weak : others_) {
        const auto other = weak.lock();
        if (other && other.get() != this && other->isSelected()) other->Button::setSelected(false);
    }
}

void RadioButton::tapped() {
    if (isSelected()) {
        if (allowsDeselection) setSelected(false);
        return;
    }
    setSelected(true);
}

}  // namespace kartova::ui
