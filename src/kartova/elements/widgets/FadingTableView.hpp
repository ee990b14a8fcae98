#pragma once

#include "ui/views/TableView.hpp"

namespace kartova {

/// A table whose rows fade out towards its top and bottom edges through a gradient mask that
/// stays over the visible part while the content scrolls: at the top only the bottom edge
/// fades, at the bottom only the top edge, in between both. The mask is built when the table
/// wakes from a nib and again whenever its size changes (a table made in code has none until
/// then). Main thread only.
class FadingTableView : public ui::TableView {
public:
    explicit FadingTableView(const ui::Rect& frame = {});

    const char* typeName() const override { return "FadingTableView"; }

    /// Share of the height over which each edge fades (0.1); used at the next initMask().
    float percent = 0.1f;
    static constexpr ui::Color outerColor = ui::Color::white(1, 0);
    static constexpr ui::Color innerColor = ui::Color::white(1, 1);

    /// A new gradient mask the size of the table.
    virtual void initMask();
    /// Recolours the mask's edges for the scroll position and keeps it over the visible part.
    virtual void updateMask();

    void awakeFromNib() override;
    void layoutSubviews() override;

private:
    ui::Size maskedSize_;
};

}  // namespace kartova
