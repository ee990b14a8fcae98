#pragma once

#include "kartova/util/Utilities.hpp"
#include "ui/core/UiForward.hpp"

// The one device classification every layout decision reads.
namespace kartova::DeviceClass {

/// A screen's class from its size and safe-area insets rather than a table of widths (which
/// cannot know phones made after it): a screen with a bottom inset (a home indicator instead of a
/// button) is iphoneX, or iphoneXSMAX from 414 points wide; other screens are iphone5 below 375
/// points wide, iphone6 below 414 and iphonePlus from there. The shorter side is the width.
DeviceTypes of(const ui::DeviceProfile& device);

/// The main screen's class as the screens' layout tables read it: iphoneXSMAX is taken as
/// iphoneX, since those tables give the home-indicator layout in their iphoneX column (a
/// 414 x 896 phone has always been read there).
DeviceTypes screen();

}  // namespace kartova::DeviceClass
