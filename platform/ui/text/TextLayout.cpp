#include "ui/text/TextLayout.hpp"

#include <algorithm>
#include <cmath>

namespace kartova::ui {

namespace {

constexpr Float kEpsilon = 1e-9;

bool isSpace(char16_t c) { return c == u' ' || c == u'\t'; }
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
bool truncates(LineBreakMode m) {
    return m == LineBreakMode::byTruncatingHead || m == LineBreakMode::byTruncatingMiddle ||
           m == LineBreakMode::byTruncatingTail;
}

// Appends the UTF-16 units of `utf8` to `out` (malformed bytes become U+FFFD).
void decodeUtf16(std::string_view s, std::vector<char16_t>& out) {
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        char32_t cp = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
        if (n == 1 && b >= 0x80) cp = 0xFFFD;
        for (std::size_t k = 1; k < n; ++k) {
            if (i + k >= s.size()) { cp = 0xFFFD; break; }
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        if (n == 4) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += n;
    }
}

}  // namespace

TextLayout::TextLayout(const AttributedString& text, const TextLayoutStyle& style, Size container,
                       std::shared_ptr<const TextMeasurer> measurer)
    : style_(style), measurer_(measurer ? std::move(measurer) : currentTextMeasurer()) {
    build(text);
    layout(container);
}

void TextLayout::build(const AttributedString& text) {
    utf8_ = text.string();
    defaultMetrics_ = measurer_->metrics(style_.font);
    if (!text.runs().empty()) {
        if (const auto& p = text.runs().front().attributes.paragraphStyle) {
            style_.alignment = p->alignment;
            style_.lineSpacing = p->lineSpacing;
        }
    }
    std::vector<char16_t> codes;
    codes.reserve(text.length());
    decodeUtf16(utf8_, codes);
    units_.reserve(codes.size());
    for (const auto& run : text.runs()) {
        const Font& font = run.attributes.font ? *run.attributes.font : style_.font;
        const auto runIndex = static_cast<std::uint32_t>(runFonts_.size());
        runFonts_.push_back(font);
        runMetrics_.push_back(measurer_->metrics(font));
        const std::size_t from = utf8OffsetOfUtf16(utf8_, run.range.location);
        const std::size_t to = utf8OffsetOfUtf16(utf8_, run.range.end());
        const auto adv = measurer_->advances(std::string_view(utf8_).substr(from, to - from), font,
                                             run.attributes.kern.value_or(0));
        const auto& attachment = run.attributes.attachment;
        for (std::size_t i = 0; i < run.range.length && run.range.location + i < codes.size(); ++i) {
            const char16_t code = codes[run.range.location + i];
            // An attachment's character is as wide as its image, whatever the font draws for it.
            const Float advance = attachment && code == 0xFFFC ? attachment->bounds.width()
                                  : i < adv.size()              ? adv[i]
                                                                : 0;
            units_.push_back({advance, runIndex, code});
        }
    }
}

Float TextLayout::widthOf(std::size_t from, std::size_t to) const {
    Float w = 0;
    for (std::size_t i = from; i < to; ++i) w += units_[i].advance;
    return w;
}

const FontMetrics& TextLayout::metricsAt(std::size_t index) const {
    if (units_.empty()) return defaultMetrics_;
    return runMetrics_[units_[std::min(index, units_.size() - 1)].run];
}

std::string TextLayout::textOf(std::size_t from, std::size_t to) const {
    const std::size_t a = utf8OffsetOfUtf16(utf8_, from);
    const std::size_t b = utf8OffsetOfUtf16(utf8_, to);
    return utf8_.substr(a, b - a);
}

TextLayout::Line TextLayout::makeLine(std::size_t from, std::size_t to, Float y) const {
    Line line;
    line.range = {from, to - from};
    Float ascender = 0, height = 0;
    if (from == to) {
        ascender = metricsAt(from).ascender;
        height = metricsAt(from).lineHeight;
    }
    for (std::size_t i = from; i < to; ++i) {
        const auto& m = runMetrics_[units_[i].run];
        ascender = std::max(ascender, m.ascender);
        height = std::max(height, m.lineHeight);
    }
    std::size_t visibleEnd = to;
    while (visibleEnd > from && isSpace(units_[visibleEnd - 1].code)) --visibleEnd;
    line.rect = {0, y, widthOf(from, visibleEnd), height};
    line.baseline = y + ascender;
    line.text = textOf(from, to);
    return line;
}

void TextLayout::truncate(Line& line, std::size_t paragraphEnd, Float width) const {
    const std::size_t start = line.range.location;
    const std::size_t lastVisible = paragraphEnd > start ? paragraphEnd - 1 : start;
    const Font& font = units_.empty() ? style_.font : runFonts_[units_[std::min(lastVisible, units_.size() - 1)].run];
    const Float ew = measurer_->width(kEllipsis, font);
    const Float budget = width - ew;
    const Float whole = widthOf(start, paragraphEnd);
    const auto fitPrefix = [&](std::size_t from, Float limit) {
        std::size_t k = from;
        Float acc = 0;
        while (k < paragraphEnd && acc + units_[k].advance <= limit + kEpsilon) acc += units_[k++].advance;
        while (k > from && k < paragraphEnd && isLowSurrogate(units_[k].code)) --k;
        return k;
    };
    const auto fitSuffix = [&](std::size_t to, Float limit) {
        std::size_t k = to;
        Float acc = 0;
        while (k > start && acc + units_[k - 1].advance <= limit + kEpsilon) acc += units_[--k].advance;
        while (k < to && isLowSurrogate(units_[k].code)) ++k;
        return k;
    };

    LineBreakMode mode = style_.lineBreakMode;
    if (whole <= width + kEpsilon) mode = LineBreakMode::byTruncatingTail;  // only later lines are cut
    std::size_t a = start, b = paragraphEnd;  // elided [a, b)
    switch (mode) {
        case LineBreakMode::byTruncatingHead:
            b = fitSuffix(paragraphEnd, budget);
            while (b < paragraphEnd && isSpace(units_[b].code)) ++b;
            break;
        case LineBreakMode::byTruncatingMiddle: {
            a = fitPrefix(start, budget / 2);
            b = fitSuffix(paragraphEnd, budget - widthOf(start, a));
            break;
        }
        default:
            a = whole + ew <= width + kEpsilon ? paragraphEnd : fitPrefix(start, budget);
            while (a > start && isSpace(units_[a - 1].code)) --a;
            b = paragraphEnd;
            break;
    }
    b = std::max(a, b);
    line.range = {start, paragraphEnd - start};
    line.elided = TextRange{a, b - a};
    line.ellipsisWidth = ew;
    line.text = textOf(start, a) + kEllipsis + textOf(b, paragraphEnd);
    line.rect.size.width = widthOf(start, a) + ew + widthOf(b, paragraphEnd);
    Float height = line.rect.height();
    for (std::size_t i = start; i < paragraphEnd; ++i) height = std::max(height, runMetrics_[units_[i].run].lineHeight);
    line.rect.size.height = height;
}

void TextLayout::layout(Size container) {
    const Float W = container.width;
    const Float H = container.height;
    const bool charWrap = style_.lineBreakMode == LineBreakMode::byCharWrapping;
    const std::size_t n = units_.size();

    struct Span {
        std::size_t from, to, paragraphEnd;
    };
    std::vector<Span> spans;
    std::size_t i = 0;
    while (true) {
        std::size_t end = i;
        while (end < n && units_[end].code != u'\n') ++end;
        std::size_t pos = i;
        if (pos == end) spans.push_back({pos, end, end});
        while (pos < end) {
            Float acc = 0;
            std::size_t k = pos;
            std::size_t breakAt = 0;
            while (k < end) {
                const Unit& u = units_[k];
                if (isSpace(u.code)) {
                    acc += u.advance;
                    breakAt = ++k;
                    continue;
                }
                if (k > pos && acc + u.advance > W + kEpsilon && !isLowSurrogate(u.code)) break;
                acc += u.advance;
                ++k;
            }
            std::size_t lineEnd = k;
            if (k < end && !charWrap && breakAt > pos) lineEnd = breakAt;
            spans.push_back({pos, lineEnd, end});
            pos = lineEnd;
        }
        if (end >= n) break;
        i = end + 1;
    }
    unlimitedLineCount_ = spans.size();

    const std::size_t maxLines = style_.numberOfLines > 0 ? static_cast<std::size_t>(style_.numberOfLines) : spans.size();
    Float y = 0;
    for (std::size_t l = 0; l < spans.size() && l < maxLines; ++l) {
        Line line = makeLine(spans[l].from, spans[l].to, y);
        if (l > 0 && line.rect.maxY() > H + kEpsilon) break;
        lines_.push_back(std::move(line));
        y = lines_.back().rect.maxY() + style_.lineSpacing;
    }
    truncated_ = lines_.size() < spans.size();
    if (truncated_) {
        Line& last = lines_.back();
        const std::size_t paragraphEnd = spans[lines_.size() - 1].paragraphEnd;
        if (truncates(style_.lineBreakMode)) {
            truncate(last, paragraphEnd, W);
        } else if (style_.lineBreakMode == LineBreakMode::byClipping) {
            last.range.length = paragraphEnd - last.range.location;
            last.text = textOf(last.range.location, paragraphEnd);
            last.rect.size.width = std::min(W, widthOf(last.range.location, paragraphEnd));
        }
    }

    Float widest = 0;
    for (const auto& line : lines_) widest = std::max(widest, line.rect.width());
    // Widths near the unlimited one (say, unlimited minus insets) are unlimited too.
    const Float alignWidth = W >= kUnlimited / 2 ? widest : W;
    Rect used = Rect::null();
    for (auto& line : lines_) {
        const Float free = alignWidth - line.rect.width();
        switch (style_.alignment) {
            case TextAlignment::center: line.rect.origin.x = free / 2; break;
            case TextAlignment::right: line.rect.origin.x = free; break;
            default: line.rect.origin.x = 0; break;
        }
        used = used.isNull() ? line.rect : used.unionWith(line.rect);
    }
    usedRect_ = used.isNull() ? Rect{} : used;
}

Point TextLayout::caretPosition(std::size_t index) const {
    if (lines_.empty()) return {};
    const Line* line = &lines_.back();
    for (std::size_t l = 0; l < lines_.size(); ++l) {
        const Line& candidate = lines_[l];
        const bool nextStartsHere = l + 1 < lines_.size() && lines_[l + 1].range.location == index;
        if (index < candidate.range.end() || (index == candidate.range.end() && !nextStartsHere)) {
            line = &candidate;
            break;
        }
    }
    Float x = line->rect.minX();
    const std::size_t to = std::min(index, line->range.end());
    for (std::size_t i = line->range.location; i < to; ++i) {
        if (line->elided && i >= line->elided->location && i < line->elided->end()) {
            if (i == line->elided->location) x += line->ellipsisWidth;
            continue;
        }
        x += units_[i].advance;
    }
    return {x, line->rect.minY()};
}

Rect TextLayout::boundingRectForRange(TextRange range) const {
    Rect out = Rect::null();
    for (const auto& line : lines_) {
        const std::size_t from = std::max(range.location, line.range.location);
        const std::size_t to = std::min(range.end(), line.range.end());
        if (from >= to) continue;
        Float x0 = line.rect.minX(), x = x0;
        Float lo = -1, hi = x0;
        for (std::size_t i = line.range.location; i < to; ++i) {
            Float adv = units_[i].advance;
            if (line.elided && i >= line.elided->location && i < line.elided->end()) {
                adv = i == line.elided->location ? line.ellipsisWidth : 0;
            }
            if (i >= from && lo < 0) lo = x;
            x += adv;
            if (i >= from) hi = x;
        }
        if (lo < 0) continue;
        const Rect r{lo, line.rect.minY(), hi - lo, line.rect.height()};
        out = out.isNull() ? r : out.unionWith(r);
    }
    return out;
}

const TextLayout::Line& TextLayout::lineAt(Float y) const {
    for (const auto& l : lines_) {
        if (y < l.rect.maxY()) return l;
    }
    return lines_.back();
}

std::size_t TextLayout::hitIndex(const Line& line, Float px, bool caret) const {
    // Walks the shown glyphs left to right; the ellipsis stands for its whole hidden range.
    Float x = line.rect.minX();
    for (std::size_t i = line.range.location; i < line.range.end(); ++i) {
        Float adv = units_[i].advance;
        if (line.elided && i >= line.elided->location && i < line.elided->end()) {
            if (i != line.elided->location) continue;
            adv = line.ellipsisWidth;
        }
        if (caret) {
            if (px < x + adv / 2) return i;
            if (px < x + adv) return i + 1 < units_.size() && isLowSurrogate(units_[i + 1].code) ? i + 2 : i + 1;
        } else if (px < x + adv) {
            return i;
        }
        x += adv;
    }
    return kNotFound;
}

std::size_t TextLayout::characterIndexAt(const Point& point) const {
    if (units_.empty() || lines_.empty()) return units_.size();
    const Line& line = lineAt(point.y);
    if (line.range.length == 0) return std::min(line.range.location, units_.size() - 1);
    if (const std::size_t hit = hitIndex(line, point.x, false); hit != kNotFound) return hit;
    std::size_t last = line.range.end() - 1;
    while (last > line.range.location && isLowSurrogate(units_[last].code)) --last;
    return last;
}

std::size_t TextLayout::caretIndexAt(const Point& point) const {
    if (units_.empty() || lines_.empty()) return 0;
    const Line& line = lineAt(point.y);
    if (const std::size_t hit = hitIndex(line, point.x, true); hit != kNotFound) return hit;
    // Past the end: before the hanging spaces of a wrapped line, else at its end.
    std::size_t end = line.range.end();
    if (&line != &lines_.back()) {
        while (end > line.range.location && isSpace(units_[end - 1].code)) --end;
    }
    return end;
}

AttributedString TextLayout::scaled(const AttributedString& text, Float factor) {
    AttributedString out = text;
    for (const auto& run : text.runs()) {
        if (!run.attributes.font) continue;
        TextAttributes attrs;
        attrs.font = run.attributes.font->withSize(run.attributes.font->pointSize * factor);
        out.addAttributes(attrs, run.range);
    }
    return out;
}

Float TextLayout::fittingFontSize(const AttributedString& text, const TextLayoutStyle& style, Size container,
                                  Float minimumScaleFactor, std::shared_ptr<const TextMeasurer> measurer) {
    if (!measurer) measurer = currentTextMeasurer();
    const Float full = style.font.pointSize;
    const Float minimum = full * std::clamp(minimumScaleFactor, Float{0}, Float{1});
    const auto fits = [&](Float size) {
        TextLayoutStyle s = style;
        s.font = style.font.withSize(size);
        const TextLayout layout(scaled(text, size / full), s, container, measurer);
        return !layout.isTruncated() && layout.usedRect().width() <= container.width + kEpsilon &&
               layout.usedRect().height() <= container.height + kEpsilon;
    };
    if (full <= 0 || fits(full)) return full;
    auto lo = static_cast<long>(std::ceil(minimum * 64));
    auto hi = static_cast<long>(std::floor(full * 64)) - 1;
    long best = -1;
    while (lo <= hi) {
        const long mid = lo + (hi - lo) / 2;
        if (fits(static_cast<Float>(mid) / 64)) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return best < 0 ? minimum : static_cast<Float>(best) / 64;
}

}  // namespace kartova::ui
