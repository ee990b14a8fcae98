#pragma once

#include "foundation/Json.hpp"
#include "kartova/util/URLRequestParameters.hpp"

namespace kartova {

/// The bulk upload of analytics events to the events service of the active environment: its
/// base address, path and headers, POST with the bulk's server parameters as the JSON body.
/// The service is another host than the backend, so it never gets the user's credentials.
class EventsAPIRequests : public URLRequestParameters {
public:
    /// `bulkParameters`: what the events bulk gives as its server parameters.
    explicit EventsAPIRequests(Json bulkParameters);
    ~EventsAPIRequests() override;

    std::string requestBaseURL() const override;
    std::string path() const override;
    net::HttpMethod requestMethod() const override { return net::HttpMethod::post; }
    Json parameters() const override;
    std::optional<std::map<std::string, std::string>> headers() const override;
    net::ParameterEncoding encoding() const override { return net::ParameterEncoding::json; }

private:
    struct Body;
    std::shared_ptr<const Body> body_;
};

}  // namespace kartova
