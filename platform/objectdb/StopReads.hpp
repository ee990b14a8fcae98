#pragma once

#include "objectdb/Database.hpp"

#include <cstdint>
#include <functional>
#include <string_view>

namespace kartova::db {

/// While it lives, the statements the connection runs stop once `stop` answers true: the
/// statement running then throws Error and the next ones throw at their first check. SQLite asks
/// every few thousand of its steps, so a long read ends soon after it is no longer wanted (a
/// newer search replacing a running one). The connection runs freely again afterwards.
class StopReadsWhen {
public:
    StopReadsWhen(Database& database, std::function<bool()> stop);
    ~StopReadsWhen();
    StopReadsWhen(const StopReadsWhen&) = delete;
    StopReadsWhen& operator=(const StopReadsWhen&) = delete;

private:
    Database& database_;
    std::function<bool()> stop_;
};

/// The largest row id a type's table has given out (0 when none): a bound of how many records
/// it holds, read from the end of its table alone.
std::int64_t lastRowId(Database& database, std::string_view className);

}  // namespace kartova::db
