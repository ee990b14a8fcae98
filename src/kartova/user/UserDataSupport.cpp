#include "kartova/user/UserDataSupport.hpp"

#include "kartova/elements/extensions/DateExtensions.hpp"
#include "kartova/elements/extensions/StringExtensions.hpp"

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

// The shared text and date operations own these forms.
std::string formattedTimeStamp() { return StringExtensions::getFormatedTimeStamp(); }

std::string iso8601TimeStamp() { return DateExtensions::iso8601().format(foundation::Date::now()); }

bool hasText(std::string_view text) { return StringExtensions::hasText(text); }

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
