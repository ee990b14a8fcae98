#pragma once

#include "render/FontRegistry.hpp"

#include <pango/pango.h>

#include <mutex>

namespace kartova::render::detail {

/// Pango is not thread-safe: every use of the font map and the shared context happens under
/// this lock.
struct FontAccess {
    struct Locked {
        std::unique_lock<std::mutex> lock;
        PangoFontMap* fontMap;
        /// Antialiased, unhinted, with the resolution set so one unit is one point.
        PangoContext* context;
    };
    static Locked acquire();
    /// A description of `font` as resolved by the registry (absolute size in points).
    static PangoFontDescription* describe(const ui::Font& font);
};

}  // namespace kartova::render::detail
