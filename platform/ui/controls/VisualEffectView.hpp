#pragma once

#include "ui/views/View.hpp"

#include <optional>

namespace kartova::ui {

/// A blur over what lies behind. Headless, it stands for the effect with a translucent tint of
/// the style; content goes into contentView.
class VisualEffectView : public View {
public:
    enum class BlurStyle { extraLight, light, dark, regular, prominent };

    explicit VisualEffectView(std::optional<BlurStyle> effect = std::nullopt);

    const char* typeName() const override { return "VisualEffectView"; }

    const std::optional<BlurStyle>& effect() const { return effect_; }
    void setEffect(std::optional<BlurStyle> effect);
    View& contentView() const { return *content_; }

    void layoutSubviews() override;

private:
    std::optional<BlurStyle> effect_;
    std::shared_ptr<View> tint_;
    std::shared_ptr<View> content_;
};

}  // namespace kartova::ui
