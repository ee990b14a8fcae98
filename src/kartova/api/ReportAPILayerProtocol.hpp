#pragma once

#include "foundation/Json.hpp"
#include "kartova/api/Feedback.hpp"
#include "kartova/backend/KovaError.hpp"
#include "reactive/SignalProducer.hpp"

namespace kartova {

/// What the user tells the retailer: problem reports, rating feedback and review-prompt feedback.
/// Each call sends one empty value on success; the answer is not read.
class ReportAPILayerProtocol {
public:
    virtual ~ReportAPILayerProtocol() = default;

    /// POST "report/regular" with the dictionary as the body.
    virtual rx::SignalProducer<rx::Unit, KovaError> sendReport(Json report) = 0;
    /// POST "report/feedback" with {"text", "rate"}.
    virtual rx::SignalProducer<rx::Unit, KovaError> sendFeedback(Feedback feedback) = 0;
};

}  // namespace kartova
