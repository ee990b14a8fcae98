#pragma once

#include "kartova/api/ReportAPILayerProtocol.hpp"

namespace kartova {

class DefaultReportAPILayer : public ReportAPILayerProtocol {
public:
    rx::SignalProducer<rx::Unit, KovaError> sendReport(Json report) override;
    rx::SignalProducer<rx::Unit, KovaError> sendFeedback(Feedback feedback) override;
};

}  // namespace kartova
