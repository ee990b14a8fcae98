#pragma once

#include "kartova/elements/reusable/ReusebleCellAttribute.hpp"
#include "ui/views/View.hpp"

#include <memory>
#include <string>

namespace kartova {

/// Base of every cell a reusable scroll view shows. Its content lives in `containerView`, laid
/// out once at the item's unscaled size and scaled as a whole to the size the layout gives, so a
/// card grows and shrinks without relayout.
///
/// Subclasses build their content with plain `addSubview` calls on the cell: it lands in the
/// container. They reset what an item left behind in `prepareForReuse()`, which the scroll view
/// calls whenever it hands a recycled cell out again.
class ReusebleCell : public ui::View {
public:
    /// Made by the scroll view with a zero frame; the first applied attribute sizes it.
    ReusebleCell();
    explicit ReusebleCell(const ui::Rect& frame);
    /// The form a nib builder uses: no container yet (the nib may supply one before
    /// `awakeFromNib()`).
    struct FromNib {};
    explicit ReusebleCell(FromNib);

    const char* typeName() const override { return "ReusebleCell"; }

    /// Item the cell currently shows.
    int index = 0;
    /// Holds all content; scaled as a whole.
    std::shared_ptr<ui::View> containerView;
    /// The container's frame as made, then the unscaled size last applied.
    ui::Rect containerViewFrame;
    /// Corner radius for subclasses' rounded content: the container's unscaled height / 15 once
    /// the cell has been scaled at a known size. Never applied to a layer here.
    ui::Float cornerRadius = 0;
    /// The reuse identifier the cell was made for.
    std::string identificator;

    /// Makes the container unless one exists; every later subview goes into it.
    virtual void initContainerView();
    /// Clears what the previous item left; called by the scroll view when it hands the cell out
    /// again for an item.
    virtual void prepareForReuse() {}
    /// Refreshes the content; nothing here.
    virtual void reloadData() {}
    /// Places the cell at the attribute's frame and scales the container to it.
    virtual void applyAttribute(const ReusebleCellAttribute& attribute);

    void awakeFromNib() override;
    /// The container goes to the cell itself; any other view into the container (when there is
    /// one).
    void addSubview(const std::shared_ptr<ui::View>& view);

protected:
    /// Uniform scale `s` of the container about the cell's centre, the container laid out at
    /// `unscaled` (re-sized only when that differs from the last applied size).
    void scaleContainer(ui::Float s, const ui::Size& unscaled, bool resetCornerRadius);
};

}  // namespace kartova
