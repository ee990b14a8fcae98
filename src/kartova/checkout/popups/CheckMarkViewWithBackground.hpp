#pragma once

#include "ui/core/UiForward.hpp"
#include "ui/views/View.hpp"

#include <memory>

namespace kartova {

class CheckMarkView;

/// The round selection mark of a delivery-method card: a thin circle along the view's edge in
/// the picker's inactive colour, always shown, with an animated check mark filling the view on
/// top. The owner selects by setting the inner mark's state. Every layout fits the circle to
/// the bounds, so the view may start with a zero frame. Main thread only.
class CheckMarkViewWithBackground : public ui::View {
public:
    static constexpr ui::Float borderLineWidth = 1.5;

    CheckMarkViewWithBackground();
    explicit CheckMarkViewWithBackground(const ui::Rect& frame);
    const char* typeName() const override { return "CheckMarkViewWithBackground"; }

    /// The check mark (line width 2), made on first use.
    const std::shared_ptr<CheckMarkView>& checkVarkView();
    /// The circle around the view, made on first use with the bounds of that moment; its colour
    /// is read then and kept.
    const std::shared_ptr<ui::ShapeLayer>& circleLayer();

    /// Both the view's and its layer's layout passes fit the circle and the rounding.
    void layoutSubviews() override;
    void layoutSublayersOfLayer(ui::Layer& layer) override;

private:
    void setupUI();
    void resizeCircleLayer();

    std::shared_ptr<CheckMarkView> checkVarkView_;
    std::shared_ptr<ui::ShapeLayer> circleLayer_;
};

}  // namespace kartova
