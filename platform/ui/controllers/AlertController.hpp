#pragma once

#include "ui/controllers/ViewController.hpp"
#include "ui/controls/Button.hpp"
#include "ui/text/Label.hpp"
#include "ui/text/TextField.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova::ui {

class AlertAction {
public:
    enum class Style { defaultStyle, cancel, destructive };
    using Handler = std::function<void(AlertAction& action)>;

    static std::shared_ptr<AlertAction> make(std::optional<std::string> title, Style style, Handler handler = nullptr);

    AlertAction(std::optional<std::string> title, Style style, Handler handler)
        : title_(std::move(title)), style_(style), handler_(std::move(handler)) {}

    const std::optional<std::string>& title() const { return title_; }
    Style style() const { return style_; }
    bool isEnabled() const { return enabled_; }
    /// Updates the action's button while the alert shows.
    void setEnabled(bool enabled);

    // Used by the alert controller.
    void perform();
    void setOnEnabledChange(std::function<void()> f) { onEnabledChange_ = std::move(f); }

private:
    std::optional<std::string> title_;
    Style style_;
    Handler handler_;
    bool enabled_ = true;
    std::function<void()> onEnabledChange_;
};

/// An alert or action sheet, presented like any controller (over the full screen, fading in and
/// out over 0.2 s; the presenter stays on screen and hears nothing). A tap on an action's button
/// dismisses the alert through its presenter; the action's handler runs once the dismissal ends.
///
/// Layout: a dimmed backdrop with a card holding the title, message, text fields (alerts only)
/// and one button per action. Alerts with two actions put them side by side (cancel on the
/// left); otherwise buttons stack in order, with an action sheet's cancel button last and apart.
class AlertController : public ViewController {
public:
    enum class Style { actionSheet, alert };
    static constexpr double kFadeDuration = 0.2;

    AlertController(std::optional<std::string> title, std::optional<std::string> message, Style style);
    ~AlertController() override;

    static std::shared_ptr<AlertController> make(std::optional<std::string> title, std::optional<std::string> message,
                                                 Style style) {
        return std::make_shared<AlertController>(std::move(title), std::move(message), style);
    }

    const char* typeName() const override { return "AlertController"; }

    const std::optional<std::string>& message() const { return message_; }
    void setMessage(std::optional<std::string> message);
    Style preferredStyle() const { return style_; }

    /// An alert takes one cancel action at most (a second is ignored with a log line).
    void addAction(std::shared_ptr<AlertAction> action);
    const std::vector<std::shared_ptr<AlertAction>>& actions() const { return actions_; }
    const std::shared_ptr<AlertAction>& preferredAction() const { return preferred_; }
    void setPreferredAction(std::shared_ptr<AlertAction> action);
    /// Alerts only (ignored, with a log line, for action sheets).
    void addTextField(std::function<void(TextField&)> configure = nullptr);
    const std::vector<std::shared_ptr<TextField>>& textFields() const { return textFields_; }

    /// The button of `action`, once the view is loaded.
    Button* buttonFor(const AlertAction& action);
    Label& titleLabel() { return *titleLabel_; }
    Label& messageLabel() { return *messageLabel_; }
    View& card() { return *card_; }

    /// What a tap on the action's button does: dismisses, then runs its handler.
    void tapAction(const std::shared_ptr<AlertAction>& action);

    void loadView() override;
    void viewDidAppear(bool animated) override;
    void layoutCard();

private:
    std::vector<std::shared_ptr<AlertAction>> orderedActions() const;
    void rebuildButtons();

    std::optional<std::string> message_;
    Style style_;
    std::vector<std::shared_ptr<AlertAction>> actions_;
    std::shared_ptr<AlertAction> preferred_;
    std::vector<std::shared_ptr<TextField>> textFields_;
    std::vector<std::pair<std::shared_ptr<AlertAction>, std::shared_ptr<Button>>> buttons_;
    std::shared_ptr<View> card_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<Label> messageLabel_;
    std::unique_ptr<ViewControllerTransitioningDelegate> fades_;
    bool acting_ = false;
};

}  // namespace kartova::ui
