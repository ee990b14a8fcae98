#pragma once

#include "ui/layout/LayoutConstraint.hpp"
#include "ui/views/View.hpp"

#include <memory>
#include <vector>

namespace kartova::ui {

/// Raw values as the toolkit numbers them.
enum class StackViewDistribution { fill = 0, fillEqually = 1, equalSpacing = 3 };
enum class StackViewAlignment { fill = 0, leading = 1, top = 1, center = 3, trailing = 4, bottom = 4 };

/// Lays its arranged subviews out in a row or column with constraints it owns: along the axis
/// edge to edge with `spacing` between them (fill: sizes from intrinsic sizes, hugging and
/// compression resistance; fillEqually: equal sizes; equalSpacing: intrinsic sizes with equal
/// gaps of at least `spacing`), across it by the alignment. A hidden arranged subview collapses to
/// zero length and takes no spacing. Arranged subviews stop translating their autoresizing masks.
/// The stack itself may be placed by a frame or by constraints; without a given size it takes the
/// size of its content.
class StackView : public View {
public:
    StackView();
    explicit StackView(const Rect& frame);
    ~StackView() override;

    const char* typeName() const override { return "StackView"; }

    const std::vector<std::shared_ptr<View>>& arrangedSubviews() const { return arranged_; }
    /// Also adds the view as a subview (at the end) when it is not one.
    void addArrangedSubview(const std::shared_ptr<View>& view);
    void insertArrangedSubview(const std::shared_ptr<View>& view, std::size_t index);
    /// Stops arranging the view; it stays a subview (remove it from the superview to drop it).
    void removeArrangedSubview(const View* view);

    LayoutConstraintAxis axis() const { return axis_; }
    void setAxis(LayoutConstraintAxis axis);
    StackViewDistribution distribution() const { return distribution_; }
    void setDistribution(StackViewDistribution distribution);
    StackViewAlignment alignment() const { return alignment_; }
    void setAlignment(StackViewAlignment alignment);
    double spacing() const { return spacing_; }
    void setSpacing(double spacing);

    void subviewHiddenDidChange(View* subview) override;
    void willRemoveSubview(View* subview) override;

private:
    void arrange();

    std::vector<std::shared_ptr<View>> arranged_;
    LayoutConstraintAxis axis_ = LayoutConstraintAxis::horizontal;
    StackViewDistribution distribution_ = StackViewDistribution::fill;
    StackViewAlignment alignment_ = StackViewAlignment::fill;
    double spacing_ = 0;
    LayoutConstraints arrangement_;
    std::vector<std::shared_ptr<LayoutGuide>> spacers_;
};

}  // namespace kartova::ui
