#include "net/ResponseCache.hpp"

#include "net/Request.hpp"
#include "net/Response.hpp"

#include <cctype>
#include <charconv>

namespace kartova::net {

namespace {

struct CacheControl {
    std::optional<long long> maxAge;
    bool noStore = false;
    bool noCache = false;
};

CacheControl parseCacheControl(const HttpHeaders& headers) {
    CacheControl control;
    for (const auto& [name, value] : headers) {
        if (!equalsIgnoringCase(name, "Cache-Control")) continue;
        std::string_view rest = value;
        while (!rest.empty()) {
            std::size_t comma = rest.find(',');
            std::string_view item = rest.substr(0, comma);
            rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
            while (!item.empty() && std::isspace(static_cast<unsigned char>(item.front()))) item.remove_prefix(1);
            while (!item.empty() && std::isspace(static_cast<unsigned char>(item.back()))) item.remove_suffix(1);
            std::string_view key = item.substr(0, item.find('='));
            if (equalsIgnoringCase(key, "no-store")) control.noStore = true;
            else if (equalsIgnoringCase(key, "no-cache")) control.noCache = true;
            else if (equalsIgnoringCase(key, "max-age") && key.size() < item.size()) {
                std::string_view number = item.substr(key.size() + 1);
                long long seconds = 0;
                auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), seconds);
                if (ec == std::errc{} && end == number.data() + number.size()) control.maxAge = seconds;
            }
        }
    }
    return control;
}

long long ageSeconds(const HttpHeaders& headers) {
    const std::string* age = headers.find("Age");
    long long seconds = 0;
    if (age != nullptr) std::from_chars(age->data(), age->data() + age->size(), seconds);
    return seconds > 0 ? seconds : 0;
}

bool requestMayUseCache(const Request& request) {
    if (request.method != HttpMethod::get) return false;
    CacheControl control = parseCacheControl(request.headers);
    return !control.noStore && !control.noCache;
}

}  // namespace

ResponseCache::ResponseCache(std::size_t memoryCapacity, std::shared_ptr<const dispatch::Clock> clock)
    : capacity_(memoryCapacity), clock_(clock ? std::move(clock) : std::make_shared<dispatch::SystemClock>()) {}

std::optional<ResponseCache::Entry> ResponseCache::lookup(const Request& request) const {
    if (request.cachePolicy != CachePolicy::useProtocolCachePolicy || !requestMayUseCache(request)) return std::nullopt;
    std::lock_guard lock(mutex_);
    auto found = index_.find(request.url);
    if (found == index_.end() || clock_->uptime() >= found->second->expires) return std::nullopt;
    slots_.splice(slots_.begin(), slots_, found->second);
    return found->second->entry;
}

void ResponseCache::store(const Request& request, const Response& response) {
    if (capacity_ == 0 || !requestMayUseCache(request) || response.statusCode != 200 || response.error) return;
    CacheControl control = parseCacheControl(response.headers);
    if (control.noStore || control.noCache || !control.maxAge || response.headers.contains("Vary")) return;
    long long lifetime = *control.maxAge - ageSeconds(response.headers);
    std::size_t cost = request.url.size() + response.body.size();
    for (const auto& [name, value] : response.headers) cost += name.size() + value.size();

    std::lock_guard lock(mutex_);
    if (auto old = index_.find(request.url); old != index_.end()) removeLocked(old->second);
    if (lifetime <= 0 || cost > capacity_) return;
    while (usage_ + cost > capacity_) removeLocked(std::prev(slots_.end()));
    slots_.push_front(Slot{request.url, Entry{response.statusCode, response.headers, response.body},
                           clock_->uptime() + static_cast<dispatch::TimeInterval>(lifetime), cost});
    index_[request.url] = slots_.begin();
    usage_ += cost;
}

void ResponseCache::removeAll() {
    std::lock_guard lock(mutex_);
    slots_.clear();
    index_.clear();
    usage_ = 0;
}

std::size_t ResponseCache::currentMemoryUsage() const {
    std::lock_guard lock(mutex_);
    return usage_;
}

void ResponseCache::removeLocked(Slots::iterator slot) {
    usage_ -= slot->cost;
    index_.erase(slot->url);
    slots_.erase(slot);
}

}  // namespace kartova::net
