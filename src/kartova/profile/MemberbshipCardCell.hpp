#pragma once

#include "kartova/elements/reusable/ReusebleCell.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>

namespace kartova {

/// The older membership card, laid out by its nib "MemberbshipCardCell": a white card whose
/// picture fills it inside a margin. At each layout from the carousel the cell itself takes the
/// card's shadow and rounding, and its container the same rounding. Main thread only.
class MemberbshipCardCell : public ReusebleCell {
public:
    static constexpr const char* kNibName = "MemberbshipCardCell";
    explicit MemberbshipCardCell(FromNib nib) : ReusebleCell(nib) {}
    const char* typeName() const override { return "MemberbshipCardCell"; }
    /// Once per registry.
    static void registerNib(ui::ScreenRegistry& registry);

    std::shared_ptr<ui::ImageView> backgroundImageView;

    void applyAttribute(const ReusebleCellAttribute& attribute) override;
};

}  // namespace kartova
