#include "foundation/WebAddress.hpp"

#include <algorithm>
#include <cctype>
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
