#include "kartova/checkout/views/DefaultInfoView.hpp"

#include "ui/controls/Button.hpp"

#include <algorithm>

namespace kartova {

void DefaultInfoView::setConfirmButton(std::shared_ptr<ui::Button> button) {
    if (confirmButton_) confirmButton_->removeFromSuperview();
    confirmButton_ = std::move(button);
    if (confirmButton_) addSubview(confirmButton_);
    setNeedsLayout();
}

void DefaultInfoView::layoutSubviews() {
    ui::View::layoutSubviews();
    if (!confirmButton_) return;
    const auto size = bounds().size;
    const ui::Float inset = 16, height = 52;
    confirmButton_->setFrame({inset, std::max<ui::Float>(0, size.height - inset - height),
                              std::max<ui::Float>(0, size.width - 2 * inset), height});
}

}  // namespace kartova
