#pragma once

#include "ui/core/Color.hpp"

#include <memory>
#include <string>

namespace kartova::ui {

class Window;
class Label;
class View;

/// A short message in a strip across the top of the screen, in a window of its own above the
/// application's, gone after its duration (measured on the main queue's clock). One banner at
/// a time: showing another replaces it. Main thread only.
class InAppBanner {
public:
    enum class Style { info, success, warning, danger };

    /// The window level of the status bar: above the application's windows and alerts.
    static constexpr double kStatusBarWindowLevel = 1000;
    static constexpr double kHeight = 64;

    struct Options {
        Style style = Style::info;
        double windowLevel = kStatusBarWindowLevel;
        double duration = 2;
    };

    /// Shows `text`, or `customView` in place of the text when one is given.
    static void show(std::string text, Options options, std::shared_ptr<View> customView = nullptr);
    /// The banner on screen, or null.
    static const InAppBanner* current();
    static void hide();

    const std::string& text() const { return text_; }
    Style style() const { return options_.style; }
    const Options& options() const { return options_; }
    Window& window() const { return *window_; }
    static Color backgroundColor(Style style);

private:
    InAppBanner(std::string text, Options options, std::shared_ptr<View> customView);

    std::string text_;
    Options options_;
    std::shared_ptr<Window> window_;
};

}  // namespace kartova::ui
