#pragma once

#include "ui/controls/Button.hpp"

#include <memory>

namespace kartova {

/// A button that stacks its image above its title through edge insets worked out on every
/// layout pass, with a gap between them and an offset for both. A secondary image (or its
/// highlighted variant while highlighted) lends its size to the image's insets in place of the
/// image view's; it is not drawn. Main thread only.
class VerticallyButton : public ui::Button {
public:
    VerticallyButton();
    explicit VerticallyButton(const ui::Rect& frame);

    const char* typeName() const override { return "VerticallyButton"; }

    bool verticallyAlign() const { return verticallyAlign_; }
    /// False leaves whatever insets were set alone.
    void setVerticallyAlign(bool align);
    ui::Float verticallySpacing() const { return verticallySpacing_; }
    void setVerticallySpacing(ui::Float spacing);
    ui::Point verticallyPoint() const { return verticallyPoint_; }
    void setVerticallyPoint(ui::Point offset);
    const std::shared_ptr<const ui::Image>& secondaryImage() const { return secondaryImage_; }
    void setSecondaryImage(std::shared_ptr<const ui::Image> image);
    const std::shared_ptr<const ui::Image>& secondaryHighlightedImage() const { return secondaryHighlightedImage_; }
    void setSecondaryHighlightedImage(std::shared_ptr<const ui::Image> image);

    void layoutSubviews() override;

private:
    void configureVertically();
    void propertyDidChange();

    bool verticallyAlign_ = true;
    ui::Float verticallySpacing_ = 4.0;
    ui::Point verticallyPoint_;
    std::shared_ptr<const ui::Image> secondaryImage_;
    std::shared_ptr<const ui::Image> secondaryHighlightedImage_;
};

}  // namespace kartova
