#include "foundation/WebAddress.hpp"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kartova::foundation {

namespace {

struct WebScheme {
    std::string_view name;
    std::uint16_t defaultPort;
};

// The schemes a browser parses with a host that may not be empty; "\" is "/" in them. (A file:
// link is read as any other scheme's: it names no site.)
constexpr WebScheme kWebSchemes[] = {{"http", 80}, {"https", 443}, {"ws", 80}, {"wss", 443}, {"ftp", 21}};

const WebScheme* webSchemeNamed(std::string_view scheme) {
    for (const auto& known : kWebSchemes) {
        if (known.name == scheme) return &known;
    }
    return nullptr;
}

std::string webLowerCased(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

int webHexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string webPercentDecoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && webHexValue(text[i + 1]) >= 0 && webHexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(webHexValue(text[i + 1]) * 16 + webHexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// What a browser does first: blanks and control characters around the link go, tabs and line
// breaks inside it too.
std::string webTrimmed(std::string_view link) {
    while (!link.empty() && static_cast<unsigned char>(link.front()) <= 0x20) link.remove_prefix(1);
    while (!link.empty() && static_cast<unsigned char>(link.back()) <= 0x20) link.remove_suffix(1);
    std::string out;
    for (const char c : link) {
        if (c != '\t' && c != '\n' && c != '\r') out += c;
    }
    return out;
}

bool webIsSlash(char c, bool special) { return c == '/' || (special && c == '\\'); }

bool isDotSegment(std::string_view segment) { return segment == "." || webLowerCased(segment) == "%2e"; }

bool isDoubleDotSegment(std::string_view segment) {
    const auto lower = webLowerCased(segment);
    return lower == ".." || lower == ".%2e" || lower == "%2e." || lower == "%2e%2e";
}

// "/a/./b/../c" is "/a/c", as a browser loads it.
std::string webWithoutDotSegments(std::string_view path) {
    if (path.empty() || path.front() != '/') return std::string(path);
    std::vector<std::string_view> kept;
    std::string_view rest = path.substr(1);
    bool trailingSlash = false;
    while (true) {
        const auto slash = rest.find('/');
        const auto segment = rest.substr(0, slash);
        const bool last = slash == std::string_view::npos;
        trailingSlash = false;
        if (isDoubleDotSegment(segment)) {
            if (!kept.empty()) kept.pop_back();
            trailingSlash = last;
        } else if (isDotSegment(segment)) {
            trailingSlash = last;
        } else {
            kept.push_back(segment);
        }
        if (last) break;
        rest.remove_prefix(slash + 1);
    }
    std::string out;
    for (const auto& segment : kept) out += "/" + std::string(segment);
    if (trailingSlash || out.empty()) out += "/";
    return out;
}

// Path, query and fragment after the authority (or the whole of a relative link).
void webReadPathAndQuery(std::string_view rest, bool special, WebAddress& address) {
    rest = rest.substr(0, rest.find('#'));
    const auto question = rest.find('?');
    std::string path(rest.substr(0, question));
    if (special) std::replace(path.begin(), path.end(), '\\', '/');
    address.path = std::move(path);
    address.query = question == std::string_view::npos ? std::string() : std::string(rest.substr(question + 1));
}

bool webHostIsValid(const std::string& host) {
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        return std::all_of(host.begin() + 1, host.end() - 1,
                           [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.'; });
    }
    return std::none_of(host.begin(), host.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f || std::string_view("#%/:<>?@[\\]^|").find(c) != std::string_view::npos;
    });
}

// One part of a numeric host as a browser reads it: "0x" starts hex, another leading "0" octal.
// Values past 2^32 are all too large alike; none when the part is not a number.
std::optional<std::uint64_t> webIPv4Number(std::string_view part) {
    if (part.empty()) return std::nullopt;
    unsigned radix = 10;
    if (part.size() >= 2 && part[0] == '0' && (part[1] == 'x' || part[1] == 'X')) {
        radix = 16;
        part.remove_prefix(2);
    } else if (part.size() >= 2 && part[0] == '0') {
        radix = 8;
        part.remove_prefix(1);
    }
    constexpr std::uint64_t kTooLarge = std::uint64_t{1} << 33;
    std::uint64_t value = 0;
    for (const char c : part) {
        const int digit = webHexValue(c);
        if (digit < 0 || static_cast<unsigned>(digit) >= radix) return std::nullopt;
        value = std::min(value * radix + static_cast<unsigned>(digit), kTooLarge);
    }
    return value;
}

// A host's dot-separated parts, one empty part after a final dot dropped.
std::vector<std::string_view> webHostParts(std::string_view host) {
    std::vector<std::string_view> parts;
    while (true) {
        const auto dot = host.find('.');
        parts.push_back(host.substr(0, dot));
        if (dot == std::string_view::npos) break;
        host.remove_prefix(dot + 1);
    }
    if (parts.size() > 1 && parts.back().empty()) parts.pop_back();
    return parts;
}

// A browser takes a host whose last part is a number for an IPv4 address, written in one to four
// parts (the last filling the bytes left), each decimal, octal or hex: "127.1", "0x7f.1" and
// "2130706433" are all 127.0.0.1. Returns false for such a host that is no address ("1.256.1.1",
// "a.1"); `host` becomes the address in its dotted form.
bool webReadIPv4(std::string& host) {
    const auto parts = webHostParts(host);
    const auto last = parts.back();
    const bool endsInNumber = (!last.empty() && std::all_of(last.begin(), last.end(), [](char c) {
                                  return c >= '0' && c <= '9';
                              })) || webIPv4Number(last);
    if (!endsInNumber) return true;
    if (parts.size() > 4) return false;
    std::vector<std::uint64_t> numbers;
    for (const auto part : parts) {
        const auto number = webIPv4Number(part);
        if (!number) return false;
        numbers.push_back(*number);
    }
    std::uint64_t address = 0;
    for (std::size_t i = 0; i + 1 < numbers.size(); ++i) {
        if (numbers[i] > 255) return false;
        address = address << 8 | numbers[i];
    }
    const unsigned lastBits = 8 * static_cast<unsigned>(5 - numbers.size());
    if (numbers.back() >= (std::uint64_t{1} << lastBits)) return false;
    address = address << lastBits | numbers.back();
    host = std::to_string(address >> 24) + "." + std::to_string(address >> 16 & 255) + "." +
           std::to_string(address >> 8 & 255) + "." + std::to_string(address & 255);
    return true;
}

// The authority (user, host and port) and what follows it; false when a browser would not load it.
bool webReadAuthority(std::string_view rest, const WebScheme* web, WebAddress& address) {
    const bool special = web != nullptr;
    const auto end = rest.find_first_of(special ? "/\\?#" : "/?#");
    std::string_view authority = rest.substr(0, end);
    const std::string_view after = end == std::string_view::npos ? std::string_view() : rest.substr(end);
    // The last "@" ends the user part, as in a browser.
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    std::string_view hostText = authority;
    std::string_view portText;
    if (!authority.empty() && authority.front() == '[') {
        const auto close = authority.find(']');
        if (close == std::string_view::npos) return false;
        hostText = authority.substr(0, close + 1);
        const auto tail = authority.substr(close + 1);
        if (!tail.empty() && tail.front() != ':') return false;
        if (!tail.empty()) portText = tail.substr(1);
    } else if (const auto colon = authority.find(':'); colon != std::string_view::npos) {
        hostText = authority.substr(0, colon);
        portText = authority.substr(colon + 1);
    }
    if (!portText.empty()) {
        if (portText.size() > 5 || !std::all_of(portText.begin(), portText.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return false;
        }
        const auto value = std::stoul(std::string(portText));
        if (value > 65535) return false;
        if (!web || web->defaultPort != value) address.port = static_cast<std::uint16_t>(value);
    }
    address.host = webLowerCased(webPercentDecoded(hostText));
    if (!webHostIsValid(address.host)) return false;
    if (special && address.host.empty()) return false;
    if (special && !hostText.starts_with('[') && !webReadIPv4(address.host)) return false;
    webReadPathAndQuery(after, special, address);
    if (special && address.path.empty()) address.path = "/";
    address.path = webWithoutDotSegments(address.path);
    return true;
}

std::optional<WebAddress> webResolveRelative(std::string_view link, const WebAddress& base) {
    const WebScheme* web = webSchemeNamed(base.scheme);
    const bool special = web != nullptr;
    WebAddress address;
    address.scheme = base.scheme;
    if (link.size() >= 2 && webIsSlash(link[0], special) && webIsSlash(link[1], special)) {
        // Scheme-relative: another host. A browser skips any further slashes.
        std::size_t start = 0;
        while (special && start < link.size() && webIsSlash(link[start], true)) ++start;
        if (!special) start = 2;
        if (!webReadAuthority(link.substr(start), web, address)) return std::nullopt;
        return address;
    }
    address.host = base.host;
    address.port = base.port;
    if (link.empty() || link.front() == '#') {
        address.path = base.path;
        address.query = base.query;
        return address;
    }
    webReadPathAndQuery(link, special, address);
    if (link.front() == '?') {
        address.path = base.path;
        return address;
    }
    if (address.path.empty() || address.path.front() != '/') {
        const auto slash = base.path.rfind('/');
        const std::string directory = slash == std::string::npos ? std::string("/") : base.path.substr(0, slash + 1);
        address.path = directory + address.path;
    }
    address.path = webWithoutDotSegments(address.path);
    return address;
}

}  // namespace

bool WebAddress::hostIsAddress() const {
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') return true;
    // A special scheme's host whose last part is a number was read as an IPv4 address, or refused.
    const std::string_view last = std::string_view(host).substr(host.rfind('.') + 1);
    return webSchemeNamed(scheme) && !last.empty() &&
           std::all_of(last.begin(), last.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<WebAddress> resolveWebAddress(std::string_view text, const WebAddress* base) {
    const std::string link = webTrimmed(text);
    std::size_t schemeEnd = 0;
    if (!link.empty() && std::isalpha(static_cast<unsigned char>(link.front()))) {
        schemeEnd = 1;
        while (schemeEnd < link.size() && (std::isalnum(static_cast<unsigned char>(link[schemeEnd])) ||
                                           link[schemeEnd] == '+' || link[schemeEnd] == '-' || link[schemeEnd] == '.')) {
            ++schemeEnd;
        }
        if (schemeEnd >= link.size() || link[schemeEnd] != ':') schemeEnd = 0;
    }
    if (schemeEnd == 0) {
        if (!base) return std::nullopt;
        return webResolveRelative(link, *base);
    }
    WebAddress address;
    address.scheme = webLowerCased(std::string_view(link).substr(0, schemeEnd));
    const std::string_view rest = std::string_view(link).substr(schemeEnd + 1);
    const WebScheme* web = webSchemeNamed(address.scheme);
    if (web) {
        // "https:x" on an https page is a relative link; on any other page (or none) the
        // slashes, however many and of either kind, are skipped and a host follows.
        const bool sameScheme = base && base->scheme == address.scheme;
        const bool twoSlashes = rest.size() >= 2 && webIsSlash(rest[0], true) && webIsSlash(rest[1], true);
        if (sameScheme && !twoSlashes) return webResolveRelative(rest, *base);
        std::size_t start = 0;
        while (start < rest.size() && webIsSlash(rest[start], true)) ++start;
        if (!webReadAuthority(rest.substr(start), web, address)) return std::nullopt;
        return address;
    }
    if (rest.starts_with("//")) {
        if (!webReadAuthority(rest.substr(2), nullptr, address)) return std::nullopt;
        return address;
    }
    // An opaque link (mailto:, javascript:, about:): no host.
    webReadPathAndQuery(rest, false, address);
    return address;
}

}  // namespace kartova::foundation
