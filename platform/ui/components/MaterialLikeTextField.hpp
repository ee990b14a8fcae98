#pragma once

#include "ui/text/TextField.hpp"

#include <memory>
#include <optional>

namespace kartova::ui {

class Label;

/// A text field whose placeholder floats above the text once the field is editing or holds
/// text, with a 1 pt border line along the bottom: the inactive colour at rest, the active
/// colour while editing.
class MaterialLikeTextField : public TextField {
public:
    MaterialLikeTextField();
    const char* typeName() const override { return "MaterialLikeTextField"; }

    Color placeholderColor() const { return placeholderColor_; }
    /// Shows the field's placeholder in the floating label in this colour.
    void setPlaceholderColor(Color color);
    const std::optional<Color>& borderActiveColor() const { return borderActive_; }
    void setBorderActiveColor(std::optional<Color> color);
    const std::optional<Color>& borderInactiveColor() const { return borderInactive_; }
    void setBorderInactiveColor(std::optional<Color> color);

    Label& placeholderLabel() const { return *placeholderLabel_; }
    /// The bottom line.
    View& borderLine() const { return *border_; }
    /// Whether the placeholder sits above the text.
    bool isPlaceholderRaised() const;

    void updateBorder();
    void layoutSubviews() override;

private:
    void layoutPlaceholder();
    Color placeholderColor_ = Color::gray();
    std::optional<Color> borderActive_;
    std::optional<Color> borderInactive_;
    std::shared_ptr<Label> placeholderLabel_;
    std::shared_ptr<View> border_;
};

}  // namespace kartova::ui
