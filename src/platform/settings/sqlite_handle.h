// Owning handles for SQLite connections and prepared statements, so no code path
// can leak a connection or close it while a statement is still alive.
#pragma once

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace kb {

struct SqliteCloser {
  void operator()(sqlite3* db) const noexcept;
};

struct SqliteFinalizer {
  void operator()(sqlite3_stmt* statement) const noexcept;
};

using SqliteDb = std::unique_ptr<sqlite3, SqliteCloser>;
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteFinalizer>;

}  // namespace kb
