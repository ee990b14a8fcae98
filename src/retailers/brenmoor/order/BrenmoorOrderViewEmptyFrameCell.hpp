#pragma once

#include "kartova/elements/reusable/ReusebleCell.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>

namespace kartova {

/// Brenmoor's card for a shopper without orders: the no-orders picture and, under it, one
/// centred line that shrinks to fit. Laid out again on every attribute. Main thread.
class BrenmoorOrderViewEmptyFrameCell : public ReusebleCell {
public:
    BrenmoorOrderViewEmptyFrameCell();
    explicit BrenmoorOrderViewEmptyFrameCell(const ui::Rect& frame);
    const char* typeName() const override { return "BrenmoorOrderViewEmptyFrameCell"; }

    std::shared_ptr<ui::Label> emptyLabel;
    std::shared_ptr<ui::ImageView> noOrdersYetImage;

    /// The picture at two thirds of the free width, at the top of the card body.
    virtual void setupImage();
    /// The line, 80% of the card's width and centred, 16 points under the picture.
    virtual void initEmptyLabel();
    void applyAttribute(const ReusebleCellAttribute& attribute) override;
    void awakeFromNib() override;
};

}  // namespace kartova
