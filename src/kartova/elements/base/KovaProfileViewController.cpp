#include "kartova/elements/base/KovaProfileViewController.hpp"

#include "kartova/resources/ThemeManager.hpp"

namespace kartova {

ui::StatusBarStyle KovaProfileViewController::preferredStatusBarStyle() const {
    return ThemeManager::getStatusBarStyle(kStatusBarPath);
}

}  // namespace kartova
