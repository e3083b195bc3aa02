// Opening, checking and setting aside the settings database file. The store calls
// these; they know the schema but not the store's operations.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/settings/sqlite_handle.h"

namespace kb::settings_file {

enum class OpenOutcome {
  Ready,     // connection open, schema in place
  Damaged,   // the file is not a usable settings database: set it aside and start over
  Failed,    // something else went wrong (no permission, locked): leave the file alone
  ReadOnly,  // readable but not to be written (newer schema, read-only place): db is set
  Salvage,   // damaged elsewhere, but its settings table reads whole: db is set, to read only;
             // copy the rows into a new file and set this one aside
};

struct OpenResult {
  OpenOutcome outcome = OpenOutcome::Failed;
  SqliteDb db;          // set when Ready, ReadOnly or Salvage
  std::string problem;  // what went wrong, when not Ready (one short line)
};

// Opens (creating when missing) and verifies the database at `file`, waiting up to `busyMs`
// for another process's lock.
OpenResult openFile(const std::filesystem::path& file, int busyMs);

// A private database in memory with the same schema; never fails short of running out of memory.
SqliteDb openInMemory();

// Renames `file` and its -wal/-shm companions to a fresh "<name>.corrupt-YYYYMMDD-HHMMSS"
// name that no earlier file uses. Returns the new path of the main file.
std::filesystem::path moveAside(const std::filesystem::path& file, std::error_code& error);

}  // namespace kb::settings_file
