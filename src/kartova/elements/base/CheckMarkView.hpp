#pragma once

#include "ui/core/UiForward.hpp"
#include "ui/views/View.hpp"

#include <functional>
#include <memory>
#include <optional>

namespace kartova {

enum class CheckMarkState { success, warning, empty };

/// A round badge showing a check mark, an exclamation mark or nothing, each over its own
/// background, changed at once or with a short spring. The mark is rebuilt in the tint colour
/// at every layout pass so it follows the view's size. Takes no touches. Main thread only.
class CheckMarkView : public ui::View {
public:
    CheckMarkView();
    explicit CheckMarkView(const ui::Rect& frame);

    const char* typeName() const override { return "CheckMarkView"; }

    /// Share of full rounding, held to 0...1 when applied.
    ui::Float roundnessScale = 1;
    /// Stroke width given to the mark after every rebuild.
    ui::Float lineWidth = 1;
    /// Seconds, for the animations of set(state:animated:).
    double animationDuration = 0.7;
    /// Read from the theme once, at creation; clear when the theme has none.
    ui::Color backgroundColorForSuccess;
    ui::Color backgroundColorForWarning;
    /// Inset of the check mark's box from the edges (the exclamation mark ignores it).
    ui::Float padding = 0;

    /// The layer now shown: the check mark, the exclamation mark's container, or none.
    const std::shared_ptr<ui::ShapeLayer>& checkMarkLayer() const { return checkMarkLayer_; }

    CheckMarkState state() const { return state_; }
    /// A change sets the state's background at once; the mark follows at the next layout pass.
    void setState(CheckMarkState state);
    /// Nothing (and no completion) when the state is already `state`. Without animation the
    /// completion runs before the new mark is built.
    void set(CheckMarkState state, bool animated, std::function<void()> completion = nullptr);

    /// Shrinks the mark away with a spring; ends fully transparent.
    virtual void animateDeselection(double duration, std::function<void()> completion);

    void layoutSubviews() override;
    void layoutSublayersOfLayer(ui::Layer& layer) override;
    void didMoveToSuperview() override;

protected:
    virtual void animateSelection(double duration, std::function<void()> completion);
    virtual void updateLayer(bool isNewLayer);

private:
    void setUp();
    void bindTint();
    void install(std::shared_ptr<ui::ShapeLayer> layer);

    std::shared_ptr<ui::ShapeLayer> checkMarkLayer_;
    CheckMarkState state_ = CheckMarkState::empty;
    bool tintBound_ = false;
};

}  // namespace kartova
