#include "demobackend/Routes.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace kartova::demo {

std::optional<std::string> DemoRequest::queryValue(std::string_view name) const {
    const auto it = query.find(std::string(name));
    return it == query.end() ? std::nullopt : std::optional<std::string>(it->second);
}

std::string DemoRequest::text(std::string_view key) const {
    if (!json.is_object()) return {};
    const auto it = json.find(key);
    return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
}

DemoResponse DemoResponse::data(Json data) {
    DemoResponse response;
    response.body = Json{{"responseType", "success"}, {"code", 200}, {"data", std::move(data)}}.dump();
    return response;
}

DemoResponse DemoResponse::error(int status, std::string_view message) {
    DemoResponse response;
    response.status = status;
    response.body =
        Json{{"responseType", "error"}, {"code", status}, {"data", {{"message", std::string(message)}}}}.dump();
    return response;
}

DemoResponse DemoResponse::png(std::string bytes) {
    DemoResponse response;
    response.body = std::move(bytes);
    response.contentType = "image/png";
    return response;
}

}  // namespace kartova::demo
