#pragma once

#include <functional>
#include <optional>
#include <string>

namespace kartova::web {

/// Stand-in for the platform's web view, as far as the SDK asks of it: evaluating a script for
/// a text result. It understands "navigator.userAgent" (the engine's user agent, or the custom
/// one); any other script gives no result. The engine's user agent is settable for tests.
class WebView {
public:
    using Completion = std::function<void(std::optional<std::string> result)>;

    WebView();

    /// Calls `completion` before returning.
    void evaluateJavaScript(const std::string& script, const Completion& completion) const;

    std::optional<std::string> customUserAgent() const { return customUserAgent_; }
    void setCustomUserAgent(std::optional<std::string> agent) { customUserAgent_ = std::move(agent); }

    /// What new web views report as their engine's user agent; none makes them report nothing.
    static std::optional<std::string> engineUserAgent();
    static void setEngineUserAgent(std::optional<std::string> agent);

private:
    std::optional<std::string> customUserAgent_;
};

}  // namespace kartova::web
