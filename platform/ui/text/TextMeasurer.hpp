#pragma once

#include "ui/core/AttributedString.hpp"
#include "ui/core/Font.hpp"
#include "ui/core/Geometry.hpp"

#include <memory>
#include <string_view>
#include <vector>

namespace kartova::ui {

/// Vertical metrics of a font, in points. The descender is negative (below the baseline), as the
/// toolkit reports it; lineHeight = ascender - descender + leading.
struct FontMetrics {
    Float ascender = 0;
    Float descender = 0;
    Float leading = 0;
    Float lineHeight = 0;
    Float capHeight = 0;
    Float xHeight = 0;
    friend bool operator==(const FontMetrics&, const FontMetrics&) = default;
};

/// Measures text for layout. Implementations must be safe to call from any thread (the layout
/// may run off the main queue) and must answer the same for the same input.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;

    virtual FontMetrics metrics(const Font& font) const = 0;
    /// The advance of each UTF-16 code unit of `utf8` set on one line in `font`, `kern` added
    /// after every character. The trailing unit of a surrogate pair (and any unit inside a
    /// cluster) advances 0, so partial sums give caret positions.
    virtual std::vector<Float> advances(std::string_view utf8, const Font& font, Float kern = 0) const = 0;
    /// Width of `utf8` on one line (the sum of its advances unless an implementation knows
    /// better, e.g. shaping across characters).
    virtual Float width(std::string_view utf8, const Font& font, Float kern = 0) const;
    /// Size of attributed text set on one line, without wrapping. Runs without a font use
    /// `defaultFont`; the height is the tallest line height among the runs (one line of
    /// `defaultFont` for empty text).
    virtual Size measure(const AttributedString& text, const Font& defaultFont) const;
};

/// Deterministic metrics, the default: every character (UTF-16 unit, a surrogate pair counting
/// once) advances half the point size, ascender 0.8, descender -0.2 and leading 0.2 of it, so a
/// line is 1.2 times the point size. Bold and heavier weights widen characters by a tenth.
class FixedMetricsTextMeasurer final : public TextMeasurer {
public:
    FontMetrics metrics(const Font& font) const override;
    std::vector<Float> advances(std::string_view utf8, const Font& font, Float kern = 0) const override;
    /// One character's advance in `font` (without kern).
    static Float characterWidth(const Font& font);
};

/// The process-wide measurer. Reading is thread-safe; the returned pointer stays valid while
/// held even if another measurer is installed meanwhile.
std::shared_ptr<const TextMeasurer> currentTextMeasurer();
/// Installs `measurer`; nullptr restores the fixed-metrics default.
void setCurrentTextMeasurer(std::shared_ptr<const TextMeasurer> measurer);

}  // namespace kartova::ui
