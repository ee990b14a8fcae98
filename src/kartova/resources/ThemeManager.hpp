#pragma once

#include "kartova/keys/ThemeManagerKeys.hpp"

namespace kartova {

// Looks up colours, fonts and images of the active theme by key path. For now it only carries
// the key catalogue; the look-ups arrive with the resource manager.
class ThemeManager : public ThemeManagerKeys {};

}  // namespace kartova
