#pragma once

#include <cstdint>

namespace kartova::db {

/// How many records this thread has read from its files so far: a record's stored columns
/// loaded alone, or with a page of a result's rows. Ids, counts and single columns read in bulk
/// are not records. For tests and probes that watch what a thread (the main one) reads.
std::uint64_t recordsReadOnThisThread();

/// How many rows of managed lists this thread has read to load a list whole.
std::uint64_t listRowsReadOnThisThread();

/// How many prepared statements this thread has run (each run from its start counts once).
std::uint64_t statementsRunOnThisThread();

/// The steps SQLite's engine took for this thread's statements: grows with the rows a
/// statement walks (an index scanned whole, a sort), so a read of a screen's first rows takes
/// few where one of the whole set takes many.
std::uint64_t queryStepsOnThisThread();

}  // namespace kartova::db
