#include "kartova/storage/URLText.hpp"

#include "kartova/common/ExtractedLogic.hpp"

#include <cctype>

namespace kartova {
namespace {

bool isURLCharacter(unsigned char c) {
    if (std::isalnum(c)) return true;
    switch (c) {
        case '-': case '.': case '_': case '~': case ':': case '/': case '?': case '#': case '[': case ']':
        case '@': case '!': case '$': case '&': case '\'': case '(': case ')': case '*': case '+': case ',':
        case ';': case '=': case '%':
            return true;
        default: return false;
    }
}

}  // namespace

std::optional<URLText> parseURL(std::string_view text) {
    if (text.empty()) return std::nullopt;
    URLText url;
    url.text = std::string(text);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!isURLCharacter(c)) return std::nullopt;
        if (c == '%' && (i + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
                         !std::isxdigit(static_cast<unsigned char>(text[i + 2])))) {
            return std::nullopt;
        }
    }
    const auto fragment = text.find('#');
    if (fragment != std::string_view::npos) {
        if (text.find('#', fragment + 1) != std::string_view::npos) return std::nullopt;
        url.hasFragment = true;
    }
    const auto query = text.find('?');
    url.hasQuery = query != std::string_view::npos && query < fragment;

    // A scheme is letters, digits, "+", "-" and "." before the first ":", starting with a letter,
    // and ending before any "/", "?" or "#".
    std::string_view rest = text;
    const auto colon = text.find(':');
    if (colon != std::string_view::npos && colon > 0 && colon < text.find_first_of("/?#") &&
        std::isalpha(static_cast<unsigned char>(text[0]))) {
        bool valid = true;
        for (char ch : text.substr(0, colon)) {
            const auto c = static_cast<unsigned char>(ch);
            if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') valid = false;
        }
        if (valid) {
            url.scheme = std::string(text.substr(0, colon));
            rest = text.substr(colon + 1);
        }
    }
    url.hasAuthority = rest.starts_with("//");
    return url;
}

std::optional<std::string> urlForHomePageResourceURL(std::string_view text) {
    const auto url = parseURL(text);
    if (!url) return std::nullopt;
    if (!url->isBarePath()) return url->text;
    const auto joined = parseURL(ExtractedLogic::currentEnvironment().resourcesBaseURL + std::string(text));
    if (!joined) return std::nullopt;
    return joined->text;
}

}  // namespace kartova
