#include "kartova/elements/extensions/LayoutExtensions.hpp"

#include "ui/layout/LayoutConstraint.hpp"
#include "ui/views/View.hpp"

namespace kartova {

namespace LayoutExtensions {

std::shared_ptr<ui::LayoutConstraint> changeMultiplier(const std::shared_ptr<ui::LayoutConstraint>& constraint,
                                                       double multiplier) {
    auto replacement = ui::LayoutConstraint::make(constraint->firstItem(), constraint->firstAttribute(),
                                                  constraint->relation(), constraint->secondItem(),
                                                  constraint->secondAttribute(), multiplier, constraint->constant());
    replacement->setPriority(constraint->priority());
    constraint->setActive(false);
    replacement->setActive(true);
    return replacement;
}

}  // namespace LayoutExtensions

void BlockTap::didTap(BlockTap& recognizer) {
    if (tapAction_) tapAction_(recognizer);
}

std::shared_ptr<BlockTap> BlockTap::attach(ui::View& view, TapAction action) {
    auto tap = std::make_shared<BlockTap>();
    tap->setNumberOfTapsRequired(1);
    tap->setTapAction(std::move(action));
    // The recogniser is its own target; a weak reference keeps it from owning itself.
    std::weak_ptr<BlockTap> weak = tap;
    tap->addTarget([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->didTap(*self);
    });
    view.addGestureRecognizer(tap);
    view.setUserInteractionEnabled(true);
    return tap;
}

}  // namespace kartova
