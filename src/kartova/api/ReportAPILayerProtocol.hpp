#pragma once

namespace kartova {

/// The report and feedback API layer. Its operations and its `Default...` implementation come with that
/// layer; until then the slot of the API customization layer is empty.
class ReportAPILayerProtocol {
public:
    virtual ~ReportAPILayerProtocol() = default;
};

}  // namespace kartova
