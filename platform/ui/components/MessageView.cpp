#include "ui/components/MessageView.hpp"

#include "ui/components/InAppBanner.hpp"
#include "ui/controls/Button.hpp"
#include "ui/text/Label.hpp"

#include <algorithm>

namespace kartova::ui {
namespace {

InAppBanner::Style styleOf(MessageView::Theme theme) {
    switch (theme) {
        case MessageView::Theme::success: return InAppBanner::Style::success;
        case MessageView::Theme::warning: return InAppBanner::Style::warning;
        case MessageView::Theme::error: return InAppBanner::Style::danger;
        case MessageView::Theme::info: break;
    }
    return InAppBanner::Style::info;
}

constexpr double kInset = 12;
constexpr double kButtonWidth = 72;

}  // namespace

MessageView::MessageView(Layout layout)
    : title_(std::make_shared<Label>()), body_(std::make_shared<Label>()), button_(std::make_shared<Button>()),
      layout_(layout) {
    if (layout_ == Layout::statusLine) {
        setFrame({0, 0, 0, kStatusLineHeight});
        title_->setHidden(true);
    } else {
        layer().setCornerRadius(10);
    }
    setClipsToBounds(true);
    title_->setAccessibilityIdentifier("messageTitle");
    body_->setAccessibilityIdentifier("messageBody");
    button_->setAccessibilityIdentifier("messageButton");
    title_->setTextColor(Color{1, 1, 1, 1});
    body_->setTextColor(Color{1, 1, 1, 1});
    body_->setNumberOfLines(layout_ == Layout::statusLine ? 1 : 0);
    if (layout_ == Layout::statusLine) body_->setAdjustsFontSizeToFitWidth(true);
    addSubview(title_);
    addSubview(body_);
    addSubview(button_);
    configureTheme(Theme::info);
}

void MessageView::configureContent(std::string title, std::string body) {
    title_->setText(std::move(title));
    body_->setText(std::move(body));
    setNeedsLayout();
}

std::string MessageView::bannerId() const {
    return title_->text() + "\n" + body_->text();
}

void MessageView::configureTheme(Theme theme) {
    theme_ = theme;
    setBackgroundColor(InAppBanner::backgroundColor(styleOf(theme)));
}

void MessageView::layoutSubviews() {
    View::layoutSubviews();
    const auto size = bounds().size;
    const double buttonSpace = button_->isHidden() ? 0 : kButtonWidth + kInset;
    const double textWidth = std::max(0.0, size.width - 2 * kInset - buttonSpace);
    if (layout_ == Layout::statusLine) {
        const double line = std::max(0.0, size.height - 2 * 4.0);
        body_->setFrame(Rect(kInset, 4, textWidth, line));
        button_->setFrame(Rect(size.width - kInset - kButtonWidth, 4, kButtonWidth, line));
        return;
    }
    const double half = std::max(0.0, (size.height - 2 * kInset) / 2);
    title_->setFrame(Rect(kInset, kInset, textWidth, half));
    body_->setFrame(Rect(kInset, kInset + half, textWidth, half));
    button_->setFrame(Rect(size.width - kInset - kButtonWidth, kInset, kButtonWidth, 2 * half));
}

}  // namespace kartova::ui
