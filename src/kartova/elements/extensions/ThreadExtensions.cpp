#include "kartova/elements/extensions/ThreadExtensions.hpp"

#include "dispatch/MainQueue.hpp"

namespace kartova::ThreadExtensions {

void syncOnMain(const std::function<void()>& work) {
    if (dispatch::isMainThread()) {
        work();
        return;
    }
    dispatch::MainQueue::shared().sync(work);
}

void asyncOnMain(std::function<void()> work) {
    if (dispatch::isMainThread()) {
        work();
        return;
    }
    dispatch::MainQueue::shared().async(std::move(work));
}

}  // namespace kartova::ThreadExtensions
