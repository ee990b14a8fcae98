#include "kartova/elements/widgets/LoadingMessageView.hpp"

#include "kartova/common/ExtractedLogic.hpp"
#include "ui/app/Window.hpp"
#include "ui/text/Label.hpp"

#include <algorithm>

namespace kartova {

LoadingMessageView::LoadingMessageView(const ui::Rect& frame, const WindowProvider* sdk)
    : ui::View(frame), sdk_(sdk), messageLabel_(ui::View::make<ui::Label>()) {
    messageLabel_->setNumberOfLines(0);
    messageLabel_->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
    messageLabel_->setTextAlignment(ui::TextAlignment::center);
    addSubview(messageLabel_);
}

void LoadingMessageView::layoutSubviews() {
    ui::View::layoutSubviews();
    // As wide as the view less a margin, as tall as the wrapped message.
    const ui::Float width = std::max<ui::Float>(0, bounds().size.width - 32);
    const auto fitted = messageLabel_->sizeThatFits({width, bounds().size.height});
    messageLabel_->setBounds({0, 0, width, fitted.height});
    const auto window = sdk_ != nullptr ? sdk_->window() : nullptr;
    if (window) {
        messageLabel_->setCenter(convertPointFrom(window->bounds().center(), window.get()));
    } else {
        messageLabel_->setCenter(bounds().center());
    }
}

}  // namespace kartova
