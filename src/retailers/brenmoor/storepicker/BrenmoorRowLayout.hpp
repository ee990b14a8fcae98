#pragma once

#include "kartova/util/Utilities.hpp"
#include "ui/core/AttributedString.hpp"
#include "ui/core/Geometry.hpp"

namespace kartova::BrenmoorRows {

// The Brenmoor store rows are drawn for a right-to-left reader: the name and the texts on the
// right, the distance and the arrow on the left. In a language read left to right the rows are
// the same frames mirrored across the row, their alignments swapped, so the text starts where
// that reader looks first.

/// `rightToLeft` as it is in a right-to-left language, else mirrored across a row `rowWidth` wide.
inline ui::Rect inReadingOrder(const ui::Rect& rightToLeft, ui::Float rowWidth) {
    if (Utilities::isRTL()) return rightToLeft;
    auto mirrored = rightToLeft;
    mirrored.origin.x = rowWidth - rightToLeft.maxX();
    return mirrored;
}

/// Left and right swapped in a language read left to right; other alignments stay.
inline ui::TextAlignment inReadingOrder(ui::TextAlignment rightToLeft) {
    if (Utilities::isRTL()) return rightToLeft;
    if (rightToLeft == ui::TextAlignment::left) return ui::TextAlignment::right;
    if (rightToLeft == ui::TextAlignment::right) return ui::TextAlignment::left;
    return rightToLeft;
}

}  // namespace kartova::BrenmoorRows
