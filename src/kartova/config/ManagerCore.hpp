#pragma once

#include "ui/core/UiForward.hpp"

#include <functional>
#include <string>

// The facade's core: the two clearing operations through which sign-out, an expired session, a
// platform switch and a new application version wipe state, the offline status that informs
// analytics, and two small view animations shared by several screens.
namespace kartova::Manager {

/// Empties the in-memory caches of derived data: the catalogue's cached source ids, the "Data"
/// store and the settings cache (with `removeAll` also the catalogue files and "Downloaded"),
/// the kept product placeholder, the rich-content lists, the kept currency symbol and the chosen
/// product image size. The push-topic records and the review counters live in "Data", so they
/// start again after any clearing. Main thread.
void clearAppCache(bool removeAll);

/// Deletes every record of the user database. With `removeAll` also writes false under
/// "LaunchedBefore", the onboarding seen flag of the user being removed and "isMobileVerified" in "StaticData", then removes the session token. Main thread.
void removeUserData(bool removeAll);

/// True while the device was last seen offline; false at start.
bool lastOfflineStatus();
/// Records the status; a change (not a repeat of the same value) reports the application's
/// status to analytics: "online", "overload" and "maintenance" Booleans. Any thread.
void setLastOfflineStatus(bool offline);

/// A medium haptic, then the view grows to 1.15 over 0.1 s (ease-out) and shrinks back to
/// identity over 0.1 s (ease-in). Main thread.
void simulateTapAnimation(ui::View& view);

/// A wipe from the view's left edge over `duration` seconds (ease-out, kept when finished,
/// under "animatePath") together with a 0.8 s fade in. Main thread.
void revealViewWithAnimation(ui::View& view, double duration);

}  // namespace kartova::Manager
