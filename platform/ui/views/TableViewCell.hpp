#pragma once

#include "ui/views/CollectionViewCore.hpp"

namespace kartova::ui {

/// A table view's row: a reusable cell whose content view slides aside while swipe actions are
/// open.
class TableViewCell : public ReusableCell {
public:
    enum class SelectionStyle { none, blue, gray, defaultStyle };

    TableViewCell() = default;
    explicit TableViewCell(const Rect& frame) : ReusableCell(frame) {}
    const char* typeName() const override { return "TableViewCell"; }

    SelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(SelectionStyle style) { selectionStyle_ = style; }

    /// How far the content view is slid aside by open swipe actions (negative: to the left).
    Float swipeOffset() const { return swipeOffset_; }
    void setSwipeOffset(Float offset) {
        swipeOffset_ = offset;
        contentView()->setFrame({{offset, 0}, bounds().size});
    }
    void layoutSubviews() override {
        ReusableCell::layoutSubviews();
        contentView()->setFrame({{swipeOffset_, 0}, bounds().size});
    }

private:
    Float swipeOffset_ = 0;
    SelectionStyle selectionStyle_ = SelectionStyle::defaultStyle;
};

/// A reusable section header or footer of a table view.
class TableViewHeaderFooterView : public CollectionReusableView {
public:
    TableViewHeaderFooterView() = default;
    explicit TableViewHeaderFooterView(const Rect& frame) : CollectionReusableView(frame) {}
    const char* typeName() const override { return "TableViewHeaderFooterView"; }
};

}  // namespace kartova::ui
