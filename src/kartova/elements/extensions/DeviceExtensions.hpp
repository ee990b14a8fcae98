#pragma once

namespace kartova {

/// The iPhone 6s and 6s Plus ("iPhone8,1", "iPhone8,2"), which get sounds instead of haptics.
bool isIphone6Stype();

}  // namespace kartova
