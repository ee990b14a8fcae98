#include "net/SessionTask.hpp"

#include "dispatch/MainQueue.hpp"
#include "net/detail/SessionInternals.hpp"

namespace kartova::net {

CallbackQueue::CallbackQueue() : queue_(&dispatch::DispatchQueue::main()) {}

CallbackQueue::CallbackQueue(dispatch::DispatchQueue& queue) : queue_(&queue) {}

CallbackQueue::CallbackQueue(std::shared_ptr<dispatch::DispatchQueue> queue)
    : queue_(queue ? queue.get() : &dispatch::DispatchQueue::main()), owner_(std::move(queue)) {}

SessionTask::SessionTask(std::shared_ptr<State> state) : state_(std::move(state)) {}

SessionTask::~SessionTask() = default;

std::uint64_t SessionTask::identifier() const { return state_->id; }

TaskState SessionTask::state() const { return state_->state.load(); }

const Request& SessionTask::originalRequest() const { return state_->original; }

int SessionTask::attemptCount() const { return state_->attempts.load(); }

bool SessionTask::isCancelled() const { return state_->cancelRequested.load(); }

void SessionTask::cancel() {
    if (state_->state.load() == TaskState::completed || state_->cancelRequested.exchange(true)) return;
    TaskState expected = TaskState::running;
    if (!state_->state.compare_exchange_strong(expected, TaskState::cancelling)) {
        expected = TaskState::retrying;
        state_->state.compare_exchange_strong(expected, TaskState::cancelling);
    }
    if (auto session = state_->session.lock()) detail::requestCancel(session, state_);
}

std::int64_t DownloadTask::bytesWritten() const { return internalState()->bytesWritten.load(); }

std::int64_t DownloadTask::totalBytesExpected() const { return internalState()->bytesExpected.load(); }

}  // namespace kartova::net
