#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Small helpers shared by the user-data records.
namespace kartova {

/// The current time in ISO 8601, UTC, with milliseconds: the stamp of `createdAt` and
/// `updatedAt` of local changes.
std::string formattedTimeStamp();

/// The current time as "yyyy-MM-dd HH:mm:ss.SSSSSS" in the device's time zone.
std::string iso8601TimeStamp();

/// True when the text holds more than white space and line breaks.
bool hasText(std::string_view text);

/// Local edits of records that are uploaded in the background count here, per record key, so
/// that an upload's success clears a pending flag only when nothing changed since the upload
/// was built. Counts live for the process (an upload never outlives it). Thread-safe.
namespace LocalChanges {
/// Counts one more change of `key` and returns the new count.
std::uint64_t note(std::string_view key);
/// The changes of `key` counted so far (0 for none).
std::uint64_t count(std::string_view key);
}  // namespace LocalChanges

}  // namespace kartova
