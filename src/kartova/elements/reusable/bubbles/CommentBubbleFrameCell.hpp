#pragma once

#include "kartova/elements/reusable/bubbles/CommentBubble.hpp"
#include "kartova/elements/reusable/ReusebleCell.hpp"
#include "ui/core/UiForward.hpp"

namespace kartova {

/// Draws the comments badge: the theme picture filling the round, bordered bubble, tinted.
class CommentBubbleFrameCell : public ReusebleCell {
public:
    CommentBubbleFrameCell();
    explicit CommentBubbleFrameCell(const ui::Rect& frame);
    const char* typeName() const override { return "CommentBubbleFrameCell"; }

    const std::shared_ptr<CommentBubble>& bubble() const { return bubble_; }
    void setBubble(std::shared_ptr<CommentBubble> bubble);
    const std::shared_ptr<ui::ImageView>& image() const { return image_; }

    void layoutSubviews() override;
    void applyAttribute(const ReusebleCellAttribute& attribute) override;
    void prepareForReuse() override;

private:
    void initimage();
    void setupBubble();

    std::shared_ptr<ui::ImageView> image_;
    std::shared_ptr<CommentBubble> bubble_;
};

/// Draws the favourite badge: a half-size theme picture, on a round background of the bubble's
/// colour when it has one.
class FavoriteBubbleFrameCell : public ReusebleCell {
public:
    FavoriteBubbleFrameCell();
    explicit FavoriteBubbleFrameCell(const ui::Rect& frame);
    const char* typeName() const override { return "FavoriteBubbleFrameCell"; }

    const std::shared_ptr<FavoriteBubble>& bubble() const { return bubble_; }
    void setBubble(std::shared_ptr<FavoriteBubble> bubble);
    /// None while the container has no size yet.
    const std::shared_ptr<ui::ImageView>& image() const { return image_; }

    void layoutSubviews() override;
    void applyAttribute(const ReusebleCellAttribute& attribute) override;
    void prepareForReuse() override;

private:
    void initimage();
    void setupBubble();

    std::shared_ptr<ui::ImageView> image_;
    std::shared_ptr<FavoriteBubble> bubble_;
};

}  // namespace kartova
