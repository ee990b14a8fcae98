#pragma once

#include "kartova/elements/reusable/bubbles/TextBubble.hpp"
#include "kartova/elements/reusable/ReusebleCell.hpp"
#include "ui/core/UiForward.hpp"

namespace kartova {

/// Draws a text bubble: two centred lines (a value above its unit), or one middle line when
/// only one text is given. Only the labels of the current mode show: a cell reused for a bubble
/// of the other mode hides and empties the labels it no longer uses.
class TextBubbleFrameCell : public ReusebleCell {
public:
    TextBubbleFrameCell();
    explicit TextBubbleFrameCell(const ui::Rect& frame);
    const char* typeName() const override { return "TextBubbleFrameCell"; }

    const std::shared_ptr<TextBubble>& bubble() const { return bubble_; }
    /// Shows a model; nothing changes when it equals the shown one (same two texts).
    void setBubble(std::shared_ptr<TextBubble> bubble);

    const std::shared_ptr<ui::Label>& topTextLabel() const { return topTextLabel_; }
    const std::shared_ptr<ui::Label>& bottomTextLabel() const { return bottomTextLabel_; }
    const std::shared_ptr<ui::Label>& middleLabel() const { return middleLabel_; }
    /// The frame the labels were last laid out for (the bubble's unscaled frame).
    const ui::Rect& viewFrame() const { return viewFrame_; }
    /// True while the bubble shows on the single middle line.
    bool isHiddenLabels() const { return isHiddenLabels_; }
    /// The text area: the middle 60 % of the bubble both ways.
    ui::Rect textRect() const;

    void applyAttribute(const ReusebleCellAttribute& attribute) override;
    void prepareForReuse() override;

private:
    void setupBubble(const ui::Rect& frame, bool updateOnly, bool hiddenTopLabel);
    void initTopLabel();
    void initBottomLabel();
    void initMiddleLabel();
    void setAccessibility();
    /// Shows the labels of one mode and hides (and empties) those of the other.
    void showMode(bool middleOnly);

    std::shared_ptr<ui::Label> topTextLabel_;
    std::shared_ptr<ui::Label> bottomTextLabel_;
    std::shared_ptr<ui::Label> middleLabel_;
    ui::Rect viewFrame_;
    bool isHiddenLabels_ = false;
    std::shared_ptr<TextBubble> bubble_;
};

}  // namespace kartova
