#include "kartova/resources/HtmlText.hpp"

#include "foundation/Utf8.hpp"
#include "kartova/resources/ThemeManager.hpp"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace kartova {

namespace {

std::string lower(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

void appendUtf8(std::string& out, unsigned long code) {
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
    foundation::appendUtf8(out, static_cast<char32_t>(code));
}

// Decodes one entity starting at '&'; returns the characters consumed (0: not an entity).
std::size_t decodeEntity(std::string_view text, std::string& out) {
    const auto semicolon = text.find(';');
    if (semicolon == std::string_view::npos || semicolon > 10) return 0;
    const auto name = text.substr(1, semicolon - 1);
    if (name.size() > 1 && name.front() == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        const auto digits = name.substr(hex ? 2 : 1);
        if (digits.empty()) return 0;
        unsigned long code = 0;
        for (char c : digits) {
            const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                              : hex && std::isxdigit(static_cast<unsigned char>(c))
                                  ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                                  : -1;
            if (digit < 0) return 0;
            code = code * (hex ? 16 : 10) + static_cast<unsigned long>(digit);
            if (code > 0x10FFFF) code = 0x110000;
        }
        appendUtf8(out, code);
        return semicolon + 1;
    }
    static constexpr std::pair<std::string_view, std::string_view> kNamed[] = {
        {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", "\u00A0"}};
    for (const auto& [entity, value] : kNamed) {
        if (name == entity) {
            out += value;
            return semicolon + 1;
        }
    }
    return 0;
}

struct Style {
    int bold = 0;
    int italic = 0;
    int underline = 0;
    int strike = 0;
    std::vector<ui::Color> colors;
    std::vector<std::string> links;  // the open anchors' addresses, innermost last
};

// The value of `name="..."` (or unquoted) in a tag's text; none without it.
std::optional<std::string_view> tagAttribute(std::string_view tag, std::string_view name) {
    const auto lowered = lower(tag);
    const auto at = lowered.find(std::string(name) + "=");
    if (at == std::string::npos) return std::nullopt;
    auto value = tag.substr(at + name.size() + 1);
    if (!value.empty() && (value.front() == '"' || value.front() == '\'')) {
        const char quote = value.front();
        value.remove_prefix(1);
        return value.substr(0, value.find(quote));
    }
    return value.substr(0, value.find_first_of(" \t>"));
}

std::optional<ui::Color> fontColor(std::string_view tag) {
    const auto lowered = lower(tag);
    const auto at = lowered.find("color=");
    if (at == std::string::npos) return std::nullopt;
    auto value = std::string_view(tag).substr(at + 6);
    if (!value.empty() && (value.front() == '"' || value.front() == '\'')) {
        const char quote = value.front();
        value.remove_prefix(1);
        value = value.substr(0, value.find(quote));
    } else {
        value = value.substr(0, value.find_first_of(" \t/>"));
    }
    if (value.empty() || value.front() != '#') return std::nullopt;
    return colorFromThemeText(value, ui::Color::black());
}

}  // namespace

bool isHtmlText(std::string_view text) { return text.find("<html>") != std::string_view::npos; }

std::optional<ui::AttributedString> attributedStringFromHtml(std::string_view html, const ui::Font& baseFont) {
    ui::AttributedString result;
    Style style;
    std::string pending;
    std::string skipUntil;  // closing tag whose content is dropped

    auto flush = [&] {
        if (pending.empty()) return;
        ui::TextAttributes attributes;
        ui::Font font = baseFont;
        if (style.bold > 0) font.weight = ui::FontWeight::bold;
        if (style.italic > 0) font.italic = true;
        attributes.font = font;
        if (!style.colors.empty()) attributes.foregroundColor = style.colors.back();
        if (style.underline > 0) attributes.underlineStyle = ui::UnderlineStyle::single;
        if (style.strike > 0) attributes.strikethroughStyle = ui::UnderlineStyle::single;
        if (!style.links.empty() && !style.links.back().empty()) attributes.link = style.links.back();
        result.append(ui::AttributedString(std::move(pending), attributes));
        pending.clear();
    };

    for (std::size_t i = 0; i < html.size();) {
        const char c = html[i];
        if (c == '<') {
            const auto close = html.find('>', i);
            if (close == std::string_view::npos) return std::nullopt;
            const auto inner = html.substr(i + 1, close - i - 1);
            i = close + 1;
            const bool closing = !inner.empty() && inner.front() == '/';
            auto nameText = inner.substr(closing ? 1 : 0);
            nameText = nameText.substr(0, nameText.find_first_of(" \t\r\n/"));
            const auto name = lower(nameText);
            if (!skipUntil.empty()) {
                if (closing && name == skipUntil) skipUntil.clear();
                continue;
            }
            if (!closing && (name == "script" || name == "style" || name == "head" || name == "title")) {
                skipUntil = name;
                continue;
            }
            const int step = closing ? -1 : 1;
            auto adjust = [&](int& counter) { counter = std::max(0, counter + step); };
            if (name == "b" || name == "strong") {
                flush();
                adjust(style.bold);
            } else if (name == "i" || name == "em") {
                flush();
                adjust(style.italic);
            } else if (name == "u") {
                flush();
                adjust(style.underline);
            } else if (name == "s" || name == "strike" || name == "del") {
                flush();
                adjust(style.strike);
            } else if (name == "font") {
                flush();
                if (closing) {
                    if (!style.colors.empty()) style.colors.pop_back();
                } else {
                    const auto color = fontColor(inner);
                    style.colors.push_back(color.value_or(style.colors.empty() ? ui::Color::black() : style.colors.back()));
                }
            } else if (name == "a") {
                flush();
                if (closing) {
                    if (!style.links.empty()) style.links.pop_back();
                } else {
                    style.links.emplace_back(tagAttribute(inner, "href").value_or(std::string_view()));
                }
            } else if (name == "br") {
                pending += '\n';
            } else if ((name == "p" || name == "div") && closing) {
                pending += '\n';
            }
            continue;
        }
        if (!skipUntil.empty()) {
            ++i;
            continue;
        }
        if (c == '&') {
            const auto used = decodeEntity(html.substr(i), pending);
            if (used > 0) {
                i += used;
                continue;
            }
        }
        if (c == '\n' || c == '\r' || c == '\t') {
            // White space in markup collapses to one space, as a browser shows it.
            if (pending.empty() || pending.back() != ' ') pending += ' ';
        } else {
            pending += c;
        }
        ++i;
    }
    flush();
    // A paragraph's closing line break at the very end shows nothing.
    while (!result.string().empty() && result.string().back() == '\n') {
        result = result.substring({0, result.length() - 1});
    }
    return result;
}

}  // namespace kartova
