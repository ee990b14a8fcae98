#include "kartova/util/TapticEngine.hpp"

#include "foundation/Device.hpp"
#include "foundation/SharedInstances.hpp"
#include "haptics/Feedback.hpp"

#include <memory>
#include <mutex>

namespace kartova {

namespace {

haptics::ImpactFeedbackGenerator::Style tapticEnginePlatformStyle(TapticEngine::Impact::ImpactStyle style) {
    switch (style) {
        case TapticEngine::Impact::ImpactStyle::light: return haptics::ImpactFeedbackGenerator::Style::light;
        case TapticEngine::Impact::ImpactStyle::medium: return haptics::ImpactFeedbackGenerator::Style::medium;
        case TapticEngine::Impact::ImpactStyle::heavy: return haptics::ImpactFeedbackGenerator::Style::heavy;
    }
    return haptics::ImpactFeedbackGenerator::Style::light;
}

haptics::NotificationFeedbackGenerator::FeedbackType tapticEnginePlatformType(
    TapticEngine::Notification::NotificationType type) {
    switch (type) {
        case TapticEngine::Notification::NotificationType::success:
            return haptics::NotificationFeedbackGenerator::FeedbackType::success;
        case TapticEngine::Notification::NotificationType::warning:
            return haptics::NotificationFeedbackGenerator::FeedbackType::warning;
        case TapticEngine::Notification::NotificationType::error:
            return haptics::NotificationFeedbackGenerator::FeedbackType::error;
    }
    return haptics::NotificationFeedbackGenerator::FeedbackType::success;
}

template <class T>
std::shared_ptr<T> tapticEngineGenerator(const std::any& held) {
    const auto* generator = std::any_cast<std::shared_ptr<T>>(&held);
    return generator ? *generator : nullptr;
}

struct TapticEngineShared {
    std::unique_ptr<TapticEngine::Impact> impact;
    std::unique_ptr<TapticEngine::Selection> selection;
    std::unique_ptr<TapticEngine::Notification> notification;
};

TapticEngineShared& tapticEngineShared() {
    static TapticEngineShared shared;
    static std::once_flag registered;
    std::call_once(registered, [] {
        foundation::registerSharedInstanceReset("TapticEngine", [] {
            tapticEngineShared().impact.reset();
            tapticEngineShared().selection.reset();
            tapticEngineShared().notification.reset();
        });
    });
    return shared;
}

}  // namespace

bool TapticEngine::systemHasGenerators() { return foundation::Device::systemMajorVersion() >= 10; }

TapticEngine::Impact::Impact() {
    if (!systemHasGenerators()) return;
    auto made = std::make_shared<haptics::ImpactFeedbackGenerator>(haptics::ImpactFeedbackGenerator::Style::light);
    made->prepare();
    generator = std::move(made);
}

TapticEngine::Selection::Selection() {
    if (!systemHasGenerators()) return;
    auto made = std::make_shared<haptics::SelectionFeedbackGenerator>();
    made->prepare();
    generator = std::move(made);
}

TapticEngine::Notification::Notification() {
    if (!systemHasGenerators()) return;
    auto made = std::make_shared<haptics::NotificationFeedbackGenerator>();
    made->prepare();
    generator = std::move(made);
}

void TapticEngine::Impact::switchStyle(ImpactStyle impactStyle) {
    if (impactStyle == style) return;
    auto made = std::make_shared<haptics::ImpactFeedbackGenerator>(tapticEnginePlatformStyle(impactStyle));
    made->prepare();
    generator = std::move(made);
    style = impactStyle;
}

void TapticEngine::Impact::feedback(ImpactStyle impactStyle) {
    if (!systemHasGenerators()) return;
    switchStyle(impactStyle);
    if (auto held = tapticEngineGenerator<haptics::ImpactFeedbackGenerator>(generator)) {
        held->impactOccurred();
        held->prepare();
    }
}

void TapticEngine::Impact::prepare(ImpactStyle impactStyle) {
    if (!systemHasGenerators()) return;
    switchStyle(impactStyle);
    if (auto held = tapticEngineGenerator<haptics::ImpactFeedbackGenerator>(generator)) held->prepare();
}

void TapticEngine::Selection::feedback() {
    if (!systemHasGenerators()) return;
    if (auto held = tapticEngineGenerator<haptics::SelectionFeedbackGenerator>(generator)) {
        held->selectionChanged();
        held->prepare();
    }
}

void TapticEngine::Selection::prepare() {
    if (!systemHasGenerators()) return;
    if (auto held = tapticEngineGenerator<haptics::SelectionFeedbackGenerator>(generator)) held->prepare();
}

void TapticEngine::Notification::feedback(NotificationType type) {
    if (!systemHasGenerators()) return;
    if (auto held = tapticEngineGenerator<haptics::NotificationFeedbackGenerator>(generator)) {
        held->notificationOccurred(tapticEnginePlatformType(type));
        held->prepare();
    }
}

void TapticEngine::Notification::prepare() {
    if (!systemHasGenerators()) return;
    if (auto held = tapticEngineGenerator<haptics::NotificationFeedbackGenerator>(generator)) held->prepare();
}

TapticEngine::Impact& TapticEngine::impact() {
    auto& shared = tapticEngineShared();
    if (!shared.impact) shared.impact = std::make_unique<Impact>();
    return *shared.impact;
}

TapticEngine::Selection& TapticEngine::selection() {
    auto& shared = tapticEngineShared();
    if (!shared.selection) shared.selection = std::make_unique<Selection>();
    return *shared.selection;
}

TapticEngine::Notification& TapticEngine::notification() {
    auto& shared = tapticEngineShared();
    if (!shared.notification) shared.notification = std::make_unique<Notification>();
    return *shared.notification;
}

}  // namespace kartova
