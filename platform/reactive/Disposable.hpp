#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace kartova::rx {

/// Something that can be cancelled or torn down once. All disposables are thread-safe, and
/// disposing twice does nothing the second time.
class Disposable {
public:
    virtual ~Disposable() = default;
    virtual void dispose() = 0;
    virtual bool isDisposed() const = 0;
};

using DisposablePtr = std::shared_ptr<Disposable>;

/// Runs an action on the first dispose() and then lets go of it (and of what it captured).
class ActionDisposable final : public Disposable {
public:
    explicit ActionDisposable(std::function<void()> action = {}) : action_(std::move(action)) {}

    static DisposablePtr make(std::function<void()> action = {}) {
        return std::make_shared<ActionDisposable>(std::move(action));
    }

    void dispose() override;
    bool isDisposed() const override { return disposed_.load(std::memory_order_acquire); }

private:
    std::atomic<bool> disposed_{false};
    std::mutex mutex_;
    std::function<void()> action_;
};

/// Disposes everything added to it, in the order added. Adding to a disposed composite disposes
/// the newcomer at once.
class CompositeDisposable final : public Disposable {
public:
    /// Identifies an added disposable for remove(); 0 means "nothing was kept".
    using Key = std::uint64_t;

    static std::shared_ptr<CompositeDisposable> make() { return std::make_shared<CompositeDisposable>(); }

    void dispose() override;
    bool isDisposed() const override;

    Key add(DisposablePtr disposable);
    Key add(std::function<void()> action);
    /// Forgets an entry without disposing it (the work it guarded has ended by itself).
    void remove(Key key);

    CompositeDisposable& operator+=(DisposablePtr disposable) {
        add(std::move(disposable));
        return *this;
    }

private:
    mutable std::mutex mutex_;
    bool disposed_ = false;
    Key nextKey_ = 1;
    std::vector<std::pair<Key, DisposablePtr>> entries_;
};

/// Holds one inner disposable at a time; setting a new one disposes the previous. Once disposed,
/// every inner set later is disposed at once.
class SerialDisposable final : public Disposable {
public:
    static std::shared_ptr<SerialDisposable> make() { return std::make_shared<SerialDisposable>(); }

    void dispose() override;
    bool isDisposed() const override;

    void setInner(DisposablePtr inner);
    DisposablePtr inner() const;

private:
    mutable std::mutex mutex_;
    bool disposed_ = false;
    DisposablePtr inner_;
};

}  // namespace kartova::rx
