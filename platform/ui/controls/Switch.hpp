#pragma once

#include "ui/controls/Control.hpp"

#include <optional>

namespace kartova::ui {

/// An on/off switch. A tap (touch up inside) flips it and sends value-changed; setting it from
/// code sends nothing.
class Switch : public Control {
public:
    static constexpr Size kSize{51, 31};

    Switch();
    explicit Switch(const Rect& frame);

    const char* typeName() const override { return "Switch"; }

    bool isOn() const { return on_; }
    void setOn(bool on, bool animated = false);
    const std::optional<Color>& onTintColor() const { return onTint_; }
    void setOnTintColor(std::optional<Color> color);
    const std::optional<Color>& thumbTintColor() const { return thumbTint_; }
    void setThumbTintColor(std::optional<Color> color) { thumbTint_ = color; }

    Size intrinsicContentSize() const override { return kSize; }
    Size sizeThatFits(const Size&) const override { return kSize; }
    void endTracking(const Touch* touch, const Event* event) override;

private:
    void updateColors();

    bool on_ = false;
    std::optional<Color> onTint_;
    std::optional<Color> thumbTint_;
};

}  // namespace kartova::ui
