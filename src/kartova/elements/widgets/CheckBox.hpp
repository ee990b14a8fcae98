#pragma once

#include "ui/controls/Button.hpp"

namespace kartova {

/// A check box whose image and tint follow the theme's empty and filled looks. Its owner sets
/// `isChecked`; a tap does not toggle it by itself.
class CheckBox : public ui::Button {
public:
    CheckBox();
    explicit CheckBox(const ui::Rect& frame);

    const char* typeName() const override { return "CheckBox"; }

    bool isChecked() const { return isChecked_; }
    /// Applies the look of the state, also when it is the state the box already has.
    void setChecked(bool checked);

    /// Applies the unchecked look.
    void awakeFromNib() override;

private:
    bool isChecked_ = false;
};

}  // namespace kartova
