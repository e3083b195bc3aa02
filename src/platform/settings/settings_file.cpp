#include "platform/settings/settings_file.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <utility>
#include <vector>

namespace kb::settings_file {
namespace {

// The table a new file gets. An existing file is accepted when its settings table has these
// columns, whatever its CREATE text; a change of meaning needs a new user_version.
constexpr const char* kSchemaSql =
    "CREATE TABLE settings (\n"
    "  key TEXT PRIMARY KEY NOT NULL,\n"
    "  type TEXT NOT NULL CHECK (type IN ('int', 'float')),\n"
    "  value ANY,\n"
    "  CHECK ((type = 'int' AND typeof(value) = 'integer'\n"
    "          AND value BETWEEN -2147483648 AND 2147483647)\n"
    "         OR (type = 'float' AND typeof(value) IN ('real', 'null')))\n"
    ") STRICT, WITHOUT ROWID";
constexpr int kSchemaVersion = 1;

bool isDamageCode(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Result of one check step: empty `problem` means it passed.
struct Step {
  int code = SQLITE_OK;
  std::string problem;
};

Step fail(sqlite3* db, int code, const std::string& doing) {
  return {code, doing + ": " + sqlite3_errmsg(db)};
}

// Runs a statement and gathers the first column of each row as text.
Step queryColumn(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
  sqlite3_stmt* raw = nullptr;
  int code = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  SqliteStatement statement(raw);
  if (code != SQLITE_OK) return fail(db, code, sql);
  while ((code = sqlite3_step(raw)) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(raw, 0);
    rows.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
  }
  if (code != SQLITE_DONE) return fail(db, code, sql);
  return {};
}

Step exec(sqlite3* db, const char* sql) {
  const int code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) return fail(db, code, sql);
  return {};
}

Step createSchema(sqlite3* db) {
  const std::string sql = std::string("BEGIN IMMEDIATE;\n") + kSchemaSql +
                          ";\nPRAGMA user_version = " + std::to_string(kSchemaVersion) +
                          ";\nCOMMIT;";
  const int code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) {
    Step step = fail(db, code, "creating the settings table");
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return step;
  }
  return {};
}

// Result codes of our own for inspectSchema, beside SQLite's.
constexpr int kNewerSchema = 1000;
constexpr int kForeignTable = 1001;

// Looks at what the file holds without changing it. `empty` is set when it has no settings
// table yet (a new database, or one holding only other tables, which are left alone). A
// settings table is accepted whatever its CREATE text says, and beside any other index or
// table, as long as it has the columns the store uses.
Step inspectSchema(sqlite3* db, bool& empty) {
  std::vector<std::string> columns;
  if (Step step = queryColumn(db, "SELECT name FROM pragma_table_info('settings')", columns);
      !step.problem.empty())
    return step;
  empty = columns.empty();
  if (empty) return {};
  for (const char* needed : {"key", "type", "value"})
    if (std::find(columns.begin(), columns.end(), needed) == columns.end())
      return {kForeignTable, std::string("its settings table has no \"") + needed + "\" column"};
  std::vector<std::string> version;
  if (Step step = queryColumn(db, "PRAGMA user_version", version); !step.problem.empty())
    return step;
  const int found = version.empty() ? 0 : std::atoi(version.front().c_str());
  if (found > kSchemaVersion)
    return {kNewerSchema, "it was written by a newer version of the game (schema " +
                              std::to_string(found) + ", this game knows " +
                              std::to_string(kSchemaVersion) + ")"};
  return {};
}

// The first line of what the integrity check found, cut short.
std::string firstLine(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  if (line.size() > 120) line = line.substr(0, 117) + "...";
  return line;
}

// What the file holds, read without changing it: SQLite's quick integrity check, then the
// schema (`empty` as inspectSchema sets it). The first statement that reads the file is where
// a non-database shows itself.
Step checkContents(sqlite3* db, bool& empty) {
  std::vector<std::string> check;
  if (Step step = queryColumn(db, "PRAGMA quick_check", check); !step.problem.empty()) return step;
  if (check.empty() || check.front() != "ok")
    return {SQLITE_CORRUPT,
            "integrity check failed: " + (check.empty() ? "no result" : firstLine(check.front())) +
                (check.size() > 1 ? " (and " + std::to_string(check.size() - 1) + " more)" : "")};
  return inspectSchema(db, empty);
}

// Whether every row of the settings table can be read, whatever else in the file is damaged (a
// free-list page, another table's or an index's page): such a file is salvaged, not dropped.
bool settingsTableReads(sqlite3* db) {
  bool empty = true;
  if (!inspectSchema(db, empty).problem.empty() || empty) return false;
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM settings", -1, &raw, nullptr) !=
      SQLITE_OK)
    return false;
  SqliteStatement statement(raw);
  int code = SQLITE_ROW;
  while ((code = sqlite3_step(raw)) == SQLITE_ROW) {
  }
  return code == SQLITE_DONE;
}

