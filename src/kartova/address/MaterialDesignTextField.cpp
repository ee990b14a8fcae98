#include "kartova/address/MaterialDesignTextField.hpp"

#include "kartova/resources/ElementCustomization.hpp"

namespace kartova {

std::shared_ptr<MaterialDesignTextField> MaterialDesignTextField::make() {
    auto field = std::make_shared<MaterialDesignTextField>();
    ElementCustomization::setCustomization(*field, elementKey);
    return field;
}

bool MaterialDesignTextField::becomeFirstResponder() {
    const bool became = ui::TextField::becomeFirstResponder();
    setNeedsLayout();
    return became;
}

bool MaterialDesignTextField::resignFirstResponder() {
    const bool resigned = ui::TextField::resignFirstResponder();
    setNeedsLayout();
    return resigned;
}

void MaterialDesignTextField::layoutSubviews() {
    ui::TextField::layoutSubviews();
    if (!underline_) {
        underline_ = ui::View::make<ui::View>();
        underline_->setUserInteractionEnabled(false);
        addSubview(underline_);
    }
    const bool active = isFirstResponder();
    const auto colour = controller ? (active ? controller->activeColor : controller->normalColor) : std::nullopt;
    const ui::Float thickness = active ? kActiveUnderline : kNormalUnderline;
    underline_->setHidden(!colour);
    if (colour) underline_->setBackgroundColor(*colour);
    underline_->setFrame({0, bounds().height() - thickness, bounds().width(), thickness});
}

}  // namespace kartova
