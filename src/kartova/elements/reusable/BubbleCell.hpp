#pragma once

#include "kartova/elements/reusable/ReusebleCell.hpp"

namespace kartova {

/// A round reusable cell: the container is a circle when the cell is square, and content is
/// laid out at the displayed size instead of ever being scaled up.
class BubbleCell : public ReusebleCell {
public:
    using ReusebleCell::ReusebleCell;
    const char* typeName() const override { return "BubbleCell"; }
    void applyAttribute(const ReusebleCellAttribute& attribute) override;
};

}  // namespace kartova
