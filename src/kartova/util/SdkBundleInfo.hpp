#pragma once

#include "foundation/Json.hpp"

#include <optional>
#include <string>
#include <string_view>

// What the SDK's own bundle says about the build: its information entries and where the store
// installation's receipt lies. Fixed at build time; tests may replace them. Any thread.
namespace kartova::sdkbundle {

/// The information entry under `key` ("TrackIdentifier", "TargetName"); none when missing.
std::optional<Json> infoValue(std::string_view key);
/// The store receipt's location; none when the build has none.
std::optional<std::string> storeReceiptPath();

/// Secure web addresses of the store's and the beta store's application pages, each to be
/// followed by the track id.
std::string storeAppPageURL();
std::string betaStoreAppURL();

/// Test overrides: a null value removes the entry; none for the receipt means no receipt.
void setInfoValue(std::string_view key, std::optional<Json> value);
void setStoreReceiptPath(std::optional<std::string> path);

}  // namespace kartova::sdkbundle
