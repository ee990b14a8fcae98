#pragma once

#include "ui/core/UiForward.hpp"
#include "ui/gestures/GestureRecognizer.hpp"

#include <functional>
#include <memory>

namespace kartova {

namespace LayoutExtensions {

/// A copy of `constraint` (items, attributes, relation, constant and priority; not its
/// identifier) with another multiplier, active in its place; the old one is deactivated. Callers
/// keep the returned constraint.
std::shared_ptr<ui::LayoutConstraint> changeMultiplier(const std::shared_ptr<ui::LayoutConstraint>& constraint,
                                                       double multiplier);

}  // namespace LayoutExtensions

/// A one-finger single tap that runs a closure. The closure is held by the recogniser, which the
/// view holds.
class BlockTap : public ui::TapGestureRecognizer {
public:
    using TapAction = std::function<void(BlockTap&)>;

    BlockTap() = default;
    const char* typeName() const override { return "BlockTap"; }

    void setTapAction(TapAction action) { tapAction_ = std::move(action); }
    /// Runs the closure, when there is one.
    void didTap(BlockTap& recognizer);

    /// Attaches a tap that runs `action` to `view` and turns the view's interaction on.
    static std::shared_ptr<BlockTap> attach(ui::View& view, TapAction action);

private:
    TapAction tapAction_;
};

}  // namespace kartova
