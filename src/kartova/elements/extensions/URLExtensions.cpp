#include "kartova/elements/extensions/URLExtensions.hpp"

#include "kartova/storage/URLText.hpp"

#include <cctype>

namespace kartova {
namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

std::string percentDecoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

}  // namespace

std::optional<std::map<std::string, std::string>> urlParams(std::string_view url) {
    if (!parseURL(url)) return std::nullopt;
    std::map<std::string, std::string> params;
    const auto mark = url.find('?');
    if (mark == std::string_view::npos) return params;
    auto query = url.substr(mark + 1);
    query = query.substr(0, query.find('#'));
    while (true) {
        const auto end = query.find('&');
        const auto item = query.substr(0, end);
        if (const auto equals = item.find('='); equals != std::string_view::npos) {
            params[percentDecoded(item.substr(0, equals))] = percentDecoded(item.substr(equals + 1));
        } else if (!item.empty()) {
            // A bare name takes back what an earlier item of that name set.
            params.erase(percentDecoded(item));
        }
        if (end == std::string_view::npos) break;
        query.remove_prefix(end + 1);
    }
    return params;
}

std::string percentEncodedComponent(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 0x0F]);
        }
    }
    return out;
}

std::vector<std::string> linkPieces(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    while (true) {
        const auto at = text.find(separator);
        pieces.emplace_back(text.substr(0, at));
        if (at == std::string_view::npos) return pieces;
        text.remove_prefix(at + 1);
    }
}

}  // namespace kartova
