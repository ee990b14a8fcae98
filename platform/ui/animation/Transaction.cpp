#include "ui/animation/Transaction.hpp"

#include "dispatch/MainQueue.hpp"
#include "ui/animation/Animation.hpp"
#include "ui/core/Runtime.hpp"

#include <vector>

namespace kartova::ui {

void CompletionGroup::memberEnded(bool finished) {
    if (!finished) allFinished = false;
    if (pending > 0) --pending;
    fireIfDone();
}

void CompletionGroup::seal() {
    sealed = true;
    fireIfDone();
}

void CompletionGroup::fireIfDone() {
    if (fired || !sealed || pending > 0) return;
    fired = true;
    if (!completion) return;
    // Always a later turn: a completion never runs inside the change that ended the group.
    dispatch::MainQueue::shared().async([completion = std::move(completion), finished = allFinished] {
        completion(finished);
    });
}

namespace {

struct Frame {
    std::optional<double> duration;
    std::optional<std::optional<MediaTimingFunction>> timing;
    std::optional<bool> disableActions;
    std::shared_ptr<CompletionGroup> group;
};

std::vector<Frame>& stack() {
    static std::vector<Frame> frames{Frame{}};  // frame 0 is the turn's implicit transaction
    return frames;
}

Frame& top() { return stack().back(); }

}  // namespace

void Transaction::begin() { stack().push_back(Frame{}); }

void Transaction::commit() {
    auto& frames = stack();
    if (frames.size() <= 1) return;  // unbalanced commit: ignore, as the toolkit logs and ignores
    auto group = std::move(frames.back().group);
    frames.pop_back();
    if (group) group->seal();
}

double Transaction::animationDuration() {
    const auto& frames = stack();
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
        if (it->duration) return *it->duration;
    }
    return 0.25;
}

void Transaction::setAnimationDuration(double seconds) { top().duration = seconds; }

std::optional<MediaTimingFunction> Transaction::animationTimingFunction() {
    const auto& frames = stack();
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
        if (it->timing) return *it->timing;
    }
    return std::nullopt;
}

void Transaction::setAnimationTimingFunction(std::optional<MediaTimingFunction> function) { top().timing = function; }

bool Transaction::disableActions() {
    const auto& frames = stack();
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
        if (it->disableActions) return *it->disableActions;
    }
    return false;
}

void Transaction::setDisableActions(bool disabled) { top().disableActions = disabled; }

void Transaction::setCompletionBlock(std::function<void()> completion) {
    if (!completion) {
        setCompletion(nullptr);
        return;
    }
    setCompletion([completion = std::move(completion)](bool) { completion(); });
}

void Transaction::setCompletion(std::function<void(bool)> completion) {
    auto& frame = top();
    if (!frame.group) frame.group = std::make_shared<CompletionGroup>();
    frame.group->completion = std::move(completion);
    // The turn's own transaction is committed by a turn; make sure one comes.
    if (stack().size() == 1) Runtime::shared().requestTurn();
}

void Transaction::enroll(Animation& animation) {
    for (auto& frame : stack()) {
        if (frame.group) {
            frame.group->memberAdded();
            animation.runtime.groups.push_back(frame.group);
        }
    }
}

void Transaction::flushImplicit() {
    auto& frames = stack();
    auto group = std::move(frames.front().group);
    frames.front() = Frame{};
    if (group) group->seal();
}

void Transaction::reset() { stack().assign(1, Frame{}); }

int Transaction::depth() { return static_cast<int>(stack().size()) - 1; }

}  // namespace kartova::ui
