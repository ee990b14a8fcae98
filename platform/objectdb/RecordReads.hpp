#pragma once

#include <cstdint>

namespace kartova::db {

/// How many records this thread has read from its files so far: a record's stored columns
/// loaded alone, or with a page of a result's rows. Ids, counts and single columns read in bulk
/// are not records. For tests and probes that watch what a thread (the main one) reads.
std::uint64_t recordsReadOnThisThread();

}  // namespace kartova::db
