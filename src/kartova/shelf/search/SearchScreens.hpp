#pragma once

#include "ui/core/UiForward.hpp"

namespace kartova {

/// Registers the search input's views for the host and the render tool: "Shelf/BarcodeReader"
/// (the camera panel before access is given), "Shelf/BarcodeReaderScanning" (reading, with the
/// laser), "Shelf/BarcodeReaderMessage" (a code that matched nothing), "Shelf/VoicePermission"
/// (the microphone prompt) and "Shelf/VoiceButton" (at rest and listening).
void registerShelfSearchScreens(ui::ScreenRegistry& registry);

}  // namespace kartova
