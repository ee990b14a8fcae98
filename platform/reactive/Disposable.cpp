#include "reactive/Disposable.hpp"

namespace kartova::rx {

void ActionDisposable::dispose() {
    if (disposed_.exchange(true, std::memory_order_acq_rel)) return;
    std::function<void()> action;
    {
        std::lock_guard lock(mutex_);
        action = std::move(action_);
        action_ = nullptr;
    }
    if (action) action();
}

void CompositeDisposable::dispose() {
    std::vector<std::pair<Key, DisposablePtr>> entries;
    {
        std::lock_guard lock(mutex_);
        if (disposed_) return;
        disposed_ = true;
        entries.swap(entries_);
    }
    // Outside the lock: an entry may add to or remove from this composite while it disposes.
    for (auto& entry : entries) entry.second->dispose();
}

bool CompositeDisposable::isDisposed() const {
    std::lock_guard lock(mutex_);
    return disposed_;
}

CompositeDisposable::Key CompositeDisposable::add(DisposablePtr disposable) {
    if (!disposable) return 0;
    {
        std::lock_guard lock(mutex_);
        if (!disposed_) {
            const Key key = nextKey_++;
            entries_.emplace_back(key, std::move(disposable));
            return key;
        }
    }
    disposable->dispose();
    return 0;
}

CompositeDisposable::Key CompositeDisposable::add(std::function<void()> action) {
    return add(ActionDisposable::make(std::move(action)));
}

void CompositeDisposable::remove(Key key) {
    if (key == 0) return;
    DisposablePtr removed;  // released after the lock: its captures may reach back here
    std::lock_guard lock(mutex_);
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (it->first == key) {
            removed = std::move(it->second);
            entries_.erase(std::next(it).base());
            break;
        }
    }
}

void SerialDisposable::dispose() {
    DisposablePtr inner;
    {
        std::lock_guard lock(mutex_);
        if (disposed_) return;
        disposed_ = true;
        inner = std::move(inner_);
    }
    if (inner) inner->dispose();
}

bool SerialDisposable::isDisposed() const {
    std::lock_guard lock(mutex_);
    return disposed_;
}

void SerialDisposable::setInner(DisposablePtr inner) {
    {
        std::lock_guard lock(mutex_);
        if (!disposed_) std::swap(inner, inner_);
    }
    // Now `inner` is either the previous one or, after disposal, the newcomer.
    if (inner) inner->dispose();
}

DisposablePtr SerialDisposable::inner() const {
    std::lock_guard lock(mutex_);
    return inner_;
}

}  // namespace kartova::rx
