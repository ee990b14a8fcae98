#pragma once

#include "ui/core/Geometry.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kartova::ui {

class Window;

/// The running application as the toolkit shows it: its state, badge, windows, status bar and
/// URL opening. The host (and tests) drive the state changes; each posts the toolkit's
/// notification on the default centre with the application as the object.
///
/// The application starts active (a test process is in the foreground from the start).
class Application {
public:
    enum class State { active, inactive, background };

    static constexpr const char* didBecomeActiveNotification = "ApplicationDidBecomeActiveNotification";
    static constexpr const char* willResignActiveNotification = "ApplicationWillResignActiveNotification";
    static constexpr const char* didEnterBackgroundNotification = "ApplicationDidEnterBackgroundNotification";
    static constexpr const char* willEnterForegroundNotification = "ApplicationWillEnterForegroundNotification";
    static constexpr const char* willChangeStatusBarFrameNotification =
        "ApplicationWillChangeStatusBarFrameNotification";
    static constexpr const char* didChangeStatusBarFrameNotification = "ApplicationDidChangeStatusBarFrameNotification";

    /// Opens this application's page in the system settings; always openable.
    static constexpr const char* openSettingsURLString = "app-settings:";

    static Application& shared();

    State applicationState() const { return state_; }
    /// active -> inactive (will-resign-active).
    void resignActive();
    /// inactive -> active (did-become-active). From background it first enters the foreground.
    void becomeActive();
    /// Resigns active if needed, then background (did-enter-background).
    void enterBackground();
    /// background -> inactive (will-enter-foreground).
    void enterForeground();

    long applicationIconBadgeNumber() const { return badge_; }
    void setApplicationIconBadgeNumber(long badge) { badge_ = badge < 0 ? 0 : badge; }

    /// URLs the application may open: http and https always, plus schemes allowed here.
    void allowScheme(std::string scheme);
    /// Replaces the rule (nullptr: back to the default).
    void setCanOpenRule(std::function<bool(const std::string& url)> rule) { canOpenRule_ = std::move(rule); }
    bool canOpenURL(const std::string& url) const;
    /// Records the URL when it can be opened; the completion gets whether it was, on the next
    /// main-queue turn.
    void openURL(const std::string& url, std::function<void(bool)> completion = nullptr);
    const std::vector<std::string>& openedURLs() const { return opened_; }

    /// The status bar across the top of the screen.
    Rect statusBarFrame() const;
    /// Changes the status-bar height (an in-call bar doubles it), posting will-change and
    /// did-change with the new frame in userInfo {"frame": [x, y, w, h]}.
    void setStatusBarHeight(double height);

    std::vector<Window*> windows() const;
    Window* keyWindow() const;

    /// Back to a fresh, active application (test isolation).
    void reset();

    // Used by Window.
    void registerWindow(Window* window);
    void unregisterWindow(Window* window);
    void setKeyWindow(Window* window);

private:
    Application();
    void transition(State to, const char* notification);

    State state_ = State::active;
    long badge_ = 0;
    std::vector<std::string> allowedSchemes_;
    std::function<bool(const std::string&)> canOpenRule_;
    std::vector<std::string> opened_;
    double statusBarHeight_;
    std::vector<Window*> windows_;
    Window* keyWindow_ = nullptr;
};

const char* toString(Application::State state);

}  // namespace kartova::ui
