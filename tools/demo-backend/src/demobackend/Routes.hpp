#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kartova::demo {

using Json = nlohmann::json;

class BackendState;

/// A request as a service sees it.
struct DemoRequest {
    std::string method;
    std::string path;  // decoded, without the query
    std::multimap<std::string, std::string> query;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    /// The JSON body; null when there is none or it is not JSON.
    Json json;
    /// The captures of the route's pattern, in order.
    std::vector<std::string> captures;
    /// The signed-in user named by the "Authorization" header, when the route's access rule
    /// resolved one.
    std::optional<std::int64_t> userId;

    std::string header(std::string_view name) const;
    std::optional<std::string> queryValue(std::string_view name) const;
    /// A text member of the JSON body, or "".
    std::string text(std::string_view key) const;
};

/// What a service answers.
struct DemoResponse {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers;

    /// 200 with the backend's envelope: {"responseType": "success", "code": 200, "data": data}.
    static DemoResponse data(Json data);
    /// A failure in the same envelope: {"responseType": "error", "code": status,
    /// "data": {"message": message}}.
    static DemoResponse error(int status, std::string_view message);
    /// 200 with a PNG picture's bytes.
    static DemoResponse png(std::string bytes);
};

/// Who may call a route.
enum class Access {
    open,          // the "Authorization" header is not looked at
    optionalUser,  // checked when present: an unknown or expired token gets 401, a revoked one 403
    user,          // required, and checked as above
};

using RouteHandler = std::function<DemoResponse(const DemoRequest&)>;

/// Where services register their routes. API paths are relative to the API prefix ("/api/"),
/// `pattern` is a regular expression over that relative path ("app-config/(\\d+)").
class Router {
public:
    virtual ~Router() = default;
    virtual void api(std::string method, std::string pattern, Access access, RouteHandler handler) = 0;
    /// A route outside the API prefix; `pattern` matches the whole path ("/(.+)").
    virtual void raw(std::string method, std::string pattern, RouteHandler handler) = 0;
};

/// One backend service (auth, platform configuration, files, ...): a file of routes over the
/// shared state. A new service is one more class registered on the backend.
class Service {
public:
    virtual ~Service() = default;
    virtual std::string name() const = 0;
    virtual void registerRoutes(Router& router, BackendState& state) = 0;
};

}  // namespace kartova::demo
