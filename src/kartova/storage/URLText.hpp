#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kartova {

/// A text that reads as a URL (absolute or relative): only characters URLs may hold, every
/// "%" followed by two hexadecimal digits, at most one "#".
struct URLText {
    std::string text;
    std::string scheme;        // empty for a relative reference
    bool hasAuthority = false;  // "//host..." follows the scheme (or starts the text)
    bool hasQuery = false;
    bool hasFragment = false;

    /// A bare path: no scheme, host, query or fragment, and nothing percent-encoded, so the
    /// path reads back exactly as written.
    bool isBarePath() const {
        return scheme.empty() && !hasAuthority && !hasQuery && !hasFragment && text.find('%') == std::string::npos;
    }
};

/// None when the text is empty or does not read as a URL.
std::optional<URLText> parseURL(std::string_view text);

/// The address of a home-page resource: a bare path is appended directly to the resources
/// base address of the current environment; any other URL is kept; none when it does not read
/// as a URL.
std::optional<std::string> urlForHomePageResourceURL(std::string_view text);

}  // namespace kartova
