#include "foundation/NotificationCenter.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "foundation/SharedInstances.hpp"

#include <nlohmann/json.hpp>

#include <atomic>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace kartova::foundation {

namespace {

const Json& emptyObject() {
    static const Json value = Json::object();
    return value;
}

struct Entry {
    std::uint64_t id;
    std::string name;
    const void* object;
    dispatch::DispatchQueue* queue;
    NotificationCenter::Block block;
    std::atomic<bool> removed{false};
};

}  // namespace

struct NotificationObserver::Registry {
    std::mutex mutex;
    std::uint64_t nextId = 1;
    std::unordered_map<std::string, std::vector<std::shared_ptr<Entry>>> byName;  // registration order
    std::unordered_map<std::uint64_t, std::shared_ptr<Entry>> byId;

    void remove(std::uint64_t id) {
        std::shared_ptr<Entry> entry;
        {
            std::lock_guard lock(mutex);
            auto it = byId.find(id);
            if (it == byId.end()) return;
            entry = std::move(it->second);
            byId.erase(it);
            entry->removed.store(true);
            auto named = byName.find(entry->name);
            if (named != byName.end()) {
                auto& list = named->second;
                std::erase(list, entry);
                if (list.empty()) byName.erase(named);
            }
        }
        // `entry` (and the block it holds) is released here, outside the lock: destroying a
        // block may destroy objects that remove other observers.
    }

    void removeAll() {
        std::unordered_map<std::uint64_t, std::shared_ptr<Entry>> removed;
        {
            std::lock_guard lock(mutex);
            removed.swap(byId);
            byName.clear();
            for (auto& [id, entry] : removed) entry->removed.store(true);
        }
    }
};

// --- Notification -------------------------------------------------------------------------

Notification::Notification(std::string name, const void* object) : name_(std::move(name)), object_(object) {}

Notification::Notification(std::string name, const void* object, Json userInfo, std::any payload)
    : name_(std::move(name)),
      object_(object),
      userInfo_(userInfo.is_null() ? nullptr : std::make_shared<const Json>(std::move(userInfo))),
      payload_(std::move(payload)) {}

const Json& Notification::userInfo() const { return userInfo_ ? *userInfo_ : emptyObject(); }

// --- NotificationObserver -----------------------------------------------------------------

NotificationObserver::NotificationObserver(NotificationObserver&& other) noexcept
    : registry_(std::move(other.registry_)), id_(std::exchange(other.id_, 0)) {}

NotificationObserver& NotificationObserver::operator=(NotificationObserver&& other) noexcept {
    if (this != &other) {
        remove();
        registry_ = std::move(other.registry_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void NotificationObserver::remove() {
    const std::uint64_t id = std::exchange(id_, 0);
    if (id == 0) return;
    if (auto registry = registry_.lock()) registry->remove(id);
    registry_.reset();
}

// --- NotificationCenter -------------------------------------------------------------------

NotificationCenter::NotificationCenter() : registry_(std::make_shared<NotificationObserver::Registry>()) {}

NotificationCenter::~NotificationCenter() { registry_->removeAll(); }

NotificationCenter& NotificationCenter::defaultCenter() {
    // Never destroyed: observers torn down at exit may still unregister, and objects may post.
    static NotificationCenter* center = [] {
        auto* made = new NotificationCenter;
        registerSharedInstanceReset("foundation.NotificationCenter", [made] { made->removeAllObservers(); });
        return made;
    }();
    return *center;
}

NotificationObserver NotificationCenter::addObserver(std::string name, const void* object,
                                                     dispatch::DispatchQueue* queue, Block block) {
    auto entry = std::make_shared<Entry>();
    entry->name = name;
    entry->object = object;
    entry->queue = queue;
    entry->block = std::move(block);

    std::lock_guard lock(registry_->mutex);
    entry->id = registry_->nextId++;
    registry_->byId.emplace(entry->id, entry);
    registry_->byName[std::move(name)].push_back(entry);
    return NotificationObserver(registry_, entry->id);
}

void NotificationCenter::post(const Notification& notification) {
    std::vector<std::shared_ptr<Entry>> observers;
    {
        std::lock_guard lock(registry_->mutex);
        auto it = registry_->byName.find(notification.name());
        if (it == registry_->byName.end()) return;
        observers = it->second;
    }
    std::shared_ptr<const Notification> queued;  // one copy shared by every queued delivery
    for (const auto& entry : observers) {
        if (entry->removed.load()) continue;
        if (entry->object && entry->object != notification.object()) continue;
        if (!entry->queue) {
            entry->block(notification);
            continue;
        }
        if (!queued) queued = std::make_shared<const Notification>(notification);
        entry->queue->async([entry, queued] {
            if (!entry->removed.load()) entry->block(*queued);
        });
    }
}

void NotificationCenter::post(std::string name, const void* object) { post(Notification(std::move(name), object)); }

void NotificationCenter::post(std::string name, const void* object, Json userInfo) {
    post(Notification(std::move(name), object, std::move(userInfo)));
}

void NotificationCenter::removeAllObservers() { registry_->removeAll(); }

}  // namespace kartova::foundation
