#pragma once

namespace kartova::ui {

/// Returns the view layer's shared state to a fresh start: pending layout, display and
/// animation work, open transactions and animation blocks, touches in flight, the application
/// object, the screen profile, the first responder, the keyboard, the status bar and the screen
/// registry. Registered with the foundation's shared instance resets, so the shared test fixture
/// runs it; call it directly otherwise.
void resetViewLayer();
/// Registers resetViewLayer with the shared-instance resets (once; every shared object of the
/// view layer calls it when it is first made).
void registerViewLayerReset();

}  // namespace kartova::ui
