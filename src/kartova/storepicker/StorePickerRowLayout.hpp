#pragma once

#include "kartova/util/Utilities.hpp"
#include "ui/core/Geometry.hpp"
#include "ui/core/AttributedString.hpp"

namespace kartova::StorePickerRows {

// The store rows are laid out by fixed frames from the left edge. The drawers read right to left in
// such a language (the search bar turns, the scroll indicator moves to the left edge), so the rows
// turn with them: the same frames mirrored across the row and their alignments swapped.

/// `leftToRight` as it is, or mirrored across a row `rowWidth` wide when the language reads right
/// to left.
inline ui::Rect inReadingOrder(const ui::Rect& leftToRight, ui::Float rowWidth) {
    if (!Utilities::isRTL()) return leftToRight;
    auto mirrored = leftToRight;
    mirrored.origin.x = rowWidth - leftToRight.maxX();
    return mirrored;
}

/// Left and right swapped when the language reads right to left; other alignments stay.
inline ui::TextAlignment inReadingOrder(ui::TextAlignment leftToRight) {
    if (!Utilities::isRTL()) return leftToRight;
    if (leftToRight == ui::TextAlignment::left) return ui::TextAlignment::right;
    if (leftToRight == ui::TextAlignment::right) return ui::TextAlignment::left;
    return leftToRight;
}

}  // namespace kartova::StorePickerRows
