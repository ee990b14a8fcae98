#pragma once

#include "foundation/NotificationCenter.hpp"

#include <string_view>

namespace kartova {

/// Covers the application with the mandatory update screen when the backend declares that the
/// installed version must be replaced ("mandatory.mandatory" in the "Platform" store). The screen
/// is the one registered under the name "MandatoryUpdateViewController" (storyboard and
/// identifier) with the screen registry; without such a registration nothing is shown.
class VersionService {
public:
    /// The name the mandatory update screen is registered under.
    static constexpr std::string_view screenName = "MandatoryUpdateViewController";

    /// Made once, at SDK start; observes "VersionServiceCheckVersionChangedNotificationName" on
    /// the default centre for the rest of the process.
    static VersionService& shared();

    /// Shows the screen when "mandatory.mandatory" is true; otherwise nothing. Any thread.
    void versionServiceCheckNotificationHandler();
    /// Presents the screen, full screen and animated, over the key window's top-most screen on
    /// the main queue, once themes and languages are loaded. Never stacks a second one. Any thread.
    void showNewVersionAlert();

private:
    VersionService();

    foundation::NotificationObserver observer_;
};

}  // namespace kartova
