#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kartova::ui {

/// An ordered record of calls, for tests that check what happened and in which order
/// (delegate calls, actions, completions). Main thread only.
class CallLog {
public:
    void record(std::string entry) { entries_.push_back(std::move(entry)); }
    /// A closure that records `entry` each time it runs.
    std::function<void()> recorder(std::string entry) {
        return [this, entry = std::move(entry)] { record(entry); };
    }

    const std::vector<std::string>& entries() const { return entries_; }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    std::size_t count(std::string_view entry) const;
    bool contains(std::string_view entry) const { return count(entry) > 0; }
    /// Entries without consecutive repeats ("didScroll" x 12 becomes one), to check order.
    std::vector<std::string> collapsed() const;
    /// The entries, then clears them.
    std::vector<std::string> take();
    void clear() { entries_.clear(); }
    std::string joined(std::string_view separator = ", ") const;

private:
    std::vector<std::string> entries_;
};

}  // namespace kartova::ui
