#include "net/Request.hpp"

#include "net/ParameterEncoding.hpp"

#include <algorithm>

namespace kartova::net {

std::string_view toString(HttpMethod method) {
    switch (method) {
        case HttpMethod::get: return "GET";
        case HttpMethod::post: return "POST";
        case HttpMethod::put: return "PUT";
        case HttpMethod::patch: return "PATCH";
        case HttpMethod::del: return "DELETE";
        case HttpMethod::head: return "HEAD";
    }
    return "GET";
}

std::optional<HttpMethod> httpMethodFromString(std::string_view text) {
    for (HttpMethod method : {HttpMethod::get, HttpMethod::post, HttpMethod::put, HttpMethod::patch,
                              HttpMethod::del, HttpMethod::head}) {
        if (toString(method) == text) return method;
    }
    return std::nullopt;
}

bool Validation::acceptsStatus(int status) const {
    return std::any_of(acceptableStatusCodes.begin(), acceptableStatusCodes.end(),
                       [status](const auto& range) { return status >= range.first && status <= range.second; });
}

Request& Request::encode(const Json& parameters, ParameterEncoding encoding) {
    encodeParameters(*this, parameters, encoding);
    return *this;
}

}  // namespace kartova::net
