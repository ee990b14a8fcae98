#pragma once

#include "ui/core/AttributedString.hpp"

#include <optional>
#include <string_view>

namespace kartova {

/// Server texts marked up as HTML, read as a small safe subset: b/strong, i/em, u, s/strike,
/// br, p and div (line breaks), font color="#RRGGBB", a href (the link attribute over the anchor's
/// text), and the character entities. Every other tag is dropped with its markup (script, style,
/// head and title with their content too); nothing is ever fetched (no images or style sheets).
/// None when the markup is broken
/// (a "<" whose tag never closes).
std::optional<ui::AttributedString> attributedStringFromHtml(std::string_view html, const ui::Font& baseFont);

/// Whether a text is to be read as HTML: it contains "<html>" (exactly, anywhere).
bool isHtmlText(std::string_view text);

}  // namespace kartova
