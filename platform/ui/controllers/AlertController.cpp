#include "ui/controllers/AlertController.hpp"

#include "foundation/Log.hpp"
#include "ui/core/DeviceProfile.hpp"

#include <algorithm>

namespace kartova::ui {

std::shared_ptr<AlertAction> AlertAction::make(std::optional<std::string> title, Style style, Handler handler) {
    return std::make_shared<AlertAction>(std::move(title), style, std::move(handler));
}

void AlertAction::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (onEnabledChange_) onEnabledChange_();
}

void AlertAction::perform() {
    if (handler_) handler_(*this);
}

namespace {

constexpr Float kAlertWidth = 270;
constexpr Float kPadding = 16;
constexpr Float kButtonHeight = 44;
constexpr Float kFieldHeight = 28;

class AlertBackdrop : public View {
public:
    AlertBackdrop(AlertController* alert, const Rect& frame) : View(frame), alert_(alert) {}
    const char* typeName() const override { return "AlertBackdrop"; }
    void layoutSubviews() override { alert_->layoutCard(); }

private:
    AlertController* alert_;
};

class Fades : public ViewControllerTransitioningDelegate {
public:
    std::shared_ptr<ViewControllerAnimatedTransitioning> animationControllerForPresented(ViewController&, ViewController&,
                                                                                         ViewController&) override {
        return std::make_shared<StockAnimator>(StockAnimator::Kind::dissolve, AlertController::kFadeDuration);
    }
    std::shared_ptr<ViewControllerAnimatedTransitioning> animationControllerForDismissed(ViewController&) override {
        return std::make_shared<StockAnimator>(StockAnimator::Kind::dissolve, AlertController::kFadeDuration);
    }
};

}  // namespace

AlertController::AlertController(std::optional<std::string> title, std::optional<std::string> message, Style style)
    : message_(std::move(message)), style_(style), fades_(std::make_unique<Fades>()) {
    setTitle(std::move(title));
    setModalPresentationStyle(ModalPresentationStyle::overFullScreen);
    setTransitioningDelegate(fades_.get());
}

AlertController::~AlertController() {
    for (auto& a : actions_) a->setOnEnabledChange(nullptr);
}

void AlertController::setMessage(std::optional<std::string> message) {
    message_ = std::move(message);
    if (messageLabel_) {
        messageLabel_->setText(message_.value_or(""));
        view().setNeedsLayout();
    }
}

void AlertController::addAction(std::shared_ptr<AlertAction> action) {
    if (!action) return;
    if (style_ == Style::alert && action->style() == AlertAction::Style::cancel &&
        std::any_of(actions_.begin(), actions_.end(),
                    [](const auto& a) { return a->style() == AlertAction::Style::cancel; })) {
        foundation::log(foundation::LogLevel::error, "An alert can only have one cancel action");
        return;
    }
    action->setOnEnabledChange([this] {
        for (auto& [a, button] : buttons_) button->setEnabled(a->isEnabled());
    });
    actions_.push_back(std::move(action));
    if (isViewLoaded()) rebuildButtons();
}

void AlertController::setPreferredAction(std::shared_ptr<AlertAction> action) {
    preferred_ = std::move(action);
    if (isViewLoaded()) rebuildButtons();
}

void AlertController::addTextField(std::function<void(TextField&)> configure) {
    if (style_ != Style::alert) {
        foundation::log(foundation::LogLevel::error, "Text fields can only be added to an alert");
        return;
    }
    auto field = View::make<TextField>(Rect{0, 0, kAlertWidth - 2 * kPadding, kFieldHeight});
    field->setBorderStyle(TextFieldBorderStyle::line);
    field->setFont(Font::system(13));
    if (configure) configure(*field);
    textFields_.push_back(field);
    if (isViewLoaded()) {
        card_->addSubview(field);
        view().setNeedsLayout();
    }
}

std::vector<std::shared_ptr<AlertAction>> AlertController::orderedActions() const {
    std::vector<std::shared_ptr<AlertAction>> out;
    std::shared_ptr<AlertAction> cancel;
    for (const auto& a : actions_) {
        if (a->style() == AlertAction::Style::cancel && !cancel) {
            cancel = a;
        } else {
            out.push_back(a);
        }
    }
    if (cancel) {
        const bool sideBySide = style_ == Style::alert && actions_.size() == 2;
        out.insert(sideBySide ? out.begin() : out.end(), cancel);
    }
    return out;
}

