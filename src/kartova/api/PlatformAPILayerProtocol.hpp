#pragma once

#include "kartova/backend/KovaError.hpp"
#include "kartova/config/PlatformPreview.hpp"
#include "reactive/SignalProducer.hpp"

#include <vector>

namespace kartova {

/// The platform list API layer: the retailer applications the backend serves, for the platform
/// picker.
class PlatformAPILayerProtocol {
public:
    virtual ~PlatformAPILayerProtocol() = default;

    /// One request per start: the list's records in the answer's order (new records of no
    /// database), then completion; events arrive on the HTTP client's queue.
    virtual rx::SignalProducer<std::vector<PlatformPreview>, KovaError> getAllPlatforms() = 0;
};

}  // namespace kartova
