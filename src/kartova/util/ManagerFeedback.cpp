#include "kartova/util/ManagerFeedback.hpp"

#include "foundation/SharedInstances.hpp"
#include "foundation/UserDefaults.hpp"
#include "haptics/Feedback.hpp"
#include "kartova/util/DeviceExtensions.hpp"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace kartova::Manager {
namespace {

using haptics::ImpactFeedbackGenerator;
using haptics::NotificationFeedbackGenerator;

constexpr std::uint32_t weakSound = 1519;
constexpr std::uint32_t strongSound = 1520;
constexpr std::uint32_t cancelledSound = 1521;
constexpr std::uint32_t tryAgainSound = 1102;
constexpr std::uint32_t failureSound = 1107;

// Generators are made on first use and kept for the process.
struct Generators {
    std::atomic<bool> turnedOff{true};
    std::mutex mutex;
    std::unique_ptr<ImpactFeedbackGenerator> light, medium, heavy;
    std::unique_ptr<NotificationFeedbackGenerator> notification;
};

Generators& generators() {
    static Generators* instance = [] {
        auto* made = new Generators;
        foundation::registerSharedInstanceReset("kartova.Manager.feedback", [made] {
            std::lock_guard lock(made->mutex);
            made->turnedOff = true;
            made->light.reset();
            made->medium.reset();
            made->heavy.reset();
            made->notification.reset();
        });
        return made;
    }();
    return *instance;
}

ImpactFeedbackGenerator& impact(std::unique_ptr<ImpactFeedbackGenerator>& slot, ImpactFeedbackGenerator::Style style) {
    if (!slot) slot = std::make_unique<ImpactFeedbackGenerator>(style);
    return *slot;
}

void playImpact(ImpactFeedbackGenerator& generator) {
    generator.prepare();
    generator.impactOccurred();
    generator.prepare();
}

std::uint32_t soundOf(FeedbackType type) {
    switch (type) {
        case FeedbackType::heavy: return strongSound;
        case FeedbackType::error: return failureSound;
        case FeedbackType::warning: return tryAgainSound;
        case FeedbackType::cancelled: return cancelledSound;
        case FeedbackType::light:
        case FeedbackType::medium:
        case FeedbackType::success: break;
    }
    return weakSound;
}

}  // namespace

bool roughFeedbackTurnOff() { return generators().turnedOff; }
void setRoughFeedbackTurnOff(bool off) { generators().turnedOff = off; }

void generateFeedback(FeedbackType type) {
    auto& g = generators();
    if (g.turnedOff) return;
    if (!foundation::UserDefaults::standard().boolForKey("hapticEnabled")) return;
    if (isIphone6Stype()) {
        haptics::SystemSound::play(soundOf(type));
        return;
    }
    std::lock_guard lock(g.mutex);
    if (!g.notification) g.notification = std::make_unique<NotificationFeedbackGenerator>();
    using Feedback = NotificationFeedbackGenerator::FeedbackType;
    switch (type) {
        case FeedbackType::light: playImpact(impact(g.light, ImpactFeedbackGenerator::Style::light)); break;
        case FeedbackType::medium: playImpact(impact(g.medium, ImpactFeedbackGenerator::Style::medium)); break;
        case FeedbackType::heavy: playImpact(impact(g.heavy, ImpactFeedbackGenerator::Style::heavy)); break;
        case FeedbackType::error:
            g.notification->prepare();
            g.notification->notificationOccurred(Feedback::error);
            g.notification->prepare();
            break;
        case FeedbackType::success:
            g.notification->prepare();
            g.notification->notificationOccurred(Feedback::success);
            break;
        case FeedbackType::warning:
            g.notification->prepare();
            g.notification->notificationOccurred(Feedback::warning);
            g.notification->prepare();
            break;
        case FeedbackType::cancelled: haptics::SystemSound::play(cancelledSound); break;
    }
}

}  // namespace kartova::Manager
