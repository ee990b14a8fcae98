#pragma once

#include "dispatch/Clock.hpp"
#include "net/HttpHeaders.hpp"
#include "net/NetError.hpp"
#include "net/Request.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace kartova::net {

/// How long a task took. Times are seconds.
struct ResponseMetrics {
    dispatch::TimeInterval startWallTime = 0;  // seconds since 1970 when the task was created
    dispatch::TimeInterval duration = 0;       // from creation to completion, all attempts
    int attempts = 0;                          // 0 when no attempt was sent
    // When the last attempt was sent, in steady seconds (std::chrono::steady_clock), as retriers
    // see it too: a retrier can tell an answer to a request sent before some event of its own.
    dispatch::TimeInterval lastAttemptStartUptime = 0;
    bool fromCache = false;
    // The last attempt, from its start: name lookup done, connected, TLS done, first byte, all.
    dispatch::TimeInterval nameLookup = 0;
    dispatch::TimeInterval connect = 0;
    dispatch::TimeInterval tlsHandshake = 0;
    dispatch::TimeInterval firstByte = 0;
    dispatch::TimeInterval total = 0;
};

/// The outcome of a task: the request as last sent, the HTTP answer when there was one, and
/// the error when it failed.
struct Response {
    Request request;
    /// The address that answered (after redirects); the request's URL when none did.
    std::string url;
    /// 0 when no HTTP answer arrived (connection failure, time-out, cancellation).
    int statusCode = 0;
    HttpHeaders headers;
    /// The body of a data task (empty for downloads).
    std::string body;
    /// Where a download's file was put.
    std::optional<std::filesystem::path> fileURL;
    std::optional<NetError> error;
    ResponseMetrics metrics;

    bool hasHTTPResponse() const { return statusCode != 0; }
    bool succeeded() const { return !error.has_value(); }

    /// Content-Length as a number when present and well-formed.
    std::optional<std::int64_t> expectedContentLength() const;
    /// The media type of Content-Type without parameters, lower-cased ("" when absent).
    std::string mimeType() const;
    /// A file name for a download: Content-Disposition's filename, else the URL's last path
    /// component, else "download". Never contains a path separator and is never "." or "..".
    std::string suggestedFilename() const;
};

/// Checks a response against its request's validation rules: the failure, or nothing when it
/// passes (or the request has no rules). The content type is checked only when there is a body.
std::optional<NetError> validate(const Response& response);

/// True when a media type (possibly with parameters) matches a pattern such as "image/*".
bool mediaTypeMatches(std::string_view pattern, std::string_view mediaType);

}  // namespace kartova::net
