#include "kartova/user/UserDataSupport.hpp"

#include "foundation/Date.hpp"
#include "foundation/SharedInstances.hpp"

#include <cmath>
#include <map>
#include <mutex>

namespace kartova {
namespace {

struct Counts {
    std::mutex mutex;
    std::map<std::string, std::uint64_t, std::less<>> counts;
};

Counts& counts() {
    static Counts* instance = [] {
        auto* made = new Counts;
        foundation::registerSharedInstanceReset("kartova.LocalChanges", [made] {
            std::lock_guard lock(made->mutex);
            made->counts.clear();
        });
        return made;
    }();
    return *instance;
}

}  // namespace

std::string formattedTimeStamp() {
    // ISO 8601 in UTC with milliseconds: stamps of two edits a second apart still order, and the
    // text reads the same whatever the device's language and zone. (Older files hold the short
    // local form "12/17/26, 11:05 AM"; the readers still take it.)
    const auto now = foundation::Date::now();
    const foundation::Date stamp{std::floor(now.secondsSince1970 * 1000) / 1000};
    return foundation::formatISO8601(stamp, true);
}

std::string iso8601TimeStamp() {
    const foundation::DateFormatter formatter("yyyy-MM-dd HH:mm:ss.SSSSSS", foundation::TimeZone::current());
    return formatter.format(foundation::Date::now());
}

bool hasText(std::string_view text) {
    return text.find_first_not_of(" \t\n\r\v\f") != std::string_view::npos;
}

namespace LocalChanges {

std::uint64_t note(std::string_view key) {
    auto& c = counts();
    std::lock_guard lock(c.mutex);
    auto it = c.counts.find(key);
    if (it == c.counts.end()) it = c.counts.emplace(std::string(key), 0).first;
    return ++it->second;
}

std::uint64_t count(std::string_view key) {
    auto& c = counts();
    std::lock_guard lock(c.mutex);
    const auto it = c.counts.find(key);
    return it == c.counts.end() ? 0 : it->second;
}

}  // namespace LocalChanges
}  // namespace kartova
