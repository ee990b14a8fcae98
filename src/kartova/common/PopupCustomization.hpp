#pragma once

#include <string>

namespace kartova {

/// The build's popup settings: a version number and the name of the popup style.
struct PopupCustomization {
    double version = 1.0;
    std::string popupType = "whiteBlurredBackground";

    bool operator==(const PopupCustomization&) const = default;
};

}  // namespace kartova
