#pragma once

// Probing the backend while it is in maintenance or overloaded: the platform address is probed
// until it answers 200 twice in a row, 30 s apart, then the whole configuration is reloaded;
// when the saved configuration has both modes off, "MaintenanceModeChainged" is posted.
// Main thread only.
namespace kartova::Manager {

/// Seconds between a normal answer and the next step.
inline constexpr double kMaintenanceConfirmDelay = 30;
/// The wait after an abnormal answer once the first wait (the server's retry time) is spent;
/// it doubles with each further abnormal answer in a row, up to kMaintenanceMaxDelay.
inline constexpr double kMaintenanceRetryDelay = 60;
inline constexpr double kMaintenanceMaxDelay = 600;

/// Starts probing unless a probe chain already runs (one chain at a time). `retryAfter` is the
/// wait after the first abnormal answer (kept within 1 s and kMaintenanceMaxDelay);
/// `numberOftries` the normal answers already seen: 2 or more does nothing.
void serverGetPlatformCheckForMaintenanceMode(double retryAfter, int numberOftries);

/// True while a probe chain runs.
bool isMaintenanceProbeRunning();

}  // namespace kartova::Manager
