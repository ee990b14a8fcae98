#pragma once

#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/views/View.hpp"

#include <memory>

namespace kartova {

/// Rounds a view by the centred-circle rule: a square view by its corner radius (clipping), any
/// other by a mask of the largest circle that fits its shorter side, centred along the longer
/// one. Run at every layout pass of the round views below.
void roundToCenteredCircle(ui::View& view);

/// An image view that rounds itself at every layout pass, again at once when its image or its
/// bounds are set, and at its first pass on screen; `layoutSubviews` says how.
class RoundingImageView : public ui::ImageView {
public:
    RoundingImageView() = default;
    explicit RoundingImageView(const ui::Rect& frame) : ui::ImageView(frame) {}
    void didMoveToWindow() override {
        ui::ImageView::didMoveToWindow();
        setNeedsLayout();
    }

    void setImage(std::shared_ptr<const ui::Image> image);
    void setBounds(const ui::Rect& bounds);
};

/// An image view rounded by half its width, clipping to its bounds (a circle when square).
/// Made from a frame (or a nib), never from an image.
class SimpleRoundImageView : public RoundingImageView {
public:
    SimpleRoundImageView() = default;
    explicit SimpleRoundImageView(const ui::Rect& frame) : RoundingImageView(frame) {}
    const char* typeName() const override { return "SimpleRoundImageView"; }
    void layoutSubviews() override;
};

/// An image view clipped to the largest centred circle.
class RoundImageView : public RoundingImageView {
public:
    RoundImageView() = default;
    explicit RoundImageView(const ui::Rect& frame) : RoundingImageView(frame) {}
    const char* typeName() const override { return "RoundImageView"; }
    void layoutSubviews() override;
};

/// A container clipped to the largest centred circle; adding a subview rounds it again at once.
class RoundView : public ui::View {
public:
    RoundView();
    explicit RoundView(const ui::Rect& frame);
    const char* typeName() const override { return "RoundView"; }
    /// Rounded at its first pass on screen.
    void didMoveToWindow() override {
        ui::View::didMoveToWindow();
        setNeedsLayout();
    }

    void addSubview(const std::shared_ptr<ui::View>& view);
    void setBounds(const ui::Rect& bounds);
    void layoutSubviews() override;
};

/// A button clipped to the largest centred circle (title and background included).
class RoundButton : public ui::Button {
public:
    RoundButton();
    explicit RoundButton(const ui::Rect& frame);
    const char* typeName() const override { return "RoundButton"; }
    /// Rounded at its first pass on screen.
    void didMoveToWindow() override {
        ui::Button::didMoveToWindow();
        setNeedsLayout();
    }

    void layoutSubviews() override;
};

}  // namespace kartova
