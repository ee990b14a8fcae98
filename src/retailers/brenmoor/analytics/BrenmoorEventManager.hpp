#pragma once

#include "kartova/analytics/KovaEventManager.hpp"

#include <optional>
#include <span>
#include <string_view>

namespace kartova {

/// The Brenmoor manager: each named hook becomes one raw event, a fixed snake-case name with the
/// hook's data (an empty object for a hook without data), handed to every receiver in order on
/// the caller's thread. The error-message hook is not one of them: it sends nothing.
class BrenmoorEventManager : public KovaEventManager {
public:
    /// A hook's name beside the raw event it sends, in the hooks' declaration order.
    struct RawEvent {
        std::string_view method;
        std::string_view name;
    };
    static std::span<const RawEvent> rawEvents();
    /// The raw event name of a hook; none for a hook that sends nothing.
    static std::optional<std::string_view> rawEventName(std::string_view method);

#define KARTOVA_BRENMOOR_HOOK(name) void name() override;
    KARTOVA_RAW_EVENT_HOOKS_WITHOUT_DATA(KARTOVA_BRENMOOR_HOOK)
#undef KARTOVA_BRENMOOR_HOOK
#define KARTOVA_BRENMOOR_HOOK(name) void name(const Json& data) override;
    KARTOVA_RAW_EVENT_HOOKS_WITH_DATA(KARTOVA_BRENMOOR_HOOK)
#undef KARTOVA_BRENMOOR_HOOK

private:
    void sendNamed(std::string_view method, const Json& data);
};

}  // namespace kartova
