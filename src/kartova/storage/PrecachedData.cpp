#include "kartova/storage/PrecachedData.hpp"

#include <nlohmann/json.hpp>

namespace kartova {

PrecachedData::Entry PrecachedData::find(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const auto found = entries_.find(key);
    return found == entries_.end() ? nullptr : found->second;
}

PrecachedData::Entry PrecachedData::exchange(std::string_view key, Entry value) {
    Entry previous;
    {
        std::lock_guard lock(mutex_);
        const auto found = entries_.find(key);
        if (found != entries_.end()) {
            previous = std::move(found->second);
            if (value) {
                found->second = std::move(value);
            } else {
                entries_.erase(found);
            }
        } else if (value) {
            entries_.emplace(std::string(key), std::move(value));
        }
    }
    // The replaced value is released here, outside the lock.
    return previous;
}

void PrecachedData::set(std::string_view key, Json value) {
    exchange(key, std::make_shared<const Json>(std::move(value)));
}

void PrecachedData::erase(std::string_view key) { exchange(key, nullptr); }

void PrecachedData::restore(std::string_view key, const Entry& expected, Entry previous) {
    Entry dropped;  // declared before the lock: released after it
    std::lock_guard lock(mutex_);
    const auto found = entries_.find(key);
    const Json* current = found == entries_.end() ? nullptr : found->second.get();
    if (current != expected.get()) return;
    if (found == entries_.end()) {
        if (previous) entries_.emplace(std::string(key), std::move(previous));
    } else if (previous) {
        dropped = std::exchange(found->second, std::move(previous));
    } else {
        dropped = std::move(found->second);
        entries_.erase(found);
    }
}

void PrecachedData::removeAll() {
    std::unordered_map<std::string, Entry, Hash, std::equal_to<>> dropped;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(entries_);
    }
}

std::size_t PrecachedData::size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

}  // namespace kartova
