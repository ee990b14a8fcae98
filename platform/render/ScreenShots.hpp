#pragma once

#include "ui/core/DeviceProfile.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kartova::render {

struct ScreenShotOptions {
    ui::DeviceProfile device = ui::DeviceProfile::standard();
    /// Shows the screen as the root of a navigation controller.
    bool inNavigation = false;
    /// Main-clock seconds run before drawing, so appearance animations have ended.
    double settleSeconds = 1;
    /// Runs on the settled screen right before it is drawn (a gallery brings its running texts
    /// back to their start, where a shopper first reads them).
    std::function<void(ui::ViewController& screen)> beforeDrawing;
};

/// Names the registered screen ("Storyboard/Identifier") that the registered screen `name` is
/// presented over when drawn: a popup or panel is drawn over its real page, not over nothing.
/// An empty `backdrop` forgets it.
void registerBackdrop(const std::string& name, const std::string& backdrop);
/// The backdrop registered for the screen, if any.
std::optional<std::string> backdropOf(const std::string& name);

/// Puts `screen` on a new key window of the device's size (bare or in a navigation controller)
/// and returns the window. The main screen takes the device's profile. Main thread.
std::shared_ptr<ui::Window> showOnNewWindow(const std::shared_ptr<ui::ViewController>& screen, bool inNavigation);

/// A registered screen as drawRegisteredScreen leaves it: still on its window, so what it
/// shows can be looked at beside the picture.
struct DrawnScreen {
    std::shared_ptr<ui::ViewController> screen;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::Image> image;
};

/// Shows and draws a registered screen as renderRegisteredScreen does, leaving its window
/// shown (hide it when done). nullopt, with the reason in `error`, when there is nothing to draw.
std::optional<DrawnScreen> drawRegisteredScreen(ui::ScreenRegistry& registry, std::string_view name,
                                                const ScreenShotOptions& options = {}, std::string* error = nullptr);

/// Draws a registered screen with its fixture: the name as ScreenRegistry::resolveScreenName
/// takes it, the screen shown on a new window, the main queue run for the settle time on its
/// clock (which must be a ManualClock), then the whole screen drawn at the device's scale (the
/// window with the keyboard window's docked bars and any banner above it).
/// nullptr, with the reason in `error`, for an unknown or ambiguous name.
std::shared_ptr<ui::Image> renderRegisteredScreen(ui::ScreenRegistry& registry, std::string_view name,
                                                  const ScreenShotOptions& options = {}, std::string* error = nullptr);

}  // namespace kartova::render
