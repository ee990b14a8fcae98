#pragma once

// libcurl helpers of the session; not part of the module's interface.

#include "net/NetError.hpp"

#include <curl/curl.h>

#include <optional>
#include <string>
#include <string_view>

namespace kartova::net::detail {

/// libcurl's process-wide set-up, once.
void initialiseCurl();

/// Maps a libcurl result to the session's error codes. `answered`: an HTTP status line arrived
/// (so an unsupported protocol is a redirect's target, not a reply that is not HTTP).
NetError errorFromCurl(CURLcode code, long osErrno, const char* detail, bool answered);

struct ParsedURL {
    std::string scheme;
    std::string host;
};

/// The scheme of a URL as RFC 3986 spells it, lower-cased, or "" when it has none.
std::string schemeOf(std::string_view url);
/// Accepts absolute http and https URLs with a host only.
std::optional<NetError> checkURL(const std::string& url, ParsedURL& parsed);
/// Scheme, host, port and path only: queries and user info may carry secrets.
std::string redactedURL(const std::string& url);
/// A header line that cannot smuggle in another header.
bool validHeaderField(const std::string& name, const std::string& value);

}  // namespace kartova::net::detail
