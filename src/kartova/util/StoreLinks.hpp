#pragma once

#include <optional>
#include <string>

// Telling a store installation from a test one, and the link to the application's store page.
namespace kartova::StoreLinks {

/// True only for an installation from the store: there is a receipt, its path is not the
/// simulator's ("CoreSimulator") and not a test installation's ("sandboxReceipt"). Worked out
/// once, on first use, and kept for the process. Any thread.
bool isFromAppStore();
/// The rule isFromAppStore() applies to the bundle's receipt location.
bool isStoreReceiptPath(const std::optional<std::string>& path);

/// The bundle's "TrackIdentifier" entry (the numeric store id) when it is a text.
std::optional<std::string> appTrackId();

/// The bundle's "TargetName" entry with each blank replaced by "_"; none when missing or not a text.
std::optional<std::string> getTargetName();

/// Opens the application's page: "itms-apps://" and the store's page for a store installation,
/// "itms-beta://" and the beta store's page otherwise, each followed by the track id. Without a
/// track id, or when the link is no valid address, nothing happens. Main thread.
void openNewApplicationVersionLocation();

/// The link openNewApplicationVersionLocation() opens; none without a track id.
std::optional<std::string> newApplicationVersionLink();

}  // namespace kartova::StoreLinks
