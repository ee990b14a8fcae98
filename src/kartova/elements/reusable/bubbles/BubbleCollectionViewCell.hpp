#pragma once

#include "kartova/elements/reusable/bubbles/ImageBubble.hpp"
#include "kartova/elements/reusable/bubbles/KovaBubble.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/views/CollectionView.hpp"

#include <memory>

namespace kartova {

/// A collection-view cell that draws one bubble in a picture view from its nib: the picture is
/// rounded and bordered from the bubble, as wide as the cell's content view. It has no observer
/// of its bubble: the picture is the nib's, or whatever the owner puts there.
///
/// These cells come from their nibs only (there is no frame constructor); the nib decodes the
/// picture view and hands it over through a `Coder`.
class BubbleCollectionViewCell : public ui::CollectionViewCell {
public:
    /// The decoded contents of the cell's nib.
    class Coder {
    public:
        std::shared_ptr<ui::ImageView> picture;
        ui::Rect frame;

    private:
        Coder() = default;
        friend class BubbleCollectionViewCell;
    };

    void awakeFromNib() override;
    void draw(const ui::Rect& rect) override;
    void layoutSubviews() override;
    void applyLayoutAttributes(const ui::CollectionViewLayoutAttributes& attributes) override;
    /// Back to the nib's picture, without the last bubble's corners and border.
    void prepareForReuse() override;

protected:
    using Maker = std::shared_ptr<BubbleCollectionViewCell> (*)(const Coder& coder);

    /// Rasterises the decoded picture view and clips it; the subclass connects its outlet.
    explicit BubbleCollectionViewCell(const Coder& coder);
    /// Registers the nib `nibName` (unless the registry has it): a cell made by `make` whose
    /// picture view fills its content view, listed in its outlets as `outlet`.
    static void registerNibOf(ui::ScreenRegistry& registry, const char* nibName, const char* outlet, Maker make);

    virtual const KovaBubble* currentBubble() const = 0;
    virtual std::shared_ptr<ui::ImageView> pictureView() const = 0;

private:
    void setupBubble();

    std::shared_ptr<const ui::Image> nibPicture_;
};

/// An image bubble drawn by a nib cell.
class ImageBubbleCollectionViewCell : public BubbleCollectionViewCell {
public:
    static constexpr const char* kNibName = "ImageBubbleCollectionViewCell";

    explicit ImageBubbleCollectionViewCell(const Coder& coder);
    const char* typeName() const override { return "ImageBubbleCollectionViewCell"; }
    /// Registers the nib "ImageBubbleCollectionViewCell" unless the registry has it.
    static void registerNib(ui::ScreenRegistry& registry);

    std::weak_ptr<ui::ImageView> imageView;
    std::shared_ptr<ImageBubble> bubble;

    void prepareForReuse() override;

private:
    const KovaBubble* currentBubble() const override { return bubble.get(); }
    std::shared_ptr<ui::ImageView> pictureView() const override { return imageView.lock(); }
};

/// The shopper's rating bubble drawn by a nib cell.
class RatingBubbleCell : public BubbleCollectionViewCell {
public:
    static constexpr const char* kNibName = "RatingBubbleCell";

    explicit RatingBubbleCell(const Coder& coder);
    const char* typeName() const override { return "RatingBubbleCell"; }
    /// Registers the nib "RatingBubbleCell" unless the registry has it.
    static void registerNib(ui::ScreenRegistry& registry);

    std::weak_ptr<ui::ImageView> ratingImage;
    std::shared_ptr<RatingBubble> bubble;

    void prepareForReuse() override;

private:
    const KovaBubble* currentBubble() const override { return bubble.get(); }
    std::shared_ptr<ui::ImageView> pictureView() const override { return ratingImage.lock(); }
};

}  // namespace kartova