// Sets up a fresh connection and checks what it opened. Nothing is written to the file
// until it has passed, so a file that is set aside keeps the bytes it had.
// In the browser the data folder reaches IndexedDB as a copy of its files after each commit: a
// rollback journal, gone once a commit ends, leaves one consistent file to copy, where a
// write-ahead log leaves two files that must agree.
#ifdef __EMSCRIPTEN__
constexpr const char* kJournalMode = "PRAGMA journal_mode = DELETE";
#else
constexpr const char* kJournalMode = "PRAGMA journal_mode = WAL";
#endif

Step prepareConnection(sqlite3* db, int busyMs) {
  sqlite3_busy_timeout(db, busyMs);
  sqlite3_extended_result_codes(db, 1);
  bool empty = false;
  if (Step step = checkContents(db, empty); !step.problem.empty()) return step;

  std::vector<std::string> mode;
  if (Step step = queryColumn(db, kJournalMode, mode); !step.problem.empty())
    return step;
  // In WAL mode NORMAL keeps every committed write across a crash or kill of the game;
  // only a power cut can drop the last few, and the file stays consistent either way.
  // FULL would add an fsync to every slider movement.
  if (Step step = exec(db, "PRAGMA synchronous = NORMAL"); !step.problem.empty()) return step;
  // Whether a write can start at all (a read-only directory cannot hold the write-ahead log);
  // a lock held by another writer is not a reason to stop.
  if (Step step = exec(db, "BEGIN IMMEDIATE"); !step.problem.empty()) {
    if ((step.code & 0xff) != SQLITE_BUSY && (step.code & 0xff) != SQLITE_LOCKED) return step;
  } else {
    exec(db, "ROLLBACK");
  }
  if (!empty) return {};

  Step created = createSchema(db);
  // Another process may have created it between our look and our write; check theirs.
  if (!created.problem.empty() && (created.code & 0xff) == SQLITE_ERROR) {
    if (Step step = inspectSchema(db, empty); !step.problem.empty() || !empty) return step;
  }
  return created;
}

std::string timestamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

std::filesystem::path withSuffix(const std::filesystem::path& file, const std::string& suffix) {
  std::filesystem::path result = file;
  result += suffix;
  return result;
}

bool nameTaken(const std::filesystem::path& target) {
  std::error_code ignored;
  for (const char* suffix : {"", "-wal", "-shm"})
    if (std::filesystem::exists(withSuffix(target, suffix), ignored)) return true;
  return false;
}

}  // namespace

namespace {

// A URI for sqlite3_open_v2 that names `file` whatever characters its path holds.
std::string fileUri(const std::filesystem::path& file, const char* query) {
  std::string uri = "file:";
  std::error_code noCwd;
  std::filesystem::path full = std::filesystem::absolute(file, noCwd);
  if (noCwd) full = file;
  for (unsigned char c : full.string()) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      static const char* digits = "0123456789ABCDEF";
      uri += '%';
      uri += digits[c >> 4];
      uri += digits[c & 15];
    }
  }
  return uri + "?" + query;
}

