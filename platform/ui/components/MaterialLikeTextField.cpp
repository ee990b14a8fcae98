#include "ui/components/MaterialLikeTextField.hpp"

#include "ui/text/Label.hpp"

namespace kartova::ui {

MaterialLikeTextField::MaterialLikeTextField()
    : placeholderLabel_(std::make_shared<Label>()), border_(std::make_shared<View>()) {
    addSubview(placeholderLabel_);
    addSubview(border_);
    updateBorder();
}

bool MaterialLikeTextField::isPlaceholderRaised() const { return isFirstResponder() || !text().empty(); }

void MaterialLikeTextField::setPlaceholderColor(Color color) {
    placeholderColor_ = color;
    placeholderLabel_->setText(placeholder().value_or(""));
    placeholderLabel_->setTextColor(color);
    placeholderLabel_->setFont(font());
    placeholderLabel_->sizeToFit();
    layoutPlaceholder();
}

void MaterialLikeTextField::setBorderActiveColor(std::optional<Color> color) {
    borderActive_ = color;
    updateBorder();
}

void MaterialLikeTextField::setBorderInactiveColor(std::optional<Color> color) {
    borderInactive_ = color;
    updateBorder();
}

void MaterialLikeTextField::updateBorder() {
    const auto color = isFirstResponder() ? borderActive_ : borderInactive_;
    border_->setBackgroundColor(color.value_or(Color::clear()));
    const auto b = bounds();
    border_->setFrame({0, b.size.height - 1, b.size.width, 1});
}

void MaterialLikeTextField::layoutPlaceholder() {
    const auto rect = textRectForBounds(bounds());
    auto size = placeholderLabel_->frame().size;
    if (isPlaceholderRaised()) {
        placeholderLabel_->setFrame({rect.origin.x, 0, size.width * 0.8, size.height * 0.8});
    } else {
        placeholderLabel_->setFrame({rect.origin.x, rect.midY() - size.height / 2, size.width, size.height});
    }
}

void MaterialLikeTextField::layoutSubviews() {
    TextField::layoutSubviews();
    layoutPlaceholder();
    updateBorder();
}

}  // namespace kartova::ui
