#include "render/PangoTextMeasurer.hpp"

#include "render/FontRegistry.hpp"
#include "render/detail/CairoSupport.hpp"
#include "render/detail/FontAccess.hpp"
#include "render/detail/TextEngine.hpp"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace kartova::render {

using detail::FontAccess;
using detail::GObjectPtr;

namespace {

GObjectPtr<PangoLayout> lineLayout(PangoContext* context, std::string_view utf8, const ui::Font& font) {
    pango_context_set_base_dir(context, PANGO_DIRECTION_LTR);
    GObjectPtr<PangoLayout> layout(pango_layout_new(context));
    pango_layout_set_auto_dir(layout.get(), FALSE);
    PangoFontDescription* desc = FontAccess::describe(font);
    pango_layout_set_font_description(layout.get(), desc);
    pango_font_description_free(desc);
    pango_layout_set_text(layout.get(), utf8.data(), int(utf8.size()));
    return layout;
}

/// Metrics by resolved face and size, for every measurer of the process: an application started
/// again in the process measures the same faces, and Pango's metrics cost a shaping each.
struct SharedPangoMetrics {
    struct Entry {
        FontRegistry::Face face;
        ui::Float pointSize;
        ui::FontMetrics metrics;
    };
    std::mutex mutex;
    std::uint64_t fontSet = 0;
    std::vector<Entry> entries;

    static SharedPangoMetrics& shared() {
        static auto* instance = new SharedPangoMetrics;  // measurers may outlive static destruction
        return *instance;
    }

    std::optional<ui::FontMetrics> find(const FontRegistry::Face& face, ui::Float pointSize, std::uint64_t generation) {
        std::lock_guard lock(mutex);
        if (fontSet != generation) {
            entries.clear();
            fontSet = generation;
        }
        for (const auto& entry : entries) {
            if (entry.pointSize == pointSize && entry.face == face) return entry.metrics;
        }
        return std::nullopt;
    }

    void add(FontRegistry::Face face, ui::Float pointSize, std::uint64_t generation, const ui::FontMetrics& metrics) {
        std::lock_guard lock(mutex);
        if (fontSet == generation) entries.push_back({std::move(face), pointSize, metrics});
    }
};

// Unhinted metrics grow in proportion to the size. A label fitting its text tries sizes between
// half points (a 64th of a point apart), each of which would load the face anew in Pango: those
// are scaled from the face's own at this size instead.
constexpr ui::Float kReferencePointSize = 64;

bool onHalfPoints(ui::Float size) { return std::abs(size * 2 - std::round(size * 2)) < 1e-9; }

ui::FontMetrics scaledMetrics(const ui::FontMetrics& reference, ui::Float factor) {
    ui::FontMetrics out = reference;
    out.ascender *= factor;
    out.descender *= factor;
    out.leading *= factor;
    out.lineHeight = out.ascender - out.descender + out.leading;
    out.capHeight *= factor;
    out.xHeight *= factor;
    return out;
}

/// Height of the ink of `glyph` above the baseline.
double inkAboveBaseline(PangoContext* context, const char* glyph, const ui::Font& font) {
    auto layout = lineLayout(context, glyph, font);
    PangoRectangle ink;
    pango_layout_get_extents(layout.get(), &ink, nullptr);
    return double(pango_layout_get_baseline(layout.get()) - ink.y) / PANGO_SCALE;
}

}  // namespace

void PangoTextMeasurer::install() { ui::setCurrentTextMeasurer(std::make_shared<PangoTextMeasurer>()); }

ui::FontMetrics PangoTextMeasurer::metrics(const ui::Font& font) const {
    const std::uint64_t generation = FontRegistry::shared().generation();
    {
        std::lock_guard lock(mutex_);
        if (cacheGeneration_ != generation) {
            metricsCache_.clear();
            cacheGeneration_ = generation;
        }
        for (const auto& [f, m] : metricsCache_) {
            if (f == font) return m;
        }
    }
    if (font.pointSize > 0 && !onHalfPoints(font.pointSize)) {
        const auto scaled = scaledMetrics(metrics(font.withSize(kReferencePointSize)), font.pointSize / kReferencePointSize);
        std::lock_guard lock(mutex_);
        if (cacheGeneration_ == generation) metricsCache_.emplace_back(font, scaled);
        return scaled;
    }
    auto& shared = SharedPangoMetrics::shared();
    const std::uint64_t fontSet = FontRegistry::shared().fontSetGeneration();
    const FontRegistry::Face face = FontRegistry::shared().resolve(font);
    auto known = shared.find(face, font.pointSize, fontSet);
    if (!known) {
        known = measuredMetrics(font);
        shared.add(face, font.pointSize, fontSet, *known);
    }
    std::lock_guard lock(mutex_);
    if (cacheGeneration_ == generation) metricsCache_.emplace_back(font, *known);
    return *known;
}

