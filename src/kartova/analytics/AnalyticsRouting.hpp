#pragma once

#include "foundation/Json.hpp"

#include <memory>
#include <string>
#include <vector>

namespace kartova {

/// One routing entry: whether events of that name go to the provider and the legacy service.
struct AnalyticConfigData {
    std::string eventName;
    bool toProvider = false;
    bool toLegacyProvider = false;  // carried and archived; no reader

    bool operator==(const AnalyticConfigData&) const = default;
};

using AnalyticConfigList = std::vector<AnalyticConfigData>;

/// The routing list in use (the platform configuration's "platformData.analytics" text) and its
/// archive in the standard defaults store. The list is replaced as a whole, so readers on other
/// threads see either the old or the new one.
class AnalyticsRouting {
public:
    AnalyticsRouting() = delete;

    /// The list in use; empty at process start.
    static std::shared_ptr<const AnalyticConfigList> analyticsData();
    static void setAnalyticsData(AnalyticConfigList list);

    /// Takes the routing text of a parsed platform configuration ("" when it had none): parses
    /// it when it is new or changed, else reuses the archived list.
    static void handleAnalyticConfigData(const std::string& text);

    /// The text is a JSON array of objects {"event_name", "to_provider", "to_legacy_provider"};
    /// entries without a textual name are skipped, missing flags read false.
    static void parseAnalyticsData(const Json& json, AnalyticConfigList& into);

    /// Archive of a list and its reading back (empty on any failure).
    static void encodeAndArchiveAnalyticConfig(const AnalyticConfigList& config);
    static AnalyticConfigList unarchiveAndDecodeAnalyticData();
};

}  // namespace kartova
