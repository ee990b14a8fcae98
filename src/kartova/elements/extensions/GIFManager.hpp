#pragma once

#include "reactive/Disposable.hpp"
#include "ui/core/UiForward.hpp"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace kartova {

/// Mutual exclusion for a token source. Recursive, so an observer that cancels again (or reads
/// the source) while cancellation runs finds it cancelling instead of waiting on itself.
class GIFLock {
public:
    void lock() { mutex_.lock(); }
    void unlock() { mutex_.unlock(); }

private:
    std::recursive_mutex mutex_;
};

/// The cancellation state of one picture download. Thread-safe.
class GIFCancellationTokenSource {
public:
    GIFCancellationTokenSource();
    explicit GIFCancellationTokenSource(std::shared_ptr<GIFLock> lock);

    bool isCancelling() const;
    /// Runs once, under the lock, when the source is cancelled; at once when it already is.
    void addObserver(std::function<void()> observer);
    /// The download to stop on cancelRequest.
    void setDownloadRequest(rx::DisposablePtr request);
    rx::DisposablePtr downloadRequest() const;

    /// Marks the source cancelling and runs its observers in order, once; nothing when it
    /// already is cancelling. The download is left alone.
    void cancel();

private:
    std::shared_ptr<GIFLock> lock_;
    bool isCancelling_ = false;
    rx::DisposablePtr downloadRequest_;
    std::vector<std::function<void()>> observers_;
};

/// What an object carries while a picture download for it runs. Released before it was
/// cancelled, it cancels its token source.
struct GIFContext {
    std::shared_ptr<GIFCancellationTokenSource> cts;
    GIFContext() = default;
    explicit GIFContext(std::shared_ptr<GIFCancellationTokenSource> source) : cts(std::move(source)) {}
    GIFContext(const GIFContext&) = delete;
    GIFContext& operator=(const GIFContext&) = delete;
    ~GIFContext();
};

/// Cancels the picture download attached to an object (a view or the view owning it). Main
/// thread for attaching and cancelling.
class GIFManager {
public:
    static GIFManager& shared();

    /// Attaches `context` to `object`, replacing (and so releasing) the one attached before.
    void attachContext(ui::View& object, std::shared_ptr<GIFContext> context);
    std::shared_ptr<GIFContext> context(ui::View& object) const;
    /// Cancels the attached context's token source (observers first, then its download) and
    /// detaches it; nothing when none is attached.
    void cancelRequest(ui::View& object);
};

}  // namespace kartova
