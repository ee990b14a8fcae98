#include "kartova/analytics/AnalyticsEventWrapper.hpp"

#include "kartova/util/Utilities.hpp"

#include <nlohmann/json.hpp>

namespace kartova {

AnalyticsEventWrapper::AnalyticsEventWrapper(const AnalyticsEventProtocol& event, AnalyticsProperties properties)
    : name_(event.name()),
      params_(event.params()),
      info_(event.info().id(), event.info().timestamp(), event.info().screen()),
      properties_(std::move(properties)) {}

AnalyticsEventWrapper::AnalyticsEventWrapper(std::string name, std::shared_ptr<const AnalyticsEventParams> params,
                                             KovaEventInfo info, AnalyticsProperties properties)
    : name_(std::move(name)), params_(std::move(params)), info_(std::move(info)), properties_(std::move(properties)) {}

std::optional<AnalyticsEventWrapper> AnalyticsEventWrapper::fromDictionary(const Json& dictionary) {
    auto member = [&](const char* key) -> const Json* {
        if (!dictionary.is_object()) return nullptr;
        auto found = dictionary.find(key);
        return found == dictionary.end() ? nullptr : &*found;
    };
    const Json* name = member("event_name");
    if (!name || !name->is_string()) {
        Utilities::print("Unable to init EventWrapperDictionary, name is nil");
        return std::nullopt;
    }
    const Json* propertiesJson = member("analytics_properties");
    auto properties = propertiesJson ? AnalyticsProperties::fromParameters(*propertiesJson) : std::nullopt;
    if (!properties) {
        Utilities::print("Unable to init EventWrapperDictionary, AnalyticsProperties is nil");
        return std::nullopt;
    }
    const Json* infoJson = member("event_info");
    auto info = infoJson ? KovaEventInfo::fromParameters(*infoJson) : std::nullopt;
    if (!info) {
        Utilities::print("Unable to init EventWrapperDictionary, eventInfo is nil");
        return std::nullopt;
    }
    std::shared_ptr<const AnalyticsEventParams> params;
    if (const Json* paramsJson = member("event_params"); paramsJson && paramsJson->is_object())
        params = std::make_shared<KovaEventParams>(*paramsJson);
    return AnalyticsEventWrapper(name->get<std::string>(), std::move(params), std::move(*info), std::move(*properties));
}

Json AnalyticsEventWrapper::toServerEventsDict() const {
    Json object{{"event_name", name_}, {"event_params", params_ ? params_->toParameters() : Json::object()}};
    for (const auto& [key, value] : properties_.general().items()) object[key] = value;
    const Json information = info_.toParameters();
    for (const auto& [key, value] : information.items()) object[key] = value;
    return object;
}

}  // namespace kartova
