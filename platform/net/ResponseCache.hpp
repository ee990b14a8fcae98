#pragma once

#include "dispatch/Clock.hpp"
#include "net/HttpHeaders.hpp"

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace kartova::net {

struct Request;
struct Response;

/// An in-memory HTTP cache of GET answers, bounded by bytes, least recently used out first.
/// It keeps a 200 answer whose Cache-Control gives a positive max-age and says neither
/// no-store nor no-cache, and that has no Vary header; it serves it while the age (plus the
/// Age header) is below max-age. Freshness is read on the given clock. Thread-safe.
class ResponseCache {
public:
    struct Entry {
        int statusCode = 0;
        HttpHeaders headers;
        std::string body;
    };

    explicit ResponseCache(std::size_t memoryCapacity, std::shared_ptr<const dispatch::Clock> clock = nullptr);

    /// The fresh entry for a GET request that lets the cache answer, or nothing.
    std::optional<Entry> lookup(const Request& request) const;
    /// Stores the answer when the request and answer allow it; replaces an older entry.
    void store(const Request& request, const Response& response);
    void removeAll();

    std::size_t memoryCapacity() const { return capacity_; }
    std::size_t currentMemoryUsage() const;

private:
    struct Slot {
        std::string url;
        Entry entry;
        dispatch::TimeInterval expires = 0;  // clock uptime
        std::size_t cost = 0;
    };
    using Slots = std::list<Slot>;

    void removeLocked(Slots::iterator slot);

    std::size_t capacity_;
    std::shared_ptr<const dispatch::Clock> clock_;
    mutable std::mutex mutex_;
    mutable Slots slots_;  // most recently used first
    std::unordered_map<std::string, Slots::iterator> index_;
    std::size_t usage_ = 0;
};

}  // namespace kartova::net
