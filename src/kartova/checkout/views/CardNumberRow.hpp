#pragma once

#include "ui/core/Geometry.hpp"
#include "ui/core/UiForward.hpp"

#include <functional>
#include <string>

namespace kartova {

/// What the checkout's card-number rows (gift card, loyalty card) share: a white card with a
/// picture at the leading end, the number field, and the send and scan buttons at the trailing
/// end. Main thread only.
namespace CardNumberRow {

/// The white card the row's parts sit on, with its light shadow.
void styleCard(ui::View& card);
/// The number field: the Done key, the theme's cursor, font and colour, and the placeholder.
void styleNumberField(ui::TextField& field, ui::TextFieldDelegate* delegate, const std::string& placeholder);
/// A black icon button of the row and what its tap does, for the `owner` that holds it.
void styleButton(ui::Button& button, const char* image, const void* owner, std::function<void()> tap);

/// Where the row's parts stand on a card `width` wide, mirrored right to left.
struct Frames {
    ui::Rect picture;
    ui::Rect send;
    ui::Rect scan;
    ui::Rect field;
};
Frames layout(ui::Float width, bool rtl);

/// The placeholder in the smaller `size` (a long one then fits the field), set once.
void setSmallPlaceholder(ui::TextField& field, const std::string& text, ui::Float size);

}  // namespace CardNumberRow

}  // namespace kartova