void AlertController::rebuildButtons() {
    for (auto& [a, button] : buttons_) button->removeFromSuperview();
    buttons_.clear();
    for (const auto& action : orderedActions()) {
        auto button = View::make<Button>(Button::ButtonType::system);
        button->setTitle(action->title());
        const bool bold = action->style() == AlertAction::Style::cancel || action == preferred_;
        button->titleLabel().setFont(Font::system(17, bold ? FontWeight::semibold : FontWeight::regular));
        if (action->style() == AlertAction::Style::destructive) button->setTitleColor(Color::rgb255(255, 59, 48));
        button->setEnabled(action->isEnabled());
        std::weak_ptr<AlertAction> weak = action;
        button->addTarget(this, [this, weak](Control&) {
            if (auto a = weak.lock()) tapAction(a);
        }, touchUpInside);
        card_->addSubview(button);
        buttons_.emplace_back(action, std::move(button));
    }
    view().setNeedsLayout();
}

Button* AlertController::buttonFor(const AlertAction& action) {
    for (auto& [a, button] : buttons_) {
        if (a.get() == &action) return button.get();
    }
    return nullptr;
}

void AlertController::loadView() {
    auto backdrop = View::make<AlertBackdrop>(this, Screen::main().bounds());
    backdrop->setBackgroundColor(Color::white(0, 0.4));
    card_ = View::make<View>();
    card_->setBackgroundColor(Color::white(0.97));
    card_->layer().setCornerRadius(13);
    card_->setClipsToBounds(true);
    card_->setAccessibilityIdentifier("alert.card");
    titleLabel_ = View::make<Label>();
    titleLabel_->setFont(Font::system(17, FontWeight::semibold));
    titleLabel_->setNumberOfLines(0);
    titleLabel_->setTextAlignment(TextAlignment::center);
    titleLabel_->setText(title().value_or(""));
    messageLabel_ = View::make<Label>();
    messageLabel_->setFont(Font::system(13));
    messageLabel_->setNumberOfLines(0);
    messageLabel_->setTextAlignment(TextAlignment::center);
    messageLabel_->setText(message_.value_or(""));
    card_->addSubview(titleLabel_);
    card_->addSubview(messageLabel_);
    for (auto& f : textFields_) card_->addSubview(f);
    backdrop->addSubview(card_);
    setView(backdrop);
    rebuildButtons();
}

void AlertController::layoutCard() {
    const Rect b = view().bounds();
    const bool sheet = style_ == Style::actionSheet;
    const Float width = sheet ? b.width() - 16 : kAlertWidth;
    const Float inner = width - 2 * kPadding;
    Float y = 0;
    const auto place = [&](Label& label) {
        label.setHidden(label.text().empty());
        if (label.isHidden()) return;
        y += y == 0 ? kPadding + 4 : 2;
        const Size s = label.sizeThatFits({inner, 0});
        label.setFrame({kPadding, y, inner, s.height});
        y += s.height;
    };
    place(*titleLabel_);
    place(*messageLabel_);
    if (y > 0) y += kPadding;
    for (auto& f : textFields_) {
        f->setFrame({kPadding, y, inner, kFieldHeight});
        y += kFieldHeight + 8;
    }
    const bool sideBySide = !sheet && buttons_.size() == 2;
    Float cancelGap = 0;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        auto& [action, button] = buttons_[i];
        if (sideBySide) {
            button->setFrame({static_cast<Float>(i) * width / 2, y, width / 2, kButtonHeight});
            if (i == 1) y += kButtonHeight;
            continue;
        }
        if (sheet && action->style() == AlertAction::Style::cancel) {
            cancelGap = 8;
            y += cancelGap;
        }
        button->setFrame({0, y, width, kButtonHeight});
        y += kButtonHeight;
    }
    const Float bottom = view().safeAreaInsets().bottom;
    const Float x = (b.width() - width) / 2;
    card_->setFrame(sheet ? Rect{x, b.height() - 8 - bottom - y, width, y} : Rect{x, (b.height() - y) / 2, width, y});
}

void AlertController::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    if (!textFields_.empty()) textFields_.front()->becomeFirstResponder();
}

void AlertController::tapAction(const std::shared_ptr<AlertAction>& action) {
    if (!action || !action->isEnabled() || acting_) return;
    acting_ = true;
    auto self = std::static_pointer_cast<AlertController>(shared_from_this());
    auto finish = [self, action] {
        self->acting_ = false;
        action->perform();
    };
    if (ViewController* presenter = presentingViewController()) {
        for (auto& f : textFields_) f->resignFirstResponder();
        presenter->dismiss(true, std::move(finish));
    } else {
        finish();
    }
}

}  // namespace kartova::ui
