// The platform list ("platforms"), its unauthenticated probe ("platforms/noauth/<id>") and the
// application configuration ("app-config/<id>" and "app-config/parts/<id>"), from the data
// folder: "platforms.json" lists the platforms, each naming its configuration file.
#include "demobackend/DemoBackend.hpp"

namespace kartova::demo {
namespace {

/// The platform list entry of an application id; null when none.
Json platformEntry(const BackendState& state, std::int64_t appId) {
    const auto list = state.readFixture("platforms.json");
    if (!list.is_array()) return nullptr;
    for (const auto& entry : list) {
        if (entry.is_object() && entry.value("platformId", std::int64_t{-1}) == appId) return entry;
    }
    return nullptr;
}

/// The configuration document of an application id; null when there is none.
Json configuration(const BackendState& state, std::int64_t appId) {
    const auto entry = platformEntry(state, appId);
    if (!entry.is_object() || !entry.contains("configFile") || !entry["configFile"].is_string()) return nullptr;
    const auto file = entry["configFile"].get<std::string>();
    // Only a plain file name of the data folder.
    if (file.empty() || file.find('/') != std::string::npos || file.find('\\') != std::string::npos ||
        file.starts_with(".")) {
        return nullptr;
    }
    auto document = state.readFixture(file);
    return document.is_object() ? document : Json(nullptr);
}

std::optional<std::int64_t> appIdOf(const std::string& text) {
    if (text.empty() || text.size() > 12) return std::nullopt;
    return std::stoll(text);  // the route's pattern admits digits only
}

class PlatformService final : public Service {
public:
    std::string name() const override { return "platforms"; }

    void registerRoutes(Router& router, BackendState& state) override {
        router.api("GET", "platforms", Access::optionalUser, [&state](const DemoRequest& request) {
            const auto list = state.readFixture("platforms.json");
            // A chain's name as the shopper's language writes it ("ברנמור" for a Hebrew reader),
            // its own where the list has none for that language. The language is the one a
            // caller asks in, else the one the application speaks (the app's list call names none).
            auto asked = request.header("Accept-Language");
            if (asked.empty()) asked = state.languages().value_or("");
            const std::string language = asked.substr(0, asked.find_first_of("-_,;"));
            Json platforms = Json::array();
            if (list.is_array()) {
                for (auto entry : list) {
                    if (!entry.is_object()) continue;
                    if (const auto names = entry.find("localizedNames"); names != entry.end() && names->is_object()) {
                        if (const auto name = names->find(language); name != names->end() && name->is_string()) {
                            entry["platformName"] = *name;
                        }
                    }
                    // The backend's own bookkeeping.
                    entry.erase("configFile");
                    entry.erase("localizedNames");
                    platforms.push_back(std::move(entry));
                }
            }
            return DemoResponse::data(std::move(platforms));
        });

        router.api("POST", R"(platforms/noauth/(\d+))", Access::open, [&state](const DemoRequest& request) {
            const auto appId = appIdOf(request.captures.at(0));
            if (!appId || platformEntry(state, *appId).is_null()) return DemoResponse::error(404, "Unknown platform");
            return DemoResponse::data(Json::object());
        });

        router.api("GET", R"(app-config/(\d+))", Access::optionalUser, [&state](const DemoRequest& request) {
            const auto appId = appIdOf(request.captures.at(0));
            if (!appId || request.queryValue("applicationId") != request.captures.at(0)) {
                return DemoResponse::error(400, "Application id mismatch");
            }
            auto document = configuration(state, *appId);
            if (document.is_null()) return DemoResponse::error(404, "No configuration for this application");
            pointEverythingHere(document, state, request);
            if (const auto languages = state.languages()) document["languages"] = *languages;
            return DemoResponse::data(std::move(document));
        });

        router.api("POST", R"(app-config/parts/(\d+))", Access::optionalUser, [&state](const DemoRequest& request) {
            const auto appId = appIdOf(request.captures.at(0));
            const auto& body = request.json;
            if (!appId || !body.is_object() || body.value("applicationId", std::int64_t{-1}) != *appId ||
                !body.contains("sections") || !body["sections"].is_array()) {
                return DemoResponse::error(400, "Application id and sections required");
            }
            auto document = configuration(state, *appId);
            if (document.is_null()) return DemoResponse::error(404, "No configuration for this application");
            pointEverythingHere(document, state, request);
            Json sections = Json::object();
            for (const auto& name : body["sections"]) {
                if (!name.is_string()) continue;
                const auto key = name.get<std::string>();
                if (const auto it = document.find(key); it != document.end()) sections[key] = *it;
            }
            return DemoResponse::data(std::move(sections));
        });
    }
};

}  // namespace

std::unique_ptr<Service> makePlatformService() { return std::make_unique<PlatformService>(); }

}  // namespace kartova::demo
