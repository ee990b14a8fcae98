#include "objectdb/StopReads.hpp"

#include "objectdb/Internal.hpp"

#include <sqlite3.h>

namespace kartova::db {

namespace {
// SQLite's steps between two asks: about a tenth of a millisecond of work.
constexpr int kStepsBetweenAsks = 4096;

int askToStop(void* context) { return (*static_cast<std::function<bool()>*>(context))() ? 1 : 0; }
}  // namespace

StopReadsWhen::StopReadsWhen(Database& database, std::function<bool()> stop)
    : database_(database), stop_(std::move(stop)) {
    database_.impl().assertOwner();
    if (sqlite3* handle = database_.impl().connection.handle(); handle && stop_) {
        sqlite3_progress_handler(handle, kStepsBetweenAsks, askToStop, &stop_);
    }
}

StopReadsWhen::~StopReadsWhen() {
    if (sqlite3* handle = database_.impl().connection.handle()) sqlite3_progress_handler(handle, 0, nullptr, nullptr);
}

std::int64_t lastRowId(Database& database, std::string_view className) {
    auto& d = database.impl();
    d.assertOwner();
    const auto& schema = d.requireSchema(className);
    detail::Stmt s = d.connection.prepare("SELECT max(_id) FROM " + d.table(schema).table);
    return s.step() && !s.isNull(0) ? s.int64(0) : 0;
}

}  // namespace kartova::db
