#include "kartova/util/URLRequestParameters.hpp"

#include "kartova/common/Constants.hpp"
#include "net/NetError.hpp"

#include <nlohmann/json.hpp>

#include <cctype>

namespace kartova {
namespace {

bool isHex(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

bool isPathCharacter(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u)) return true;
    switch (c) {
        case '-':
        case '.':
        case '_':
        case '~':  // unreserved
        case '!':
        case '$':
        case '&':
        case '\'':
        case '(':
        case ')':  // sub-delims
        case '*':
        case '+':
        case ',':
        case ';':
        case '=':
        case ':':
        case '@':
        case '/': return true;
        default: return false;
    }
}

struct UrlParts {
    std::string_view scheme;
    std::string_view authority;  // user info and host[:port]
    std::string_view rest;       // path, query and fragment
};

std::optional<UrlParts> splitUrl(std::string_view url) {
    const auto schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos || schemeEnd == 0) return std::nullopt;
    UrlParts parts;
    parts.scheme = url.substr(0, schemeEnd);
    const auto afterScheme = url.substr(schemeEnd + 3);
    const auto authorityEnd = afterScheme.find_first_of("/?#");
    parts.authority = afterScheme.substr(0, authorityEnd);
    parts.rest = authorityEnd == std::string_view::npos ? std::string_view{} : afterScheme.substr(authorityEnd);
    if (parts.authority.empty()) return std::nullopt;
    return parts;
}

std::string lowered(std::string_view text) {
    std::string out(text);
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::string URLRequestParameters::requestBaseURL() const {
    return Constants::URL_API();
}

net::ParameterEncoding URLRequestParameters::encoding() const {
    return requestMethod() == net::HttpMethod::get ? net::ParameterEncoding::urlQuery : net::ParameterEncoding::json;
}

net::Request URLRequestParameters::asURLRequest() const {
    const std::string base = requestBaseURL();
    const auto parts = splitUrl(base);
    const std::string scheme = parts ? lowered(parts->scheme) : std::string{};
    if (!parts || (scheme != "http" && scheme != "https") || base.find_first_of(" \t\r\n") != std::string::npos) {
        throw net::NetException(net::NetError::make(net::NetErrorCode::badURL, "Invalid base URL"));
    }

    std::string url = base;
    const std::string escaped = escapePath(path());
    if (!escaped.empty()) {
        const bool baseSlash = url.back() == '/';
        const bool pathSlash = escaped.front() == '/';
        if (baseSlash && pathSlash) {
            url.append(escaped, 1);
        } else {
            if (!baseSlash && !pathSlash) url += '/';
            url += escaped;
        }
    }

    net::Request request(requestMethod(), std::move(url));
    if (const auto fields = headers()) {
        for (const auto& [name, value] : *fields) request.setHeader(name, value);
    }
    request.cachePolicy = net::CachePolicy::reloadIgnoringLocalCacheData;
    const Json values = parameters();
    if (!values.is_null()) request.encode(values, encoding());
    return request;
}

std::string URLRequestParameters::description() const {
    std::string text(net::toString(requestMethod()));
    text += ' ';
    text += escapePath(path());
    return text;
}

std::string pathSegment(std::string_view id) {
    // "." and ".." are dot segments that the transfer and servers remove from a path; escaped,
    // they stay an id.
    if (id == "." || id == "..") {
        std::string out;
        for (std::size_t i = 0; i < id.size(); ++i) out += "%2E";
        return out;
    }
    return net::percentEncode(id);
}

std::string escapePath(std::string_view path) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        const char c = path[i];
        if (isPathCharacter(c)) {
            out += c;
        } else if (c == '%' && i + 2 < path.size() && isHex(path[i + 1]) && isHex(path[i + 2])) {
            out.append(path, i, 3);  // an escape already made
            i += 2;
        } else {
            const auto u = static_cast<unsigned char>(c);
            out += '%';
            out += digits[u >> 4];
            out += digits[u & 0xF];
        }
    }
    return out;
}

std::string urlPath(std::string_view url) {
    std::string_view rest = url;
    if (const auto parts = splitUrl(url)) rest = parts->rest;
    rest = rest.substr(0, rest.find_first_of("?#"));
    return rest.empty() ? std::string("/") : std::string(rest);
}

std::string urlOrigin(std::string_view url) {
    const auto parts = splitUrl(url);
    if (!parts) return {};
    auto authority = parts->authority;
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    std::string origin = lowered(parts->scheme);
    origin += "://";
    origin += lowered(authority);
    // The default port names the same origin as none.
    if (origin.starts_with("https://") && origin.ends_with(":443")) origin.resize(origin.size() - 4);
    if (origin.starts_with("http://") && origin.ends_with(":80")) origin.resize(origin.size() - 3);
    return origin;
}

std::string backendAddress(std::string_view address) {
    if (!address.starts_with('/') || address.starts_with("//")) return std::string(address);
    const std::string origin = urlOrigin(Constants::URL_API());
    if (origin.empty()) return std::string(address);
    return origin + std::string(address);
}

}  // namespace kartova
