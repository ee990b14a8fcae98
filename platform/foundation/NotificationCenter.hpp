#pragma once

#include "foundation/Json.hpp"

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace kartova::dispatch {
class DispatchQueue;
}

namespace kartova::foundation {

/// One posted notification: its name, the sender (an identity used only for filtering), a
/// userInfo dictionary and, for typed notifications, a payload of any type.
class Notification {
public:
    explicit Notification(std::string name, const void* object = nullptr);
    Notification(std::string name, const void* object, Json userInfo, std::any payload = {});

    const std::string& name() const { return name_; }
    const void* object() const { return object_; }
    /// An empty object when the poster gave none.
    const Json& userInfo() const;
    const std::any& payload() const { return payload_; }

private:
    std::string name_;
    const void* object_;
    std::shared_ptr<const Json> userInfo_;
    std::any payload_;
};

class NotificationCenter;

/// Keeps an observer registered; destroying or resetting it removes the observer. Move-only.
/// Outliving its centre is harmless.
class NotificationObserver {
public:
    NotificationObserver() = default;
    ~NotificationObserver() { remove(); }
    NotificationObserver(NotificationObserver&& other) noexcept;
    NotificationObserver& operator=(NotificationObserver&& other) noexcept;
    NotificationObserver(const NotificationObserver&) = delete;
    NotificationObserver& operator=(const NotificationObserver&) = delete;

    /// Removes the observer now; later calls do nothing.
    void remove();
    bool isActive() const { return id_ != 0; }

private:
    friend class NotificationCenter;
    struct Registry;
    NotificationObserver(std::weak_ptr<Registry> registry, std::uint64_t id) : registry_(std::move(registry)), id_(id) {}

    std::weak_ptr<Registry> registry_;
    std::uint64_t id_ = 0;
};

/// Delivers notifications by name to observer blocks.
///
/// Observers of a name are called in registration order. An observer with a sender filter sees
/// only posts of that sender. Without a queue the block runs on the posting thread during post();
/// with a queue it is run there asynchronously. A removed observer is never called afterwards,
/// even for a post already in progress or a delivery already queued (a call running at that
/// moment on another thread still finishes). Observers may be added and removed from any thread
/// and from inside a block: no lock is held while blocks run.
class NotificationCenter {
public:
    using Block = std::function<void(const Notification&)>;

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    /// The process-wide centre. resetSharedInstances() removes all of its observers.
    static NotificationCenter& defaultCenter();

    /// `object`: only posts from this sender (nullptr: any). `queue`: where the block runs
    /// (nullptr: the posting thread); it must outlive the observer. Keep the returned token.
    [[nodiscard]] NotificationObserver addObserver(std::string name, const void* object, dispatch::DispatchQueue* queue,
                                                   Block block);
    [[nodiscard]] NotificationObserver addObserver(std::string name, Block block) {
        return addObserver(std::move(name), nullptr, nullptr, std::move(block));
    }

    void post(const Notification& notification);
    void post(std::string name, const void* object = nullptr);
    void post(std::string name, const void* object, Json userInfo);

    /// Removes every observer (their tokens become inert).
    void removeAllObservers();

private:
    std::shared_ptr<NotificationObserver::Registry> registry_;
};

}  // namespace kartova::foundation
