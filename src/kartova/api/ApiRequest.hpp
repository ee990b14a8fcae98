#pragma once

#include "kartova/util/URLRequestParameters.hpp"

#include <string>

namespace kartova {

/// One backend call as a plain value: method, path below the base address and parameters (an
/// empty object when the call has none: no query for GET, the body {} otherwise). The API layers'
/// request cases are functions that build these.
class ApiRequest final : public URLRequestParameters {
public:
    ApiRequest(net::HttpMethod method, std::string path, Json parameters = Json::object())
        : method_(method), path_(std::move(path)), parameters_(std::move(parameters)) {}

    std::string path() const override { return path_; }
    net::HttpMethod requestMethod() const override { return method_; }
    Json parameters() const override { return parameters_; }

private:
    net::HttpMethod method_;
    std::string path_;
    Json parameters_;
};

}  // namespace kartova
