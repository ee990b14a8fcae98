#include "kartova/analytics/AnalyticsRouting.hpp"

#include "foundation/JsonReader.hpp"
#include "foundation/SharedInstances.hpp"
#include "foundation/UserDefaults.hpp"
#include "kartova/util/Utilities.hpp"

#include <nlohmann/json.hpp>

#include <mutex>

namespace kartova {

namespace {

constexpr const char* kAnalyticString = "analyticString";
constexpr const char* kAnalyticConfig = "analyticConfig";
constexpr const char* kArchiveClassName = "KartovaCore.AnalyticConfigData";

struct RoutingState {
    std::mutex mutex;
    std::shared_ptr<const AnalyticConfigList> list = std::make_shared<const AnalyticConfigList>();
};

RoutingState& routingState() {
    static RoutingState* state = [] {
        auto* made = new RoutingState;
        foundation::registerSharedInstanceReset("kartova.AnalyticsRouting", [made] {
            std::lock_guard lock(made->mutex);
            made->list = std::make_shared<const AnalyticConfigList>();
        });
        return made;
    }();
    return *state;
}

AnalyticConfigList parseText(const std::string& text) {
    AnalyticConfigList list;
    if (const auto json = foundation::parseJson(text)) AnalyticsRouting::parseAnalyticsData(*json, list);
    return list;
}

void storeParseAndUse(const std::string& text) {
    foundation::UserDefaults::standard().setString(kAnalyticString, text);
    auto list = parseText(text);
    AnalyticsRouting::encodeAndArchiveAnalyticConfig(list);
    AnalyticsRouting::setAnalyticsData(std::move(list));
}

bool flag(const Json& entry, const char* key) {
    auto found = entry.find(key);
    return found != entry.end() && found->is_boolean() && found->get<bool>();
}

}  // namespace

std::shared_ptr<const AnalyticConfigList> AnalyticsRouting::analyticsData() {
    auto& state = routingState();
    std::lock_guard lock(state.mutex);
    return state.list;
}

void AnalyticsRouting::setAnalyticsData(AnalyticConfigList list) {
    auto replacement = std::make_shared<const AnalyticConfigList>(std::move(list));
    auto& state = routingState();
    std::lock_guard lock(state.mutex);
    state.list = std::move(replacement);
}

void AnalyticsRouting::handleAnalyticConfigData(const std::string& text) {
    const auto stored = foundation::UserDefaults::standard().stringForKey(kAnalyticString);
    if (!stored) {
        storeParseAndUse(text);
        Utilities::print("🎃 Analytic Config data was saved");
    } else if (*stored == text) {
        Utilities::print("🎃 Analytic Config data was not updated. (No changes)");
        if (!analyticsData()->empty()) return;
        auto archived = unarchiveAndDecodeAnalyticData();
        if (!archived.empty()) {
            setAnalyticsData(std::move(archived));
            return;
        }
        storeParseAndUse(text);
        Utilities::print("🎃 Analytic Config data was saved. No encoded data on device");
    } else {
        storeParseAndUse(text);
        Utilities::print("🎃 Analytic Config data was updated");
    }
}

void AnalyticsRouting::parseAnalyticsData(const Json& json, AnalyticConfigList& into) {
    if (!json.is_array()) return;
    for (const auto& entry : json) {
        if (!entry.is_object()) continue;
        auto name = entry.find("event_name");
        if (name == entry.end() || !name->is_string()) continue;
        into.push_back({name->get<std::string>(), flag(entry, "to_provider"), flag(entry, "to_legacy_provider")});
    }
}

void AnalyticsRouting::encodeAndArchiveAnalyticConfig(const AnalyticConfigList& config) {
    Json root = Json::array();
    for (const auto& entry : config)
        root.push_back({{"$class", kArchiveClassName},
                        {"eventName", entry.eventName},
                        {"toProvider", entry.toProvider},
                        {"toLegacyProvider", entry.toLegacyProvider}});
    const auto text = Json{{"root", std::move(root)}}.dump();
    auto& defaults = foundation::UserDefaults::standard();
    defaults.setData(kAnalyticConfig, foundation::UserDefaults::Data(text.begin(), text.end()));
    defaults.synchronize();
}

AnalyticConfigList AnalyticsRouting::unarchiveAndDecodeAnalyticData() {
    const auto data = foundation::UserDefaults::standard().dataForKey(kAnalyticConfig);
    if (!data) return {};
    const Json archive = Json::parse(data->begin(), data->end(), nullptr, false);
    if (archive.is_discarded() || !archive.is_object()) return {};
    auto root = archive.find("root");
    if (root == archive.end() || !root->is_array()) return {};
    // Entries archived under any class name are read as routing entries.
    AnalyticConfigList list;
    for (const auto& entry : *root) {
        if (!entry.is_object()) return {};
        auto name = entry.find("eventName");
        list.push_back({name != entry.end() && name->is_string() ? name->get<std::string>() : std::string(),
                        flag(entry, "toProvider"), flag(entry, "toLegacyProvider")});
    }
    return list;
}

}  // namespace kartova