ui::FontMetrics PangoTextMeasurer::measuredMetrics(const ui::Font& font) {
    ui::FontMetrics result;
    {
        auto fonts = FontAccess::acquire();
        PangoFontDescription* desc = FontAccess::describe(font);
        PangoFontMetrics* m = pango_context_get_metrics(fonts.context, desc, nullptr);
        pango_font_description_free(desc);
        result.ascender = double(pango_font_metrics_get_ascent(m)) / PANGO_SCALE;
        result.descender = -double(pango_font_metrics_get_descent(m)) / PANGO_SCALE;
        const double height = double(pango_font_metrics_get_height(m)) / PANGO_SCALE;
        pango_font_metrics_unref(m);
        result.leading = std::max(0.0, height - (result.ascender - result.descender));
        result.lineHeight = result.ascender - result.descender + result.leading;
        result.capHeight = inkAboveBaseline(fonts.context, "H", font);
        result.xHeight = inkAboveBaseline(fonts.context, "x", font);
    }
    return result;
}

std::vector<ui::Float> PangoTextMeasurer::advances(std::string_view utf8, const ui::Font& font, ui::Float kern) const {
    if (utf8.empty() || font.pointSize <= 0 || onHalfPoints(font.pointSize)) return shapedAdvances(utf8, font, kern);
    // A size between half points is one a fitting tries: the text's advances at the reference
    // size, scaled; a cluster's start takes the kern even where its width is nothing.
    const std::uint64_t generation = FontRegistry::shared().generation();
    std::shared_ptr<const KeptAdvances> reference;
    {
        std::lock_guard lock(mutex_);
        if (advancesGeneration_ != generation) {
            advancesCache_.clear();
            advancesGeneration_ = generation;
        }
        for (const auto& kept : advancesCache_) {
            if (kept->font == font.withSize(kReferencePointSize) && kept->text == utf8) reference = kept;
        }
    }
    if (!reference) {
        auto shaped = std::make_shared<KeptAdvances>();
        shaped->text = std::string(utf8);
        shaped->font = font.withSize(kReferencePointSize);
        shaped->advances = shapedAdvances(utf8, shaped->font, 0, &shaped->starts);
        reference = shaped;
        std::lock_guard lock(mutex_);
        if (advancesGeneration_ == generation) {
            // A fitting measures a text at a dozen sizes in a row: a few recent texts are enough.
            if (advancesCache_.size() >= 8) advancesCache_.erase(advancesCache_.begin());
            advancesCache_.push_back(reference);
        }
    }
    const ui::Float factor = font.pointSize / kReferencePointSize;
    std::vector<ui::Float> out;
    out.reserve(reference->advances.size());
    for (std::size_t i = 0; i < reference->advances.size(); ++i) {
        out.push_back(reference->starts[i] ? reference->advances[i] * factor + kern : 0);
    }
    return out;
}

std::vector<ui::Float> PangoTextMeasurer::shapedAdvances(std::string_view utf8, const ui::Font& font, ui::Float kern,
                                                         std::vector<bool>* starts) {
    std::vector<ui::Float> out;
    if (utf8.empty()) return out;
    // Width of each cluster by the byte its characters start at.
    std::vector<int> clusterWidth(utf8.size(), 0);
    std::vector<bool> clusterStart(utf8.size(), false);
    {
        auto fonts = FontAccess::acquire();
        auto layout = lineLayout(fonts.context, utf8, font);
        PangoLayoutIter* iter = pango_layout_get_iter(layout.get());
        do {
            const PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter);
            if (!run) continue;
            const PangoGlyphString* glyphs = run->glyphs;
            for (int i = 0; i < glyphs->num_glyphs; ++i) {
                const auto byte = std::size_t(run->item->offset + glyphs->log_clusters[i]);
                if (byte >= utf8.size()) continue;
                clusterWidth[byte] += glyphs->glyphs[i].geometry.width;
                clusterStart[byte] = true;
            }
        } while (pango_layout_iter_next_run(iter));
        pango_layout_iter_free(iter);
    }
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        out.push_back(clusterStart[i] ? double(clusterWidth[i]) / PANGO_SCALE + kern : 0);
        if (starts) starts->push_back(clusterStart[i]);
        if (n == 4) {
            out.push_back(0);
            if (starts) starts->push_back(false);
        }
        i += n;
    }
    return out;
}

ui::Size PangoTextMeasurer::measure(const ui::AttributedString& text, const ui::Font& defaultFont) const {
    ui::TextDrawStyle style;
    style.font = defaultFont;
    style.numberOfLines = 0;
    style.lineBreakMode = ui::LineBreakMode::byClipping;
    return detail::layOutText(text, style, 0).size;
}

}  // namespace kartova::render
