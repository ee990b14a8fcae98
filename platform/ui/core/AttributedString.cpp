#include "ui/core/AttributedString.hpp"

#include "foundation/Utf8.hpp"

#include <algorithm>

namespace kartova::ui {

namespace {

// Bytes in the UTF-8 sequence that starts with `lead` (1 for stray continuation bytes).
std::size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

std::size_t utf16Length(std::string_view s) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = sequenceLength(static_cast<unsigned char>(s[i]));
        units += n == 4 ? 2 : 1;
        i += n;
    }
    return units;
}

std::size_t utf8OffsetOfUtf16(std::string_view s, std::size_t units) {
    std::size_t i = 0;
    std::size_t counted = 0;
    while (i < s.size() && counted < units) {
        const std::size_t n = sequenceLength(static_cast<unsigned char>(s[i]));
        counted += n == 4 ? 2 : 1;
        i += n;
    }
    return std::min(i, s.size());
}

void TextAttributes::merge(const TextAttributes& o) {
    const auto take = [](auto& mine, const auto& theirs) {
        if (theirs) mine = theirs;
    };
    take(font, o.font);
    take(foregroundColor, o.foregroundColor);
    take(backgroundColor, o.backgroundColor);
    take(paragraphStyle, o.paragraphStyle);
    take(kern, o.kern);
    take(baselineOffset, o.baselineOffset);
    take(underlineStyle, o.underlineStyle);
    take(underlineColor, o.underlineColor);
    take(strikethroughStyle, o.strikethroughStyle);
    take(strikethroughColor, o.strikethroughColor);
    take(shadow, o.shadow);
    take(link, o.link);
    take(attachment, o.attachment);
}

bool TextAttributes::empty() const { return *this == TextAttributes{}; }

AttributedString::AttributedString(std::string text, TextAttributes attributes)
    : text_(foundation::isValidUtf8(text) ? std::move(text) : foundation::replacingMalformedUtf8(text)), length_(utf16Length(text_)) {
    if (length_ > 0) runs_.push_back({{0, length_}, std::move(attributes)});
}

const TextAttributes& AttributedString::attributesAt(std::size_t index, TextRange* effective) const {
    static const TextAttributes none;
    for (const auto& run : runs_) {
        if (index >= run.range.location && index < run.range.end()) {
            if (effective) *effective = run.range;
            return run.attributes;
        }
    }
    if (effective) *effective = {index, 0};
    return none;
}

template <typename Fn>
void AttributedString::edit(TextRange range, Fn&& fn) {
    const std::size_t start = std::min(range.location, length_);
    const std::size_t end = std::min(range.end(), length_);
    if (start >= end) return;
    std::vector<Run> out;
    out.reserve(runs_.size() + 2);
    for (auto& run : runs_) {
        const std::size_t a = run.range.location, b = run.range.end();
        if (b <= start || a >= end) {
            out.push_back(std::move(run));
            continue;
        }
        if (a < start) out.push_back({{a, start - a}, run.attributes});
        const std::size_t inA = std::max(a, start), inB = std::min(b, end);
        Run inside{{inA, inB - inA}, run.attributes};
        fn(inside.attributes);
        out.push_back(std::move(inside));
        if (b > end) out.push_back({{end, b - end}, run.attributes});
    }
    runs_ = std::move(out);
    coalesce();
}

void AttributedString::addAttributes(const TextAttributes& attributes, TextRange range) {
    edit(range, [&](TextAttributes& a) { a.merge(attributes); });
}

void AttributedString::setAttributes(const TextAttributes& attributes, TextRange range) {
    edit(range, [&](TextAttributes& a) { a = attributes; });
}

void AttributedString::append(const AttributedString& other) {
    const std::size_t offset = length_;
    text_ += other.text_;
    length_ += other.length_;
    for (const auto& run : other.runs_) runs_.push_back({{run.range.location + offset, run.range.length}, run.attributes});
    coalesce();
}

AttributedString AttributedString::substring(TextRange range) const {
    const std::size_t start = std::min(range.location, length_);
    const std::size_t end = std::min(range.end(), length_);
    AttributedString result;
    if (start >= end) return result;
    const std::size_t b0 = utf8OffsetOfUtf16(text_, start);
    const std::size_t b1 = utf8OffsetOfUtf16(text_, end);
    result.text_ = text_.substr(b0, b1 - b0);
    result.length_ = end - start;
    for (const auto& run : runs_) {
        const std::size_t a = std::max(run.range.location, start), b = std::min(run.range.end(), end);
        if (a < b) result.runs_.push_back({{a - start, b - a}, run.attributes});
    }
    return result;
}

void AttributedString::coalesce() {
    std::vector<Run> out;
    out.reserve(runs_.size());
    for (auto& run : runs_) {
        if (run.range.length == 0) continue;
        if (!out.empty() && out.back().attributes == run.attributes) {
            out.back().range.length += run.range.length;
        } else {
            out.push_back(std::move(run));
        }
    }
    runs_ = std::move(out);
}

}  // namespace kartova::ui
