#pragma once

#include "ui/components/InAppBanner.hpp"

#include <string>

namespace kartova {

/// Error and success banners at the top of the screen. Callable from any thread: the banner is
/// shown on a later main-queue turn, never inside the call.
class AlertUtil {
public:
    AlertUtil() = delete;

    static void showError(std::string title, std::string message);
    static void showSuccess(std::string title, std::string message);

    /// The presenter settings both banners share: at the top, in a window of their own at the
    /// status-bar level.
    static const ui::InAppBanner::Options& config();
};

}  // namespace kartova
