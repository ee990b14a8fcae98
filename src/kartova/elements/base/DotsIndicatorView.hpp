#pragma once

#include "ui/views/View.hpp"

namespace kartova {

/// The SDK's busy indicator: three filled circles in a row that pulse one after the other while
/// it runs. Made from a frame it starts invisible; start and stop fade it in and out. The tint
/// colour, when set, becomes the dots' colour (at their next rebuild). Main thread only.
class DotsIndicatorView : public ui::View {
public:
    DotsIndicatorView();
    explicit DotsIndicatorView(const ui::Rect& frame);

    const char* typeName() const override { return "DotsIndicatorView"; }

    /// Inset on all sides of the frame before the dots' size is taken.
    ui::Float padding = 8;
    /// Fill of the dots.
    ui::Color color = ui::Color::white();
    bool isAnimating() const { return isAnimating_; }

    /// Fades in and (re)builds the pulsing dots, also when already running.
    void startAnimating();
    /// Fades out; the dots vanish at once.
    void stopAnimating();

    /// Draws the three dots of side `size.width` centred in `layer`, each pulsing 0.12 s after the
    /// previous one.
    virtual void setUpDotsAnimation(ui::Layer& layer, const ui::Size& size, const ui::Color& color);

    void tintColorDidChange() override;
    void layoutSubviews() override;

private:
    void setUpAnimation();
    void removeDots();

    bool isAnimating_ = false;
    ui::Size builtFor_;
};

}  // namespace kartova
