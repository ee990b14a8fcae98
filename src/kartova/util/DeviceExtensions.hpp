#pragma once

#include "kartova/util/Utilities.hpp"
#include "ui/core/UiForward.hpp"

#include <string>

namespace kartova {

/// The iPhone 6s and 6s Plus ("iPhone8,1", "iPhone8,2"), which get sounds instead of haptics.
bool isIphone6Stype();

namespace DeviceExtensions {

/// The hardware model identifier of the running device ("iPhone9,3").
std::string modelIdentifier();

/// The layout class of a screen, from its size and safe-area insets rather than a table of model
/// identifiers (which cannot know phones made after it): a screen with a bottom inset (a home
/// indicator instead of a button) is iphoneX, or iphoneXSMAX from 414 points wide; other screens
/// are iphone5 below 375 points wide, iphone6 below 414 and iphonePlus from there.
DeviceTypes sizeClass(const ui::DeviceProfile& device);
/// True for a screen with a bottom safe-area inset (sizeClass iphoneX or iphoneXSMAX): the screens
/// whose bottom bar grows by that inset and gets its filler, and whose search field and shelf
/// lay out for the home indicator.
bool isNotched(const ui::DeviceProfile& device);
/// The same for the main screen.
bool isNotched();
/// The class of the main screen as its text ("iphone6", "iphoneX", ...).
std::string modelName();

/// Gives the labels, image views, buttons, text views and text fields among the outlets the
/// owner's own type declares the identifier "<Type>_<outlet>", except in a store installation.
void setAccessibilityIdentifiers(ui::View& owner);
void setAccessibilityIdentifiers(ui::ViewController& owner);
/// The same with the store-installation switch given.
void setAccessibilityIdentifiers(ui::View& owner, bool fromAppStore);
void setAccessibilityIdentifiers(ui::ViewController& owner, bool fromAppStore);

}  // namespace DeviceExtensions

}  // namespace kartova
