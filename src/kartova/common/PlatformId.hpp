#pragma once

#include <cstdint>
#include <optional>

namespace kartova {

/// The retailer of the build. The raw value is the retailer's application id on the backend;
/// `unknown` serves whichever platform the user picks at run time.
enum class PlatformId : std::int64_t {
    unknown = -999,
    vantrel = 53,
    pickorra = 56,
    pastiel = 10600,
    merivane = 167,
    velmstad = 55,
    brenmoor = 10042,
    dunholt = 43,
    halvessa = 10197,
};

constexpr std::int64_t rawValue(PlatformId id) {
    return static_cast<std::int64_t>(id);
}

/// Accepts exactly the nine raw values (-999 gives `unknown`).
constexpr std::optional<PlatformId> platformIdFromRawValue(std::int64_t raw) {
    switch (raw) {
        case rawValue(PlatformId::unknown):
        case rawValue(PlatformId::vantrel):
        case rawValue(PlatformId::pickorra):
        case rawValue(PlatformId::pastiel):
        case rawValue(PlatformId::merivane):
        case rawValue(PlatformId::velmstad):
        case rawValue(PlatformId::brenmoor):
        case rawValue(PlatformId::dunholt):
        case rawValue(PlatformId::halvessa): return static_cast<PlatformId>(raw);
        default: return std::nullopt;
    }
}

}  // namespace kartova
