#include "ui/text/TextMeasurer.hpp"

#include "foundation/Utf8.hpp"

#include <algorithm>
#include <mutex>
#include <numeric>

namespace kartova::ui {

Float TextMeasurer::width(std::string_view utf8, const Font& font, Float kern) const {
    // Measured as it would be laid out: malformed bytes replaced first.
    const auto adv = foundation::isValidUtf8(utf8) ? advances(utf8, font, kern) : advances(foundation::replacingMalformedUtf8(utf8), font, kern);
    return std::accumulate(adv.begin(), adv.end(), Float{0});
}

Size TextMeasurer::measure(const AttributedString& text, const Font& defaultFont) const {
    Size size{0, text.runs().empty() ? metrics(defaultFont).lineHeight : 0};
    const std::string& s = text.string();
    for (const auto& run : text.runs()) {
        const Font& font = run.attributes.font ? *run.attributes.font : defaultFont;
        const std::size_t from = utf8OffsetOfUtf16(s, run.range.location);
        const std::size_t to = utf8OffsetOfUtf16(s, run.range.end());
        size.width += width(std::string_view(s).substr(from, to - from), font, run.attributes.kern.value_or(0));
        size.height = std::max(size.height, metrics(font).lineHeight);
    }
    return size;
}

Float FixedMetricsTextMeasurer::characterWidth(const Font& font) {
    const bool heavy = fontWeightValue(font.weight) >= fontWeightValue(FontWeight::bold);
    return font.pointSize * 0.5 * (heavy ? 1.1 : 1.0);
}

FontMetrics FixedMetricsTextMeasurer::metrics(const Font& font) const {
    const Float p = font.pointSize;
    return {0.8 * p, -0.2 * p, 0.2 * p, 1.2 * p, 0.7 * p, 0.5 * p};
}

std::vector<Float> FixedMetricsTextMeasurer::advances(std::string_view utf8, const Font& font, Float kern) const {
    std::vector<Float> out;
    out.reserve(utf8.size());
    const Float w = characterWidth(font) + kern;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        out.push_back(w);
        if (n == 4) out.push_back(0);
        i += n;
    }
    return out;
}

namespace {

std::mutex& measurerMutex() {
    static std::mutex m;
    return m;
}

std::shared_ptr<const TextMeasurer>& measurerSlot() {
    static std::shared_ptr<const TextMeasurer> slot = std::make_shared<FixedMetricsTextMeasurer>();
    return slot;
}

}  // namespace

std::shared_ptr<const TextMeasurer> currentTextMeasurer() {
    std::lock_guard lock(measurerMutex());
    return measurerSlot();
}

void setCurrentTextMeasurer(std::shared_ptr<const TextMeasurer> measurer) {
    if (!measurer) measurer = std::make_shared<FixedMetricsTextMeasurer>();
    std::lock_guard lock(measurerMutex());
    measurerSlot().swap(measurer);
    // The old measurer is released outside the lock (when `measurer` goes out of scope after it).
}

}  // namespace kartova::ui
