#pragma once

#include "ui/text/TextField.hpp"

namespace kartova {

/// A text field whose ends are always fully rounded (a pill), its content clipped to the shape.
class RoundedTextField : public ui::TextField {
public:
    RoundedTextField() = default;
    explicit RoundedTextField(const ui::Rect& frame) : ui::TextField(frame) {}

    const char* typeName() const override { return "RoundedTextField"; }

    void layoutSubviews() override;
};

}  // namespace kartova
