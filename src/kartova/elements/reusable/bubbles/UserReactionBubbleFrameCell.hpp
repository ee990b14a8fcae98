#pragma once

#include "kartova/elements/reusable/bubbles/UserReactionBubble.hpp"
#include "kartova/elements/reusable/ReusebleCell.hpp"
#include "ui/core/UiForward.hpp"

namespace kartova {

/// Draws the shopper's reaction: the round avatar (loaded from its address) with the reaction
/// picture in one quarter and, when ratings are on, a hidden label with the shopper's rating.
class UserReactionBubbleFrameCell : public ReusebleCell {
public:
    UserReactionBubbleFrameCell();
    explicit UserReactionBubbleFrameCell(const ui::Rect& frame);
    const char* typeName() const override { return "UserReactionBubbleFrameCell"; }

    const std::shared_ptr<UserReactionBubble>& bubble() const { return bubble_; }
    /// Nothing changes for an absent model or one equal to the shown one (same avatar address
    /// and reaction picture).
    void setBubble(std::shared_ptr<UserReactionBubble> bubble);

    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<ui::ImageView>& reactionImageView() const { return reactionImageView_; }
    const std::shared_ptr<ui::Label>& ratingLabel() const { return ratingLabel_; }

    void layoutSubviews() override;
    void applyAttribute(const ReusebleCellAttribute& attribute) override;
    void prepareForReuse() override;

private:
    void setupBubble();
    void initImageView();
    void initReactionImageView();
    void initRatingLabel();
    void setupImageView(ui::ImageView& view, const UserReactionBubble& bubble);
    ui::Point quarterOrigin() const;

    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::ImageView> reactionImageView_;
    std::shared_ptr<ui::Label> ratingLabel_;
    std::shared_ptr<UserReactionBubble> bubble_;
};

}  // namespace kartova
