#include "web/WebView.hpp"

#include "foundation/SharedInstances.hpp"

#include <mutex>

namespace kartova::web {
namespace {

constexpr const char* kDefaultEngineUserAgent =
    "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/16.0 Safari/605.1.15";

struct Engine {
    std::mutex mutex;
    std::optional<std::string> userAgent = kDefaultEngineUserAgent;
};

Engine& engine() {
    static Engine* made = [] {
        auto* value = new Engine;
        foundation::registerSharedInstanceReset("kartova.web.WebView.engine", [value] {
            std::lock_guard lock(value->mutex);
            value->userAgent = kDefaultEngineUserAgent;
        });
        return value;
    }();
    return *made;
}

}  // namespace

WebView::WebView() = default;

std::optional<std::string> WebView::engineUserAgent() {
    auto& e = engine();
    std::lock_guard lock(e.mutex);
    return e.userAgent;
}

void WebView::setEngineUserAgent(std::optional<std::string> agent) {
    auto& e = engine();
    std::lock_guard lock(e.mutex);
    e.userAgent = std::move(agent);
}

void WebView::evaluateJavaScript(const std::string& script, const Completion& completion) const {
    if (!completion) return;
    if (script == "navigator.userAgent") {
        completion(customUserAgent_ ? customUserAgent_ : engineUserAgent());
        return;
    }
    completion(std::nullopt);
}

}  // namespace kartova::web
