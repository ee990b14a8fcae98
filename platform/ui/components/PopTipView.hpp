#pragma once

#include "ui/core/Color.hpp"
#include "ui/core/Geometry.hpp"
#include "ui/views/View.hpp"

#include <memory>
#include <optional>

namespace kartova::ui {

class PanGestureRecognizer;
class ShapeLayer;
class TapGestureRecognizer;

/// A bubble with an arrow next to a target rectangle of a container view, around a custom
/// content view. While shown the pop-tip covers its container, so that a tap or a drag outside
/// the bubble can dismiss it (each switchable). Main thread only.
class PopTipView : public View {
public:
    /// Where the bubble sits relative to the target.
    enum class Direction { up, down, left, right, none };
    enum class ActionAnimation { none, bounce, float_ };

    PopTipView();
    ~PopTipView() override;
    const char* typeName() const override { return "PopTipView"; }

    bool shouldDismissOnTap = true;
    bool shouldDismissOnTapOutside = true;
    bool shouldDismissOnSwipeOutside = true;
    Float edgeMargin = 8;
    Float padding = 6;
    Float bubbleOffset = 0;
    ActionAnimation actionAnimation = ActionAnimation::none;
    EdgeInsets edgeInsets;
    /// Distance between the arrow's tip and the target.
    Float offset = 0;
    Float arrowRadius = 0;
    Size arrowSize{8, 8};
    Float cornerRadius = 4;
    Color bubbleColor = Color::white();

    bool isVisible() const { return visible_; }
    Direction direction() const { return direction_; }
    const std::shared_ptr<View>& customView() const { return customView_; }
    /// The bubble's frame in the container's coordinates (its arrow not included).
    Rect bubbleFrame() const { return bubbleFrame_; }
    Rect targetRect() const { return from_; }

    /// Shows `customView` in a bubble in `container` pointing at `from` (container
    /// coordinates); no automatic dismissal when `duration` is none.
    void show(std::shared_ptr<View> customView, Direction direction, View& container, const Rect& from,
              std::optional<double> duration = std::nullopt);
    /// A new content while shown; the bubble takes its size.
    virtual void update(std::shared_ptr<View> customView);
    /// Leaves the container; outside taps and drags dismiss through here.
    virtual void hide(bool forced);

    void layoutSubviews() override;

private:
    void arrange();
    void outsideTap(TapGestureRecognizer& recognizer);

    bool visible_ = false;
    Direction direction_ = Direction::up;
    Rect from_;
    Rect bubbleFrame_;
    std::shared_ptr<View> customView_;
    std::shared_ptr<View> bubble_;
    std::shared_ptr<ShapeLayer> arrowLayer_;
    std::shared_ptr<TapGestureRecognizer> tap_;
    std::shared_ptr<PanGestureRecognizer> pan_;
};

}  // namespace kartova::ui
