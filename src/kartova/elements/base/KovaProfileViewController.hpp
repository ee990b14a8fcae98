#pragma once

#include "kartova/elements/base/KovaViewController.hpp"

namespace kartova {

/// The common base of the profile screen and of the account pages it hosts: the profile's own
/// status-bar style. Its theme and maintenance observations are the base screen's, so they live
/// only while the screen is on screen. Main thread only.
class KovaProfileViewController : public KovaViewController {
public:
    static constexpr const char* kStatusBarPath = "Profile.StatusbarColor";
    /// The profile's bottom tab bar row, which the pages leave free.
    static constexpr ui::Float kTabBarItemRowHeight = 49;

    const char* typeName() const override { return "KovaProfileViewController"; }
    ui::StatusBarStyle preferredStatusBarStyle() const override;
};

}  // namespace kartova
