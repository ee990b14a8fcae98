#pragma once

#include "foundation/Json.hpp"
#include "net/ParameterEncoding.hpp"
#include "net/Request.hpp"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace kartova {

/// What a backend request is made of. Each API layer's request type derives from it, one value
/// per call, and gets its URL request from the one conversion below.
class URLRequestParameters {
public:
    virtual ~URLRequestParameters() = default;

    /// Absolute base address; the REST base address of the active environment unless overridden.
    virtual std::string requestBaseURL() const;
    /// Path below the base address. Ids inserted into it go through pathSegment().
    virtual std::string path() const = 0;
    virtual net::HttpMethod requestMethod() const = 0;
    /// Null for calls without parameters.
    virtual Json parameters() const = 0;
    virtual std::optional<std::map<std::string, std::string>> headers() const { return std::nullopt; }
    /// The query for GET, a JSON body for every other method.
    virtual net::ParameterEncoding encoding() const;

    /// The URL request to send: the path appended to the base address as escaped path text
    /// (a "?" or "#" never starts a query or fragment), the headers, no local cache, then the
    /// parameters. Throws net::NetException (badURL for a base address that is not absolute
    /// http or https; parameterEncodingFailed).
    virtual net::Request asURLRequest() const;

    /// How the request shows in logs: method and path only, never parameters or headers.
    std::string description() const;
};

/// An id made safe as one path segment: every byte outside the unreserved set is
/// percent-encoded, and so are the dots of a "." or ".." id, so no id can change the path's shape.
std::string pathSegment(std::string_view id);

/// Escapes text for the path of a URL: keeps the characters a path may hold and "%XX" escapes
/// already made (pathSegment's), encodes everything else.
std::string escapePath(std::string_view path);

/// The path part of a URL (no scheme, host, query or fragment); "/" when it has none.
std::string urlPath(std::string_view url);

/// "scheme://host[:port]" of an absolute URL, lower-cased, without user info; empty when the
/// text is not one.
std::string urlOrigin(std::string_view url);

/// An address the backend gave as a path on itself ("/content/page.html"): resolved against the
/// origin of the active REST base address, as a page resolves a root-relative link. Absolute
/// addresses, scheme-relative ones ("//host/...") and other text stay as they are.
std::string backendAddress(std::string_view address);

}  // namespace kartova
