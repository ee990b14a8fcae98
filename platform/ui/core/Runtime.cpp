#include "ui/core/Runtime.hpp"

#include "dispatch/MainQueue.hpp"
#include "ui/core/ViewLayerReset.hpp"
#include "ui/animation/Animation.hpp"
#include "ui/animation/Transaction.hpp"
#include "ui/layers/Layer.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kartova::ui {

namespace {

dispatch::MainQueue& mainQueue() { return dispatch::MainQueue::shared(); }

// Animation times meet clock times computed another way; this absorbs the rounding.
constexpr double kTimeSlack = 1e-9;

}  // namespace

Runtime& Runtime::shared() {
    // Never destroyed: layers may end during static destruction and must find it.
    static Runtime* runtime = [] {
        registerViewLayerReset();
        return new Runtime();
    }();
    return *runtime;
}

void Runtime::ensureInstalled() {
    if (!observerAlive_.expired()) return;
    auto token = std::make_shared<int>(0);
    observerAlive_ = token;
    mainQueue().addTurnObserver([token, this] { runTurn(); });
}

void Runtime::requestTurn() {
    ensureInstalled();
    if (inTurn_) {
        pendingRequest_ = true;
        return;
    }
    if (!wakeAlive_.expired()) return;
    auto token = std::make_shared<int>(0);
    wakeAlive_ = token;
    mainQueue().async([token] {});
}

void Runtime::registerAnimatedLayer(const std::shared_ptr<Layer>& layer) {
    if (!layer->inAnimatedList_) {
        layer->inAnimatedList_ = true;
        animated_.push_back(layer);
    }
    requestTurn();
}

void Runtime::registerLayerForDisplay(const std::shared_ptr<Layer>& layer) {
    if (!layer->inDisplayQueue_) {
        layer->inDisplayQueue_ = true;
        displayQueue_.push_back(layer);
    }
    if (!inDisplay_) requestTurn();
}

void Runtime::registerLayerForLayout(const std::shared_ptr<Layer>& layer) {
    if (!layer->inLayoutQueue_) {
        layer->inLayoutQueue_ = true;
        layoutQueue_.push_back(layer);
    }
    requestTurn();
}

void Runtime::queueStop(std::shared_ptr<Animation> animation, bool finished) {
    calls_.push_back({std::move(animation), false, finished});
}

void Runtime::queueStart(std::shared_ptr<Animation> animation) { calls_.push_back({std::move(animation), true, true}); }

void Runtime::runTurn() {
    if (inTurn_) return;
    inTurn_ = true;
    pendingRequest_ = false;
    ++turnCount_;

    deliver();
    if (layoutPass_) layoutPass_();
    auto layouts = std::move(layoutQueue_);
    layoutQueue_.clear();
    for (auto& w : layouts) {
        if (auto layer = w.lock()) {
            layer->inLayoutQueue_ = false;
            layer->layoutIfNeeded();
        }
    }

    inDisplay_ = true;
    if (displayPass_) displayPass_();
    auto displays = std::move(displayQueue_);
    displayQueue_.clear();
    for (auto& w : displays) {
        auto layer = w.lock();
        if (!layer) continue;
        if (!layer->needsDisplay()) {
            layer->inDisplayQueue_ = false;
            continue;
        }
        layer->inDisplayQueue_ = false;
        // Off screen: the request stays on the layer; the view asks again when it gets there.
        if (displayFilter_ && !displayFilter_(*layer)) continue;
        layer->displayIfNeeded();
    }
    inDisplay_ = false;

    Transaction::flushImplicit();
    updateAnimations();
    scheduleNextCheck();
    inTurn_ = false;

    // Stop calls and work asked for during the turn get a turn of their own.
    if (!calls_.empty() || pendingRequest_) {
        pendingRequest_ = false;
        requestTurn();
    }
}

void Runtime::updateAnimations() {
    const double now = mainQueue().now();
    std::vector<std::weak_ptr<Layer>> alive;
    alive.reserve(animated_.size());
    for (auto& w : animated_) {
        auto layer = w.lock();
        if (!layer) continue;
        if (!layer->hasAnimations()) {
            layer->inAnimatedList_ = false;
            continue;
        }
        const double local = layer->convertTime(now, nullptr);
        auto& entries = layer->animations_;
        for (std::size_t i = 0; i < entries.size();) {
            auto animation = entries[i].second;
            if (!animation->runtime.started && animation->hasStarted(local + kTimeSlack)) {
                animation->runtime.started = true;
                queueStart(animation);
            }
            const double probe = local + kTimeSlack;
            if (!animation->runtime.stopped && animation->hasEnded(probe)) {
                animation->runtime.stopped = true;
                queueStop(animation, true);
                if (animation->removedOnCompletion) {
                    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
                    continue;
                }
            }
            ++i;
        }
        if (layer->hasAnimations()) {
            alive.push_back(w);
        } else {
            layer->inAnimatedList_ = false;
        }
    }
    animated_ = std::move(alive);
}

void Runtime::scheduleNextCheck() {
    const double now = mainQueue().now();
    double earliest = std::numeric_limits<double>::infinity();
    for (auto& w : animated_) {
        auto layer = w.lock();
        if (!layer) continue;
        for (const auto& [key, animation] : layer->animations_) {
            if (animation->runtime.stopped) continue;
            const double local = animation->runtime.started ? animation->endTime() : animation->beginTime;
            if (std::isinf(local)) continue;
            const double media = layer->mediaTimeFor(local);
            if (media > now && media < earliest) earliest = media;
        }
    }
    if (std::isinf(earliest)) return;
    if (!checkAlive_.expired() && checkAt_ <= earliest) return;
    auto token = std::make_shared<int>(0);
    checkAlive_ = token;
    checkAt_ = earliest;
    mainQueue().asyncAfter(earliest - now, [token] {});
}

void Runtime::deliver() {
    while (!calls_.empty()) {
        auto calls = std::move(calls_);
        calls_.clear();
        for (auto& call : calls) {
            auto& a = *call.animation;
            if (call.isStart) {
                if (a.delegate) a.delegate->animationDidStart(a);
                if (a.onStart) a.onStart();
                continue;
            }
            if (a.delegate) a.delegate->animationDidStop(a, call.finished);
            if (a.onStop) a.onStop(call.finished);
            auto groups = std::move(a.runtime.groups);
            a.runtime.groups.clear();
            for (auto& g : groups) g->memberEnded(call.finished);
        }
    }
}

void Runtime::reset() {
    // A forgotten layer's animations would never end: their completions often hold the view
    // that owns the layer, so the pair would outlive the reset as a cycle. Drop them unrun.
    for (auto& w : animated_) {
        if (auto layer = w.lock()) layer->animations_.clear();
    }
    for (auto* list : {&animated_, &displayQueue_, &layoutQueue_}) {
        for (auto& w : *list) {
            if (auto layer = w.lock()) {
                layer->inAnimatedList_ = layer->inDisplayQueue_ = layer->inLayoutQueue_ = false;
            }
        }
        list->clear();
    }
    calls_.clear();
    // The hook and wake-up tokens stay: they expire by themselves when the queue drops them.
    inTurn_ = false;
    inDisplay_ = false;
    pendingRequest_ = false;
    Transaction::reset();
}

}  // namespace kartova::ui
