#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kartova::foundation {

/// A link read the way a browser reads it, for deciding where it loads from. Links from outside
/// (an article, a payment page) are checked against an allowed site, and the check must see the
/// host the browser will go to: a browser resolves "//other.example/x" against the page, reads
/// "\" as "/" in http(s) links (so "https://other.example\@site.example" goes to other.example),
/// skips extra slashes after "https:", drops tabs and line breaks, decodes "%2e" in a host and
/// takes the last "@" as the end of the user part. A host ending in a number is an IPv4 address
/// in any of the forms a browser reads ("127.1", "0x7f.0.0.1", "2130706433"), kept dotted.
struct WebAddress {
    std::string scheme;  ///< lower case
    std::string host;    ///< lower case and percent-decoded; empty for a link without one (mailto:)
    std::optional<std::uint16_t> port;  ///< none for the scheme's default port
    std::string path;    ///< dot segments removed; "\" read as "/" in http(s) links
    std::string query;   ///< without its "?"; empty when there is none

    /// The host is an IP address (numeric hosts of http(s) links are read as a browser reads
    /// them, so "127.1" is "127.0.0.1"): it has no subdomains.
    bool hostIsAddress() const;

    /// Same scheme, host and port: loaded from the same site.
    bool sameOrigin(const WebAddress& other) const {
        return scheme == other.scheme && host == other.host && port == other.port;
    }
};

/// `link` resolved against the page at `base` (none: a link that must be absolute). None when
/// the link does not resolve: an http(s) link without a host or with an invalid host or port, a
/// relative link without a page to resolve against.
std::optional<WebAddress> resolveWebAddress(std::string_view link, const WebAddress* base = nullptr);

}  // namespace kartova::foundation
