#pragma once

#include "ui/core/Color.hpp"
#include "ui/core/Font.hpp"
#include "ui/text/TextField.hpp"

#include <memory>
#include <optional>

namespace kartova {

/// The look of a material text field: placeholder and error line fonts and the colours of its
/// states. The field reads it when it draws.
struct MaterialTextInputController {
    std::optional<ui::Font> inlinePlaceholderFont;
    std::optional<ui::Font> leadingUnderlineLabelFont;
    std::optional<ui::Color> activeColor;
    std::optional<ui::Color> normalColor;
    std::optional<ui::Color> floatingPlaceholderNormalColor;
    std::optional<ui::Color> floatingPlaceholderActiveColor;
    std::optional<ui::Color> inlinePlaceholderColor;
    std::optional<ui::Color> errorColor;
};

/// The address and sign-in screens' material text field. Made from code it styles itself from
/// the theme's "MaterialDesignTextField" element.
class MaterialDesignTextField : public ui::TextField {
public:
    static constexpr const char* elementKey = "MaterialDesignTextField";

    /// A field styled from the theme.
    static std::shared_ptr<MaterialDesignTextField> make();
    const char* typeName() const override { return "MaterialDesignTextField"; }

    std::shared_ptr<MaterialTextInputController> controller = std::make_shared<MaterialTextInputController>();

    // The underline: the controller's normal colour at rest, its active colour (and thicker)
    // while the field edits; none without a colour.
    static constexpr ui::Float kNormalUnderline = 1;
    static constexpr ui::Float kActiveUnderline = 2;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void layoutSubviews() override;
    const ui::View* underline() const { return underline_.get(); }

private:
    std::shared_ptr<ui::View> underline_;
};

}  // namespace kartova
