#pragma once

#include "ui/text/TextMeasurer.hpp"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kartova::render {

/// Real text metrics: fonts from the font registry, shaped by Pango. Safe from any thread
/// (Pango calls are serialised); metrics are cached per font.
class PangoTextMeasurer final : public ui::TextMeasurer {
public:
    /// Installs a Pango measurer as the process-wide one.
    static void install();

    ui::FontMetrics metrics(const ui::Font& font) const override;
    /// The text is shaped as one run, so pair kerning and ligatures count; a cluster's whole
    /// advance goes to its first unit.
    std::vector<ui::Float> advances(std::string_view utf8, const ui::Font& font, ui::Float kern = 0) const override;
    ui::Size measure(const ui::AttributedString& text, const ui::Font& defaultFont) const override;

private:
    static ui::FontMetrics measuredMetrics(const ui::Font& font);
    /// Advances as `advances` gives them, shaped at the font's size; `starts` (when given) tells
    /// each unit's position that starts a cluster.
    static std::vector<ui::Float> shapedAdvances(std::string_view utf8, const ui::Font& font, ui::Float kern,
                                                 std::vector<bool>* starts = nullptr);

    struct KeptAdvances {
        std::string text;
        ui::Font font;
        std::vector<ui::Float> advances;
        std::vector<bool> starts;
    };

    mutable std::mutex mutex_;
    mutable std::vector<std::pair<ui::Font, ui::FontMetrics>> metricsCache_;
    /// The font registry's generation the cache was filled in.
    mutable std::uint64_t cacheGeneration_ = 0;
    /// Advances at the reference size of the texts a fitting measured last.
    mutable std::vector<std::shared_ptr<const KeptAdvances>> advancesCache_;
    mutable std::uint64_t advancesGeneration_ = 0;
};

}  // namespace kartova::render
