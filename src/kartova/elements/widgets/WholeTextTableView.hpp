#pragma once

#include "ui/core/UiForward.hpp"
#include "ui/views/TableView.hpp"

#include <memory>
#include <vector>

namespace kartova {

/// Keeps the texts of a scrolling page whole at its lower edge, where a bar is drawn: a text, a
/// field or an icon that edge would slice through is held back (drawn fully transparent) until it
/// scrolls clear, so the shopper never reads half a line; a picture, a button's ground or a card
/// may still pass under the edge. Main thread.
class SlicedTextGuard {
public:
    /// Shows again what it held back, then holds back what the page's lower edge slices now.
    void update(ui::ScrollView& page);
    /// The views held back now.
    std::vector<const ui::View*> heldBack() const;

private:
    struct Held {
        std::weak_ptr<ui::View> view;
        double alpha = 1;
    };
    std::vector<Held> held_;
};

/// A table whose lower edge is a bar's edge: its rows keep their texts whole there.
class WholeTextTableView : public ui::TableView {
public:
    explicit WholeTextTableView(const ui::Rect& frame);

    void layoutSubviews() override;
    const SlicedTextGuard& slicedTexts() const { return guard_; }

protected:
    void didScroll() override;

private:
    SlicedTextGuard guard_;
};

}  // namespace kartova
