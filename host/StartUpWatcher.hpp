#pragma once

// Follows the SDK's start-up from the host's side: the catalogue download as a progress bar,
// each launch state, and each screen the SDK window shows, written as a PNG. Start-up is over
// when the catalogue is prepared (or has failed), the launch has left its initial state and
// neither the launch state nor the screen has changed for a few seconds of main-queue time: the
// SDK then waits for the shopper (or for a screen that is not registered yet).

#include "dispatch/Timer.hpp"
#include "foundation/NotificationCenter.hpp"
#include "ui/core/UiForward.hpp"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace kartova::host {

class StartUpWatcher {
public:
    enum class Outcome { running, ready, catalogueFailed };

    /// `window` gives the SDK's window (none until the flow starts); screens go under
    /// `screensFolder` when one is given.
    StartUpWatcher(std::function<std::shared_ptr<ui::Window>()> window, std::ostream& out,
                   std::optional<std::filesystem::path> screensFolder);
    ~StartUpWatcher();
    StartUpWatcher(const StartUpWatcher&) = delete;
    StartUpWatcher& operator=(const StartUpWatcher&) = delete;

    /// Looks again at the launch state, the window and the catalogue (also done by its timer).
    void check();
    Outcome outcome() const { return outcome_; }
    /// The launch states in the order they were reached.
    const std::vector<std::string>& states() const { return states_; }
    /// The PNG files written so far.
    const std::vector<std::filesystem::path>& screens() const { return screens_; }

    /// The progress bar's line for a fraction of 0...1.
    static std::string progressBar(double fraction, int width = 40);

private:
    void progressChanged(double fraction);
    void writeScreen(ui::Window& window, const std::string& state);

    std::function<std::shared_ptr<ui::Window>()> window_;
    std::ostream& out_;
    std::optional<std::filesystem::path> screensFolder_;
    foundation::NotificationObserver progressObserver_;
    std::shared_ptr<dispatch::Timer> timer_;
    std::weak_ptr<ui::Responder> lastRoot_;
    bool hadRoot_ = false;
    std::optional<double> lastChange_;
    int lastPercent_ = -1;
    std::vector<std::string> states_;
    std::vector<std::filesystem::path> screens_;
    Outcome outcome_ = Outcome::running;
};

}  // namespace kartova::host
