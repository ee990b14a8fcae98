#pragma once

#include "kartova/api/PlatformAPILayerProtocol.hpp"
#include "kartova/util/URLRequestParameters.hpp"

namespace kartova {

/// The platform list call: GET "platforms", no parameters.
class DefaultPlatformRequests : public URLRequestParameters {
public:
    enum class Case { getAllPlatforms };

    static DefaultPlatformRequests getAllPlatforms() { return DefaultPlatformRequests(); }

    Case requestCase() const { return Case::getAllPlatforms; }
    std::string path() const override { return "platforms"; }
    net::HttpMethod requestMethod() const override { return net::HttpMethod::get; }
    Json parameters() const override { return nullptr; }
};

/// The default platform list layer; holds no state. A "data" member that is not an array of
/// objects fails with the corrupted-answer error.
class DefaultPlatformAPILayer : public PlatformAPILayerProtocol {
public:
    rx::SignalProducer<std::vector<PlatformPreview>, KovaError> getAllPlatforms() override;
};

}  // namespace kartova
