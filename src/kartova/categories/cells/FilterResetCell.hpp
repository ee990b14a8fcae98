#pragma once

#include "kartova/categories/cells/FilterClearCell.hpp"

namespace kartova {

/// The cell of the "FilterResetCell" nib: the clear cell's reset row under its own name. The
/// browser registers it beside the filter cells; no filter node is drawn with it.
class FilterResetCell : public FilterClearCell {
public:
    static constexpr const char* kNibName = "FilterResetCell";
    static constexpr const char* kReuseIdentifier = "CategoriesFilterResetCell";

    using FilterClearCell::FilterClearCell;
    const char* typeName() const override { return "FilterResetCell"; }
};

}  // namespace kartova
