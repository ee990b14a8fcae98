#pragma once

// Shared between Session.cpp and SessionTask.cpp; not part of the module's interface.

#include "net/Session.hpp"
#include "net/SessionTask.hpp"

#include <atomic>
#include <cstdint>
#include <memory>

namespace kartova::net {

namespace detail {
struct Transfer;
struct SessionImpl;
void requestCancel(const std::shared_ptr<SessionImpl>& session, const std::shared_ptr<SessionTask::State>& task);
}  // namespace detail

struct SessionTask::State {
    enum class Kind { data, download, probe, stream };

    std::uint64_t id = 0;
    Kind kind = Kind::data;
    Request original;
    CallbackQueue queue;
    Completion completion;  // moved out when delivered, so captures never outlive the task
    ProgressHandler progress;
    DownloadDestination destination;
    StreamHandlers stream;
    std::weak_ptr<detail::SessionImpl> session;
    dispatch::TimeInterval createdUptime = 0;  // steady seconds
    dispatch::TimeInterval createdWall = 0;
    dispatch::TimeInterval attemptStartedUptime = 0;  // steady seconds, the last attempt's start

    std::atomic<TaskState> state{TaskState::running};
    std::atomic<bool> cancelRequested{false};
    std::atomic<int> attempts{0};
    std::atomic<std::int64_t> bytesWritten{0};
    std::atomic<std::int64_t> bytesExpected{-1};
    std::atomic<bool> progressPending{false};

    // Only on the completion queue.
    std::int64_t lastReportedBytes = -1;
    std::int64_t lastReportedExpected = -1;

    // Only on the session's thread.
    bool finished = false;
    std::unique_ptr<detail::Transfer> transfer;

    ~State();
};

}  // namespace kartova::net
