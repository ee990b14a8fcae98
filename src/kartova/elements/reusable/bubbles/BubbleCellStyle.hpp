#pragma once

#include "ui/core/UiForward.hpp"

#include <memory>
#include <string_view>

namespace kartova {

class KovaBubble;

/// The look every bubble cell shares.
namespace BubbleCellStyle {

/// width × roundness (limited to 0...1) ÷ 2; a cleared roundness counts as the default 1.
double cornerRadius(const KovaBubble& bubble, double width);
/// The roundness rule on the view's layer for a container `width` wide.
void applyRoundness(ui::View& view, const KovaBubble& bubble, double width);
/// The bubble's border colour and width on the view's layer (black and 0 when cleared).
void applyBorder(ui::View& view, const KovaBubble& bubble);
/// Makes the cell's picture view at `frame` inside `container` the first time, else moves it there.
void placeImageView(std::shared_ptr<ui::ImageView>& image, ui::View* container, const ui::Rect& frame);
/// Rasterised at the main screen's scale: bubbles redraw on every pass while the strip moves.
void rasterize(ui::View& view);
/// Whether the text can stand as an address: not empty and no blank, control or other character
/// that an address never holds unescaped.
bool formsURL(std::string_view text);

}  // namespace BubbleCellStyle

}  // namespace kartova
