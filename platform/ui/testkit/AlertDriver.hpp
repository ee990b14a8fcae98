#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova::ui {

class AlertController;
class Window;

/// Finds the alert on screen in a window (the topmost alert in the root controller's
/// presentation chain) and answers it as a shopper would: by tapping its buttons (which needs a
/// ManualClock on the main queue) and typing into its fields. Tapping waits out the dismissal,
/// so the action's handler has run when tap returns.
class AlertDriver {
public:
    explicit AlertDriver(std::shared_ptr<Window> window);

    /// nullptr when no alert is presented (or it is still fading in).
    AlertController* alert() const;
    bool isShowing() const { return alert() != nullptr; }
    std::optional<std::string> title() const;
    std::optional<std::string> message() const;
    /// The action titles in the order the buttons show.
    std::vector<std::string> buttonTitles() const;
    bool isEnabled(const std::string& actionTitle) const;
    /// Taps the button of the action titled so; false when there is none or it is disabled.
    bool tap(const std::string& actionTitle);
    /// Makes field `index` first responder and types `text` through the keyboard driver.
    bool type(std::size_t index, const std::string& text);

private:
    std::shared_ptr<Window> window_;
};

}  // namespace kartova::ui
