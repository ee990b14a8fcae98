#pragma once

#include "ui/animation/MediaTimingFunction.hpp"

#include <functional>
#include <memory>
#include <optional>

namespace kartova::ui {

class Animation;

/// Animations that share one completion. The completion runs once every member has ended and
/// the group is sealed (its transaction committed), on a later main-queue turn; `finished` is
/// true only when every member ran to its end. A sealed group without members completes on the
/// next turn with finished = true.
struct CompletionGroup {
    std::function<void(bool finished)> completion;
    int pending = 0;
    bool sealed = false;
    bool allFinished = true;
    bool fired = false;

    void memberAdded() { ++pending; }
    void memberEnded(bool finished);
    void seal();

private:
    void fireIfDone();
};

/// Groups layer changes: their implicit animations take the transaction's duration and timing,
/// can be switched off, and share a completion. Transactions nest; an implicit one spans each
/// main-queue turn and is committed by the view layer after the turn. Main thread only.
class Transaction {
public:
    static void begin();
    static void commit();

    /// Duration of implicit animations and of added animations with no duration of their own
    /// (0.25 s unless set in an open transaction).
    static double animationDuration();
    static void setAnimationDuration(double seconds);
    static std::optional<MediaTimingFunction> animationTimingFunction();
    static void setAnimationTimingFunction(std::optional<MediaTimingFunction> function);
    static bool disableActions();
    static void setDisableActions(bool disabled);
    /// Runs after every animation added from now on in this transaction (and the ones nested in
    /// it) has ended.
    static void setCompletionBlock(std::function<void()> completion);
    /// The same with the finished flag, for the view animation helpers.
    static void setCompletion(std::function<void(bool finished)> completion);

    /// Joins `animation` to the completion groups of every open transaction.
    static void enroll(Animation& animation);
    /// Commits the turn's implicit transaction (called by the view layer's run-loop hook).
    static void flushImplicit();
    /// Drops every open transaction (test isolation).
    static void reset();
    static int depth();
};

}  // namespace kartova::ui
