#pragma once

#include <algorithm>
#include <cstdlib>

namespace kartova::test {

/// A real-time ceiling of a wait in a test, stretched by $KARTOVA_TEST_WALL_SCALE (at least 1).
/// Ceilings only end a wait that would otherwise hang; a sanitized build on a loaded machine
/// can need several times the calm machine's time, and CI sets the scale so that load alone
/// never fails a case. Waits that are expected to run out simply take longer.
inline double wallTime(double seconds) {
    static const double scale = [] {
        const char* text = std::getenv("KARTOVA_TEST_WALL_SCALE");
        const double value = text ? std::atof(text) : 1.0;
        return std::max(value, 1.0);
    }();
    return seconds * scale;
}

}  // namespace kartova::test
