#pragma once

#include "net/Request.hpp"
#include "net/Response.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

namespace kartova::dispatch {
class DispatchQueue;
}

namespace kartova::net {

/// The queue a task calls back on: the main queue by default; a queue that lives for the whole
/// process (main, global) by reference; or a private queue by shared pointer, which the task then
/// keeps alive until it has handed its last callback over.
class CallbackQueue {
public:
    CallbackQueue();
    CallbackQueue(dispatch::DispatchQueue& queue);
    CallbackQueue(std::shared_ptr<dispatch::DispatchQueue> queue);

    dispatch::DispatchQueue& get() const { return *queue_; }

private:
    dispatch::DispatchQueue* queue_;
    std::shared_ptr<dispatch::DispatchQueue> owner_;
};

enum class TaskState {
    running,     // an attempt is being sent or received
    retrying,    // a retrier is deciding, or a delayed retry is waiting
    cancelling,  // cancel() was called; the completion has not been delivered yet
    completed,   // the completion has been handed to its queue
};

/// Called once per task with the final response, on the queue the task was made with.
using Completion = std::function<void(const Response&)>;
/// Bytes written so far and the bytes expected (-1 when the server did not say).
using ProgressHandler = std::function<void(std::int64_t bytesWritten, std::int64_t totalBytesExpected)>;
/// What a streaming task hears besides its completion, on the task's queue and in this order:
/// the head of each answer (status, headers and address; no body), before its first bytes or,
/// for an answer without a body, before the completion; then each piece of the body as it
/// arrives. A retried request starts again with a new head.
struct StreamHandlers {
    std::function<void(const Response& head)> response;
    std::function<void(std::string bytes)> data;
};
/// Where a finished download goes, given its response (headers, URL, suggestedFilename()).
/// Called on the session's thread. An existing file there is replaced.
using DownloadDestination = std::function<std::filesystem::path(const Response&)>;

/// A handle on a running request. Tasks start when made; the session keeps them alive until
/// their completion is delivered, so a caller may drop the handle. Thread-safe.
class SessionTask {
public:
    struct State;  // shared with the session

    virtual ~SessionTask();
    SessionTask(const SessionTask&) = delete;
    SessionTask& operator=(const SessionTask&) = delete;

    std::uint64_t identifier() const;
    TaskState state() const;
    /// The request as the caller made it (before adapters).
    const Request& originalRequest() const;
    /// Attempts sent so far.
    int attemptCount() const;
    /// Stops the task; its completion reports cancelled (unless it already completed).
    void cancel();
    bool isCancelled() const;

    const std::shared_ptr<State>& internalState() const { return state_; }

protected:
    explicit SessionTask(std::shared_ptr<State> state);

private:
    std::shared_ptr<State> state_;
};

class DataTask final : public SessionTask {
public:
    explicit DataTask(std::shared_ptr<State> state) : SessionTask(std::move(state)) {}
};

/// A request whose body goes to a file: written to a temporary file and moved to its
/// destination only when complete.
class DownloadTask final : public SessionTask {
public:
    explicit DownloadTask(std::shared_ptr<State> state) : SessionTask(std::move(state)) {}

    std::int64_t bytesWritten() const;
    std::int64_t totalBytesExpected() const;  // -1 when unknown
};

}  // namespace kartova::net
