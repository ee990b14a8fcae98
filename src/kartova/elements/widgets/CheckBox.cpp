#include "kartova/elements/widgets/CheckBox.hpp"

#include "kartova/keys/ThemeKeysCheckout.hpp"
#include "kartova/resources/ThemeBindings.hpp"

#include <string>

namespace kartova {

CheckBox::CheckBox() : ui::Button(ButtonType::custom) {}

CheckBox::CheckBox(const ui::Rect& frame) : ui::Button(frame) {}

void CheckBox::awakeFromNib() {
    ui::Button::awakeFromNib();
    setChecked(false);
}

void CheckBox::setChecked(bool checked) {
    isChecked_ = checked;
    using Keys = keys::theme::MultiPurchase::CheckBox;
    ThemeBindings::_setImage(*this, std::string(checked ? Keys::filledImage : Keys::emptyImage), ui::controlStateNormal);
    ThemeBindings::set_tintColor(*this, std::string(checked ? Keys::filledImageColor : Keys::emptyImageColor));
}

}  // namespace kartova
