#pragma once

#include "ui/images/Image.hpp"
#include "ui/views/View.hpp"

#include <memory>

namespace kartova::ui {

/// Shows an image as its layer's contents, placed by the content mode. Template images (and any
/// image when the view is told to treat them so) are drawn in the tint colour.
class ImageView : public View {
public:
    ImageView();
    explicit ImageView(const Rect& frame);
    explicit ImageView(std::shared_ptr<const Image> image);

    const char* typeName() const override { return "ImageView"; }

    const std::shared_ptr<const Image>& image() const { return image_; }
    void setImage(std::shared_ptr<const Image> image);
    const std::shared_ptr<const Image>& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(std::shared_ptr<const Image> image);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    /// The image on screen now (the highlighted one when highlighted and set).
    const std::shared_ptr<const Image>& displayedImage() const;
    /// True when the displayed image is drawn in the tint colour.
    bool isTemplate() const;
    /// Treats every image it shows as a directional picture (for images set by others, such as
    /// a theme, that carry no mark of their own).
    bool flipsImageForRightToLeftLayoutDirection() const { return flipsForRightToLeft_; }
    void setFlipsImageForRightToLeftLayoutDirection(bool flips);
    /// True when the displayed image is drawn mirrored: a directional picture (marked on the
    /// image or on this view) while the view lays out right to left.
    bool showsImageMirrored() const;

    /// Where the image lands in the bounds for the content mode (the bounds when empty).
    Rect imageRect() const;

    Size intrinsicContentSize() const override;
    Size sizeThatFits(const Size& size) const override;
    void tintColorDidChange() override { updateContents(); }
    void setContentMode(ContentMode mode) override;

private:
    void updateContents();

    std::shared_ptr<const Image> image_;
    std::shared_ptr<const Image> highlightedImage_;
    bool highlighted_ = false;
    bool flipsForRightToLeft_ = false;
};

/// Where content of `content` size lands in `bounds` for `mode`.
Rect rectForContentMode(ContentMode mode, const Size& content, const Rect& bounds);

}  // namespace kartova::ui
