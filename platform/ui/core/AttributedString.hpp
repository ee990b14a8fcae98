#pragma once

#include "ui/core/Color.hpp"
#include "ui/core/Font.hpp"
#include "ui/core/Geometry.hpp"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kartova::ui {

class Image;

/// Text ranges count UTF-16 code units, as the toolkit's string ranges do.
struct TextRange {
    std::size_t location = 0;
    std::size_t length = 0;
    std::size_t end() const { return location + length; }
    friend bool operator==(const TextRange&, const TextRange&) = default;
};

/// Number of UTF-16 code units of a UTF-8 text.
std::size_t utf16Length(std::string_view utf8);
/// Byte offset in `utf8` of the UTF-16 offset `units` (clamped to the end).
std::size_t utf8OffsetOfUtf16(std::string_view utf8, std::size_t units);

enum class TextAlignment { left, center, right, justified, natural };
enum class LineBreakMode { byWordWrapping, byCharWrapping, byClipping, byTruncatingHead, byTruncatingTail,
                           byTruncatingMiddle };
/// The toolkit's underline and strike-through raw values.
enum class UnderlineStyle { none = 0, single = 1, thick = 2, doubleLine = 9 };

struct ParagraphStyle {
    TextAlignment alignment = TextAlignment::natural;
    LineBreakMode lineBreakMode = LineBreakMode::byWordWrapping;
    double lineSpacing = 0;
    double paragraphSpacing = 0;
    double lineHeightMultiple = 0;
    double minimumLineHeight = 0;
    double maximumLineHeight = 0;
    double firstLineHeadIndent = 0;
    double headIndent = 0;
    friend bool operator==(const ParagraphStyle&, const ParagraphStyle&) = default;
};

struct TextShadow {
    Size offset{0, -3};
    double blurRadius = 0;
    std::optional<Color> color;  // none: black at one third alpha
    friend bool operator==(const TextShadow&, const TextShadow&) = default;
};

/// An inline image standing for an object-replacement character (U+FFFC) of the text. It
/// advances the line by the bounds' width; the bounds' y is measured up from the baseline.
struct TextAttachment {
    static constexpr const char* kReplacementCharacter = "\uFFFC";
    std::shared_ptr<const Image> image;
    Rect bounds;
    friend bool operator==(const TextAttachment&, const TextAttachment&) = default;
};

/// The attributes of a run. Unset fields fall back to the drawing view's own settings.
struct TextAttributes {
    std::optional<Font> font;
    std::optional<Color> foregroundColor;
    std::optional<Color> backgroundColor;
    std::optional<ParagraphStyle> paragraphStyle;
    std::optional<double> kern;
    std::optional<double> baselineOffset;
    std::optional<UnderlineStyle> underlineStyle;
    std::optional<Color> underlineColor;
    std::optional<UnderlineStyle> strikethroughStyle;
    std::optional<Color> strikethroughColor;
    std::optional<TextShadow> shadow;
    std::optional<std::string> link;
    std::optional<TextAttachment> attachment;

    /// Fields set in `other` win.
    void merge(const TextAttributes& other);
    bool empty() const;
    friend bool operator==(const TextAttributes&, const TextAttributes&) = default;
};

/// Text with attributed runs. The runs always cover the whole text, in order, and neighbours with
/// equal attributes are merged.
class AttributedString {
public:
    struct Run {
        TextRange range;
        TextAttributes attributes;
        friend bool operator==(const Run&, const Run&) = default;
    };

    AttributedString() = default;
    explicit AttributedString(std::string text, TextAttributes attributes = {});

    const std::string& string() const { return text_; }
    std::size_t length() const { return length_; }
    const std::vector<Run>& runs() const { return runs_; }

    /// Attributes at a UTF-16 offset; `effective` receives the run's range.
    const TextAttributes& attributesAt(std::size_t index, TextRange* effective = nullptr) const;
    /// Merges `attributes` into every run within `range` (clamped to the text).
    void addAttributes(const TextAttributes& attributes, TextRange range);
    /// Replaces the attributes within `range`.
    void setAttributes(const TextAttributes& attributes, TextRange range);
    void append(const AttributedString& other);
    AttributedString substring(TextRange range) const;

    friend bool operator==(const AttributedString&, const AttributedString&) = default;

private:
    template <typename Fn>
    void edit(TextRange range, Fn&& fn);
    void coalesce();

    std::string text_;
    std::size_t length_ = 0;
    std::vector<Run> runs_;
};

}  // namespace kartova::ui
