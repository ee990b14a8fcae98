#pragma once

#include "kartova/elements/reusable/bubbles/ImageBubble.hpp"
#include "kartova/elements/reusable/ReusebleCell.hpp"
#include "ui/core/UiForward.hpp"

namespace kartova {

/// Draws a picture bubble (image, promotion, panorama, digital ticket, medicine): a round,
/// bordered picture over the bubble's background, from a bundled name, an address, a ready image
/// or a theme key. The picture is reloaded only when the model changes by the bubble equality.
class ImageBubbleFrameCell : public ReusebleCell {
public:
    ImageBubbleFrameCell();
    explicit ImageBubbleFrameCell(const ui::Rect& frame);
    const char* typeName() const override { return "ImageBubbleFrameCell"; }

    const std::shared_ptr<ImageBubble>& bubble() const { return bubble_; }
    void setBubble(std::shared_ptr<ImageBubble> bubble);
    const std::shared_ptr<ui::ImageView>& image() const { return image_; }

    void layoutSubviews() override;
    void applyAttribute(const ReusebleCellAttribute& attribute) override;
    /// A recycled cell forgets its item: no model, no picture, no load in flight.
    void prepareForReuse() override;

private:
    void initimage();
    void setupBubble();
    void choosePicture(const ImageBubble& bubble);

    std::shared_ptr<ui::ImageView> image_;
    std::shared_ptr<ImageBubble> bubble_;
};

}  // namespace kartova