// Opens an existing file for reading only (read-only directory or file, newer schema), first as
// a normal reader and, when even that needs to write beside it, as an unchanging file.
OpenResult openForReading(const std::filesystem::path& file, const std::string& why, int busyMs) {
  OpenResult result;
  Step last;
  for (const char* query : {"mode=ro", "immutable=1"}) {
    sqlite3* raw = nullptr;
    const int code = sqlite3_open_v2(
        fileUri(file, query).c_str(), &raw,
        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
        nullptr);
    SqliteDb db(raw);
    if (code != SQLITE_OK) {
      last = {code, std::string("cannot open it: ") + (raw ? sqlite3_errmsg(raw) : "out of memory")};
      continue;
    }
    sqlite3_busy_timeout(db.get(), busyMs);
    sqlite3_extended_result_codes(db.get(), 1);
    bool empty = false;
    last = checkContents(db.get(), empty);
    if (last.code == kNewerSchema) last = {};
    if (!last.problem.empty()) {
      if (isDamageCode(last.code)) break;
      continue;
    }
    result.outcome = empty ? OpenOutcome::Failed : OpenOutcome::ReadOnly;
    result.problem = empty ? why + " and it holds no settings" : why;
    if (!empty) result.db = std::move(db);
    return result;
  }
  result.problem = why + "; reading it failed too (" + last.problem + ")";
  result.outcome = isDamageCode(last.code) ? OpenOutcome::Damaged : OpenOutcome::Failed;
  return result;
}

}  // namespace

OpenResult openFile(const std::filesystem::path& file, int busyMs) {
  OpenResult result;
  std::error_code ignored;
  const bool existed = std::filesystem::exists(file, ignored);
  // A file we may not read is left exactly where it is: it is not damaged.
  if (existed && ::access(file.c_str(), R_OK) != 0) {
    result.problem = std::string("cannot read it (") + std::strerror(errno) + ")";
    return result;
  }
  sqlite3* raw = nullptr;
  const int code = sqlite3_open_v2(
      file.c_str(), &raw,
      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
      nullptr);
  SqliteDb db(raw);
  if (code != SQLITE_OK) {
    const std::string problem =
        std::string("cannot open it: ") + (raw ? sqlite3_errmsg(raw) : "out of memory");
    if (isDamageCode(code)) return {OpenOutcome::Damaged, nullptr, problem};
    if (existed) return openForReading(file, problem, busyMs);
    result.problem = problem;
    return result;
  }
  // A file we turn down must be set aside as it was: closing must not fold its
  // write-ahead log into it. Turned back on once the file is accepted.
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  const bool writable = sqlite3_db_readonly(db.get(), "main") == 0;
  Step step = prepareConnection(db.get(), busyMs);
  if (!step.problem.empty()) {
    if (isDamageCode(step.code)) {
      if (settingsTableReads(db.get())) return {OpenOutcome::Salvage, std::move(db), step.problem};
      return {OpenOutcome::Damaged, nullptr, step.problem};
    }
    // A newer schema, a read-only file or place: keep reading what is there, write nothing.
    if (existed && (step.code == kNewerSchema || !writable || (step.code & 0xff) == SQLITE_READONLY ||
                    (step.code & 0xff) == SQLITE_CANTOPEN || (step.code & 0xff) == SQLITE_IOERR)) {
      db.reset();
      return openForReading(
          file, step.code == kNewerSchema ? step.problem : "cannot write it (" + step.problem + ")",
          busyMs);
    }
    result.problem = step.problem;
    return result;
  }
  if (!writable) {
    db.reset();
    return openForReading(file, "cannot write it (the file is read-only)", busyMs);
  }
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  result.outcome = OpenOutcome::Ready;
  result.db = std::move(db);
  return result;
}

SqliteDb openInMemory() {
  sqlite3* raw = nullptr;
  sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  SqliteDb db(raw);
  if (db) createSchema(db.get());
  return db;
}

std::filesystem::path moveAside(const std::filesystem::path& file, std::error_code& error) {
  const std::filesystem::path base = withSuffix(file, ".corrupt-" + timestamp());
  std::filesystem::path target = base;
  for (int n = 2; nameTaken(target); ++n) target = withSuffix(base, "-" + std::to_string(n));

  error.clear();
  std::filesystem::rename(file, target, error);
  if (error) return {};
  for (const char* suffix : {"-wal", "-shm"}) {
    const std::filesystem::path companion = withSuffix(file, suffix);
    std::error_code ignored;
    if (std::filesystem::exists(companion, ignored)) {
      // A stale -wal left behind would be replayed into the new database.
      std::filesystem::rename(companion, withSuffix(target, suffix), error);
      if (error) return {};
    }
  }
  return target;
}

}  // namespace kb::settings_file
