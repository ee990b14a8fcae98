#pragma once

#include "kartova/keys/LocalizeManagerKeys.hpp"

namespace kartova {

// Looks up texts of the active language by key path. For now it only carries the key catalogue;
// the look-ups arrive with the resource manager.
class LocalizeManager : public LocalizeManagerKeys {};

}  // namespace kartova
