#include "kartova/util/TapticEngine.hpp"

#include "foundation/Device.hpp"
#include "haptics/Feedback.hpp"

#include <memory>

namespace kartova {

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

}  // namespace kartova
