#include "haptics/Feedback.hpp"

#include "foundation/SharedInstances.hpp"

#include <mutex>

namespace kartova::haptics {
namespace {

struct Log {
    std::mutex mutex;
    std::vector<std::string> lines;
};

Log& log() {
    static Log* instance = [] {
        foundation::registerSharedInstanceReset("haptics.Feedback", [] {
            std::lock_guard lock(log().mutex);
            log().lines.clear();
        });
        return new Log();
    }();
    return *instance;
}

void record(std::string line) {
    auto& l = log();
    std::lock_guard lock(l.mutex);
    l.lines.push_back(std::move(line));
}

const char* nameOf(ImpactFeedbackGenerator::Style style) {
    switch (style) {
        case ImpactFeedbackGenerator::Style::light: return "light";
        case ImpactFeedbackGenerator::Style::medium: return "medium";
        case ImpactFeedbackGenerator::Style::heavy: return "heavy";
    }
    return "";
}

const char* nameOf(NotificationFeedbackGenerator::FeedbackType type) {
    switch (type) {
        case NotificationFeedbackGenerator::FeedbackType::success: return "success";
        case NotificationFeedbackGenerator::FeedbackType::warning: return "warning";
        case NotificationFeedbackGenerator::FeedbackType::error: return "error";
    }
    return "";
}

}  // namespace

void ImpactFeedbackGenerator::prepare() { record(std::string("impact ") + nameOf(style_) + " prepare"); }
void ImpactFeedbackGenerator::impactOccurred() { record(std::string("impact ") + nameOf(style_)); }

void SelectionFeedbackGenerator::prepare() { record("selection prepare"); }
void SelectionFeedbackGenerator::selectionChanged() { record("selection"); }

void NotificationFeedbackGenerator::prepare() { record("notification prepare"); }
void NotificationFeedbackGenerator::notificationOccurred(FeedbackType type) {
    record(std::string("notification ") + nameOf(type));
}

void SystemSound::play(std::uint32_t soundId) { record("sound " + std::to_string(soundId)); }

std::vector<std::string> playedFeedback() {
    auto& l = log();
    std::lock_guard lock(l.mutex);
    return l.lines;
}

}  // namespace kartova::haptics
