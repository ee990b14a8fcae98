#pragma once

#include "ui/core/AttributedString.hpp"
#include "ui/core/Color.hpp"
#include "ui/core/Geometry.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/text/Label.hpp"

#include <memory>
#include <optional>
#include <string>

namespace kartova {

/// Label operations. Main thread.
namespace LabelExtensions {

/// The layer name of a label's strike line.
inline constexpr const char* strikeLineName = "StrikeLine";

/// Where the characters of `range` are drawn in the label's text container (its bounds size, its
/// line limit and break mode); none for a label without text.
std::optional<ui::Rect> boundingRectForCharacterRange(const ui::Label& label, ui::TextRange range);
/// A diagonal line from the top right to the bottom left of the text, in `color` (else the text
/// colour), 0.75 points wide, in the label's one "StrikeLine" layer (reused on every call).
/// Nothing for a label without text.
void strike(ui::Label& label, std::optional<ui::Color> color = std::nullopt);
/// Letter spacing of `kernValue` points (negative tightens) after every character of the text
/// but the last, so none trails it; the label's own font and colour still apply. Nothing for a
/// label without text.
void addCharacterSpacing(ui::Label& label, double kernValue);

}  // namespace LabelExtensions

/// A label whose font takes the size at which one line of its text fits its height, found by a
/// search between 10 and 100 points after each layout.
class LabelFontToHeightDependant : public ui::Label {
public:
    using ui::Label::Label;
    const char* typeName() const override { return "LabelFontToHeightDependant"; }
    void layoutSubviews() override;
    /// The size the search settles on for the current text, font and frame.
    double fontToFitHeight() const;
};

/// Button and page-control operations. Main thread.
namespace ButtonExtensions {

/// Where a button's title goes relative to its image.
enum class TitlePosition { top, bottom, left, right, none };

/// The title, underlined, as the styled title of the normal state; nothing without a title.
void underline(ui::Button& button);
/// Cross-fades to the theme image at `imageKeyPath` (0.3 s); nothing without a key path, when
/// the button shows no image yet, or when the theme gives none.
void changeImageAnimated(ui::Button& button, const std::optional<std::string>& imageKeyPath);
/// Sets image and title for `state` and places the title at `position` of the image with
/// `spacing` through the edge insets.
void set(ui::Button& button, std::shared_ptr<const ui::Image> image, const std::string& title,
         TitlePosition position, double spacing, unsigned state);
/// The same with a styled title (sized by its own attributes).
void set(ui::Button& button, std::shared_ptr<const ui::Image> image, const ui::AttributedString& title,
         TitlePosition position, double spacing, unsigned state);
/// The title and image insets for a title of `titleSize` at `position` of `imageRect`.
std::pair<ui::EdgeInsets, ui::EdgeInsets> arrange(ui::Size titleSize, const ui::Rect& imageRect,
                                                  TitlePosition position, double spacing);

/// Dots (the page control's dot views, in page order) as outlined circles: the current page's
/// filled with `fill`, the others clear.
void updateFillAndBorderColorForDots(ui::PageControl& pageControl, const ui::Color& fill, const ui::Color& border,
                                     double borderWidth);

}  // namespace ButtonExtensions

}  // namespace kartova
