#include "dispatch/DispatchInternal.hpp"
#include "dispatch/SerialWork.hpp"

namespace kartova::dispatch::detail {

namespace {

// Tasks queued on or running in any serial queue, for waitUntilSerialQueuesIdle.
struct SerialWork {
    std::mutex mutex;
    std::condition_variable idle;
    long busy = 0;

    static SerialWork& shared() {
        // Never destroyed: queue threads may finish after static destruction begins.
        static auto* work = new SerialWork;
        return *work;
    }
    void add() {
        std::lock_guard lock(mutex);
        ++busy;
    }
    void done() {
        bool none = false;
        {
            std::lock_guard lock(mutex);
            none = --busy == 0;
        }
        if (none) idle.notify_all();
    }
};

}  // namespace

struct SerialQueue::Core {
    std::string label;
    std::mutex mutex;
    std::condition_variable cv;
    std::deque<Task> tasks;
    bool stopping = false;
    // Null once the queue object is gone but its thread still finishes queued tasks.
    std::atomic<DispatchQueue*> owner{nullptr};
    std::thread thread;

    void work() {
        setThreadName(label);
        std::unique_lock lock(mutex);
        for (;;) {
            cv.wait(lock, [this] { return !tasks.empty() || stopping; });
            if (tasks.empty()) return;
            Task task = std::move(tasks.front());
            tasks.pop_front();
            lock.unlock();
            runTask(owner.load(), label, task);
            task = nullptr;  // captures die before the next task, outside the lock
            SerialWork::shared().done();
            lock.lock();
        }
    }
};

SerialQueue::SerialQueue(std::string label)
    : DispatchQueue(std::move(label), Kind::serial), core_(std::make_shared<Core>()) {
    core_->label = this->label();
    core_->owner.store(this);
    core_->thread = std::thread([core = core_] { core->work(); });
}

SerialQueue::~SerialQueue() {
    {
        std::lock_guard lock(core_->mutex);
        core_->stopping = true;
    }
    core_->cv.notify_one();
    if (core_->thread.get_id() == std::this_thread::get_id()) {
        // Dropped by one of our own tasks: the thread outlives us, finishing what is queued.
        core_->owner.store(nullptr);
        core_->thread.detach();
    } else {
        core_->thread.join();
    }
}

void SerialQueue::async(Task task) {
    SerialWork::shared().add();
    {
        std::lock_guard lock(core_->mutex);
        core_->tasks.push_back(std::move(task));
    }
    core_->cv.notify_one();
}

void SerialQueue::asyncAfter(TimeInterval delay, Task task) {
    scheduleAfter(delay, [weak = weak_from_this(), task = std::move(task)]() mutable {
        if (auto queue = weak.lock()) queue->async(std::move(task));
    });
}

void SerialQueue::sync(const Task& task) {
    if (isCurrent()) {
        task();
        return;
    }
    syncViaAsync(*this, task);
}

bool SerialQueue::isCurrent() const { return DispatchQueue::current() == this; }

}  // namespace kartova::dispatch::detail

namespace kartova::dispatch {

bool waitUntilSerialQueuesIdle(TimeInterval timeout) {
    auto& work = detail::SerialWork::shared();
    std::unique_lock lock(work.mutex);
    return work.idle.wait_for(lock, detail::toWait(timeout), [&work] { return work.busy == 0; });
}

}  // namespace kartova::dispatch
