#pragma once

#include <cmath>
#include <cstdint>

namespace kartova::media {

/// A rational time: value / timescale seconds. A timescale of 0 marks an invalid time.
// Cross products of two 64-bit values need 128 bits.
__extension__ typedef __int128 MediaTimeWide;

struct MediaTime {
    std::int64_t value = 0;
    std::int32_t timescale = 0;

    static constexpr MediaTime zero() { return {0, 1}; }
    static MediaTime fromSeconds(double seconds, std::int32_t preferredTimescale) {
        return {static_cast<std::int64_t>(std::llround(seconds * preferredTimescale)), preferredTimescale};
    }

    bool isValid() const { return timescale > 0; }
    double seconds() const { return isValid() ? static_cast<double>(value) / timescale : NAN; }

    /// Compares the times, not the representations (1/2 equals 300/600).
    friend bool operator==(const MediaTime& l, const MediaTime& r) {
        if (!l.isValid() || !r.isValid()) return l.isValid() == r.isValid();
        return static_cast<MediaTimeWide>(l.value) * r.timescale == static_cast<MediaTimeWide>(r.value) * l.timescale;
    }
    friend bool operator<(const MediaTime& l, const MediaTime& r) {
        return static_cast<MediaTimeWide>(l.value) * r.timescale < static_cast<MediaTimeWide>(r.value) * l.timescale;
    }
};

}  // namespace kartova::media
