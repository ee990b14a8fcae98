#pragma once

#include "kartova/elements/reusable/bubbles/KovaBubble.hpp"
#include "kartova/elements/reusable/ReusebleCell.hpp"
#include "ui/core/UiForward.hpp"

namespace kartova {

/// Base of the rating bubble cells: it only keeps the model; each subclass draws the kinds it
/// knows when a model is assigned (the bubble view assigns through this class).
class KovaRatingBubbleFrameCell : public ReusebleCell {
public:
    using ReusebleCell::ReusebleCell;
    const char* typeName() const override { return "KovaRatingBubbleFrameCell"; }

    const std::shared_ptr<KovaRatingBubble>& bubble() const { return bubble_; }
    virtual void setBubble(std::shared_ptr<KovaRatingBubble> bubble) { bubble_ = std::move(bubble); }

    void prepareForReuse() override;

protected:
    std::shared_ptr<KovaRatingBubble> bubble_;
};

/// Draws the shopper's own emoji rating (RatingBubble) as a round, bordered picture.
class RatingBubbleFrameCell : public KovaRatingBubbleFrameCell {
public:
    RatingBubbleFrameCell();
    explicit RatingBubbleFrameCell(const ui::Rect& frame);
    const char* typeName() const override { return "RatingBubbleFrameCell"; }

    void setBubble(std::shared_ptr<KovaRatingBubble> bubble) override;
    const std::shared_ptr<ui::ImageView>& ratingImage() const { return ratingImage_; }

    void layoutSubviews() override;
    void applyAttribute(const ReusebleCellAttribute& attribute) override;
    void prepareForReuse() override;

private:
    void initRatingImage();
    void setupBubble();

    std::shared_ptr<ui::ImageView> ratingImage_;
};

/// The retailer's rating cell: the theme's rating picture with the product's rating value
/// ("4.0", "3.7") over it. Draws DefaultRatingBubble models that carry a rating.
class BrenmoorRatingBubbleFrameCell : public KovaRatingBubbleFrameCell {
public:
    BrenmoorRatingBubbleFrameCell();
    explicit BrenmoorRatingBubbleFrameCell(const ui::Rect& frame);
    const char* typeName() const override { return "BrenmoorRatingBubbleFrameCell"; }

    void setBubble(std::shared_ptr<KovaRatingBubble> bubble) override;
    const std::shared_ptr<ui::ImageView>& ratingImageView() const { return ratingImageView_; }
    const std::shared_ptr<ui::Label>& ratingLabel() const { return ratingLabel_; }

    void layoutSubviews() override;
    void applyAttribute(const ReusebleCellAttribute& attribute) override;
    void prepareForReuse() override;

private:
    void initImageView();
    void initRatingLabel();
    void setupBubble();

    std::shared_ptr<ui::ImageView> ratingImageView_;
    std::shared_ptr<ui::Label> ratingLabel_;
};

/// A second retailer's rating cell, drawn as the one above.
class MerivaneRatingBubbleFrameCell : public BrenmoorRatingBubbleFrameCell {
public:
    using BrenmoorRatingBubbleFrameCell::BrenmoorRatingBubbleFrameCell;
    const char* typeName() const override { return "MerivaneRatingBubbleFrameCell"; }
};

}  // namespace kartova
