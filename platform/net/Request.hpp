#pragma once

#include "dispatch/Clock.hpp"
#include "foundation/Json.hpp"
#include "net/HttpHeaders.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kartova::net {

enum class HttpMethod { get, post, put, patch, del, head };

std::string_view toString(HttpMethod method);  // "GET", "POST", ...
std::optional<HttpMethod> httpMethodFromString(std::string_view text);

enum class CachePolicy {
    /// Answer from the session's response cache while an entry is fresh.
    useProtocolCachePolicy,
    /// Always go to the network (the response may still be stored).
    reloadIgnoringLocalCacheData,
};

/// When an answer counts as a success. Without it on a request, any HTTP answer does.
struct Validation {
    /// Inclusive ranges of acceptable statuses.
    std::vector<std::pair<int, int>> acceptableStatusCodes{{200, 299}};
    /// Acceptable media types ("application/json", "image/*", "*/*"). Absent: whatever the
    /// request's Accept header admits (anything when it has none). Checked only for answers
    /// with a body.
    std::optional<std::vector<std::string>> acceptableContentTypes;

    bool acceptsStatus(int status) const;
};

enum class ParameterEncoding;

/// One HTTP request, a plain value. Adapters receive a copy per attempt.
struct Request {
    HttpMethod method = HttpMethod::get;
    std::string url;
    HttpHeaders headers;
    std::string body;
    /// Longest wait for the next bytes of the answer; absent: the session's request time-out.
    std::optional<dispatch::TimeInterval> timeout;
    CachePolicy cachePolicy = CachePolicy::useProtocolCachePolicy;
    std::optional<Validation> validation;

    Request() = default;
    Request(HttpMethod method, std::string url) : method(method), url(std::move(url)) {}

    Request& setHeader(std::string_view name, std::string value) {
        headers.set(name, std::move(value));
        return *this;
    }
    /// Adds `parameters` as `encoding` says (see ParameterEncoding.hpp); null leaves the
    /// request unchanged. Throws NetException (parameterEncodingFailed).
    Request& encode(const Json& parameters, ParameterEncoding encoding);
    /// Requires a status of 200-299 and a content type the Accept header admits.
    Request& validate() {
        validation = Validation{};
        return *this;
    }
    Request& validate(Validation rules) {
        validation = std::move(rules);
        return *this;
    }
};

}  // namespace kartova::net
