#pragma once

namespace kartova {

/// Whether the SDK was started with debug printing (start-up sets it once; screens that show
/// extra detail in debug runs read it). False until then.
bool debugPrintEnabled();
void setDebugPrintEnabled(bool enabled);

}  // namespace kartova
