#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kartova::haptics {

/// Feedback generators and system sounds. There is no vibration motor or speaker here: every
/// call is recorded, in order, so tests and the demo can read what the shopper would feel.
class ImpactFeedbackGenerator {
public:
    enum class Style { light, medium, heavy };
    explicit ImpactFeedbackGenerator(Style style) : style_(style) {}
    void prepare();
    void impactOccurred();
    Style style() const { return style_; }

private:
    Style style_;
};

class SelectionFeedbackGenerator {
public:
    void prepare();
    void selectionChanged();
};

class NotificationFeedbackGenerator {
public:
    enum class FeedbackType { success, warning, error };
    void prepare();
    void notificationOccurred(FeedbackType type);
};

class SystemSound {
public:
    static void play(std::uint32_t soundId);
};

/// What was played, as lines such as "impact light prepare", "impact heavy", "selection",
/// "notification error", "sound 1519".
std::vector<std::string> playedFeedback();

}  // namespace kartova::haptics
