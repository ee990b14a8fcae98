#pragma once

namespace kartova {

enum class FeedbackType { light, medium, heavy, error, success, warning, cancelled };

namespace Manager {

/// Plays the haptic (or, on the iPhone 6s class, the system sound) of `type`, unless the
/// process-wide switch is on (it is, from the start: nothing is played) or the shopper turned
/// "hapticEnabled" off. Main thread.
void generateFeedback(FeedbackType type);

/// The process-wide switch that silences every feedback; true at start.
bool roughFeedbackTurnOff();
void setRoughFeedbackTurnOff(bool off);

}  // namespace Manager
}  // namespace kartova
