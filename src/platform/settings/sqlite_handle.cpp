/*
 * Runs SQLite's own release calls when the owning handles let go.
 */
#include "platform/settings/sqlite_handle.h"

#include <sqlite3.h>

namespace kb {

void SqliteCloser::operator()(sqlite3* db) const noexcept {
  // With statements still unfinalised, this defers the close instead of failing with SQLITE_BUSY.
  sqlite3_close_v2(db);
}

void SqliteFinalizer::operator()(sqlite3_stmt* statement) const noexcept {
  sqlite3_finalize(statement);
}

}  // namespace kb
