#pragma once

#include "foundation/Json.hpp"
#include "kartova/backend/KovaError.hpp"
#include "reactive/SignalProducer.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace kartova {

/// The application configuration API layer. Events arrive on the HTTP client's queue.
class AppConfigAPILayerProtocol {
public:
    virtual ~AppConfigAPILayerProtocol() = default;

    /// Loads the whole platform configuration of `appId` and saves it; true once it is saved.
    virtual rx::SignalProducer<bool, KovaError> loadAllAppConfig(std::int64_t appId) = 0;
    /// Loads the named sections (the answer's payload); saves nothing.
    virtual rx::SignalProducer<Json, KovaError> loadAppConfig(std::vector<std::string> sections,
                                                              std::int64_t appId) = 0;
};

}  // namespace kartova
