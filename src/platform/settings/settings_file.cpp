#include "platform/settings/settings_file.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <utility>
#include <vector>

namespace kb::settings_file {
namespace {

// The stored text of this statement is compared verbatim on open, so any change here
// needs a migration (and a new user_version) rather than an edit.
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
constexpr int kBusyTimeoutMs = 2000;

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

// Looks at what the file holds without changing it. `empty` is set for a new database.
Step inspectSchema(sqlite3* db, bool& empty) {
  std::vector<std::string> objects;
  if (Step step =
          queryColumn(db, "SELECT type || ' ' || name || ' ' || sql FROM sqlite_schema", objects);
      !step.problem.empty())
    return step;
  empty = objects.empty();
  if (empty) return {};
  const std::string expected = std::string("table settings ") + kSchemaSql;
  if (objects.size() != 1 || objects.front() != expected)
    return {SQLITE_CORRUPT, "it does not hold the expected settings table"};
  std::vector<std::string> version;
  if (Step step = queryColumn(db, "PRAGMA user_version", version); !step.problem.empty())
    return step;
  if (version.empty() || version.front() != std::to_string(kSchemaVersion))
    return {SQLITE_CORRUPT,
            "unexpected schema version " + (version.empty() ? "?" : version.front())};
  return {};
}

// Sets up a fresh connection and checks what it opened. Nothing is written to the file
// until it has passed, so a file that is set aside keeps the bytes it had.
Step prepareConnection(sqlite3* db) {
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  sqlite3_extended_result_codes(db, 1);
  // The first statement that reads the file is where a non-database shows itself.
  std::vector<std::string> check;
  if (Step step = queryColumn(db, "PRAGMA quick_check", check); !step.problem.empty()) return step;
  if (check.empty() || check.front() != "ok")
    return {SQLITE_CORRUPT,
            "integrity check failed: " + (check.empty() ? "no result" : check.front())};
  bool empty = false;
  if (Step step = inspectSchema(db, empty); !step.problem.empty()) return step;

  std::vector<std::string> mode;
  if (Step step = queryColumn(db, "PRAGMA journal_mode = WAL", mode); !step.problem.empty())
    return step;
  // In WAL mode NORMAL keeps every committed write across a crash or kill of the game;
  // only a power cut can drop the last few, and the file stays consistent either way.
  // FULL would add an fsync to every slider movement.
  if (Step step = exec(db, "PRAGMA synchronous = NORMAL"); !step.problem.empty()) return step;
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

OpenResult openFile(const std::filesystem::path& file) {
  OpenResult result;
  std::error_code ignored;
  const bool existed = std::filesystem::exists(file, ignored);
  sqlite3* raw = nullptr;
  const int code =
      sqlite3_open_v2(file.c_str(), &raw,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  SqliteDb db(raw);
  if (code != SQLITE_OK) {
    result.problem =
        std::string("cannot open it: ") + (raw ? sqlite3_errmsg(raw) : "out of memory");
    // A file we cannot open at all is as lost to us as a damaged one.
    result.outcome =
        existed && (code & 0xff) == SQLITE_CANTOPEN ? OpenOutcome::Damaged : OpenOutcome::Failed;
    if (isDamageCode(code)) result.outcome = OpenOutcome::Damaged;
    return result;
  }
  // A file we turn down must be set aside as it was: closing must not fold its
  // write-ahead log into it. Turned back on once the file is accepted.
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  Step step = prepareConnection(db.get());
  if (!step.problem.empty()) {
    result.problem = step.problem;
    result.outcome = isDamageCode(step.code) ? OpenOutcome::Damaged : OpenOutcome::Failed;
    return result;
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
