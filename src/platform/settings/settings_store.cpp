/*
 * Keeps settings in an SQLite table and falls back to a database in memory when the file cannot be
 * used. A read looks first at the changes still waiting in pending_, then at the table. A write
 * goes straight to the table, or joins pending_ when another process holds the file; waiting
 * changes are later committed in order, as one transaction. Public operations take mutex_, while
 * helpers such as lookUp, waiting, keep, stepUpsert and commitWaiting take no lock and expect the
 * caller to hold it. Failures reach the owner through onError_, not return values.
 */
#include "platform/settings/settings_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/checks/input_checks.h"
#include "platform/checks/output_file.h"
#include "platform/settings/settings_file.h"

namespace kb {
namespace {

constexpr const char* kIntType = "int";
constexpr const char* kFloatType = "float";

// The persistent flag tells SQLite that the statement will be kept and reused. When preparing
// fails, raw stays null, and the users of the handle test for that.
SqliteStatement prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  return SqliteStatement(raw);
}

// Resets a statement when the scope ends, so no read keeps a transaction open.
class ResetOnExit {
 public:
  explicit ResetOnExit(sqlite3_stmt* statement) : statement_(statement) {}
  ResetOnExit(const ResetOnExit&) = delete;
  ResetOnExit& operator=(const ResetOnExit&) = delete;
  ~ResetOnExit() {
    if (statement_) {
      // The reset comes before the bindings are cleared, as SQLite refuses to change the bindings
      // of a statement that is still running.
      sqlite3_reset(statement_);
      sqlite3_clear_bindings(statement_);
    }
  }

 private:
  sqlite3_stmt* statement_;
};

// A NULL column gives a null pointer, which matches no text.
bool columnIs(sqlite3_stmt* statement, int column, const char* text) {
  const unsigned char* value = sqlite3_column_text(statement, column);
  return value && std::strcmp(reinterpret_cast<const char*>(value), text) == 0;
}

float columnFloat(sqlite3_stmt* statement, int column, std::string* problem) {
  // SQLite cannot hold a NaN; it is written as NULL and comes back as NaN.
  if (sqlite3_column_type(statement, column) == SQLITE_NULL)
    return std::numeric_limits<float>::quiet_NaN();
  // A file whose table lacks our checks may hold anything: a value no float can hold reads as
  // the missing-key default, and `problem` says what was there.
  const double v = sqlite3_column_double(statement, column);
  // Infinity is a value a float can hold. It has to leave here, because the range check below
  // would turn it into 0.
  if (std::isinf(v)) return static_cast<float>(v);
  // Compared while still a double, since converting an out-of-range double to float is undefined.
  // A stored 1e39 is above the float limit of about 3.4e38, so it reads as 0 with a problem.
  if (std::fabs(v) > std::numeric_limits<float>::max()) {
    *problem = "holds " + std::to_string(v) + ", beyond what a real setting can hold";
    return 0.0f;
  }
  return static_cast<float>(v);
}

// An integer setting as the game can hold it: 32 bits. A file written by something else may
// hold more (a cash of 10^12), a real or text: those read as the nearest integer the game can
// hold (0 for text), and `problem` says what was there.
struct IntRead {
  std::int32_t value = 0;
  std::string problem;
};

IntRead columnInt(sqlite3_stmt* statement, int column) {
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  // Takes both 64-bit integers and doubles, and compares before it casts, because casting an
  // out-of-range double is undefined. 1000000000000 becomes 2147483647 and sets the problem; 250
  // passes unchanged with no problem.
  auto clamped = [&](auto v, const std::string& what) {
    IntRead r;
    r.value = v < kMin ? kMin : v > kMax ? kMax : static_cast<std::int32_t>(v);
    if (v < kMin || v > kMax)
      r.problem = "holds " + what + ", beyond what an integer setting can hold (32 bits)";
    return r;
  };
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: {
      const sqlite3_int64 v = sqlite3_column_int64(statement, column);
      return clamped(v, std::to_string(v));
    }
    case SQLITE_FLOAT: {
      const double v = sqlite3_column_double(statement, column);
      // A NaN is neither below kMin nor above kMax, so without this test it would get through the
      // clamp to the cast.
      if (std::isnan(v)) return {0, "holds a real that is not a number, not an integer"};
      // The fraction is dropped before the range check: 3.7 reads as 3, -3.7 as -3, and
      // 2147483647.5 still fits as 2147483647. A real that fits is reported all the same, because
      // the row's type says int.
      IntRead r = clamped(std::trunc(v), std::to_string(v));
      if (r.problem.empty()) r.problem = "holds the real " + std::to_string(v) + ", not an integer";
      return r;
    }
    default:
      return {0, "holds text or nothing, not an integer"};
  }
}

// Extended result codes carry the primary code in their low byte, so the mask makes variants of
// busy and locked count too.
bool isBusy(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

}  // namespace

// Each way out returns a store, so callers need no null check: one on the file, or one in memory
// when the file cannot be used. The file is tried once, and openFile's outcome then chooses
// between using it, copying its rows, or setting it aside and starting a new one.
std::unique_ptr<SettingsStore> SettingsStore::open(const std::filesystem::path& dataDir,
                                                   ErrorSink onError, StoreWaits waits) {
  // Refers to onError itself, so it must not be called after onError has been moved into a store.
  // That is why inMemory and the branches below report first and build the store afterwards.
  auto report = [&](const std::string& line) {
    if (onError) onError(line);
  };
  auto inMemory = [&](const std::string& line) {
    report(line + "; settings are kept in memory only this run");
    return std::make_unique<SettingsStore>(Key{}, settings_file::openInMemory(),
                                           std::filesystem::path{}, std::move(onError));
  };

  std::error_code error;
  // A directory that already exists is not an error here.
  std::filesystem::create_directories(dataDir, error);
  if (error)
    return inMemory("settings: cannot create the data directory " + dataDir.string() + " (" +
                    error.message() + ")");

  const std::filesystem::path file = dataDir / kFileName;
  // SQLite would follow a link and block on a FIFO, here or at its journal and log beside it.
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
    // The empty suffix checks the database file itself; a missing file passes, since openFile
    // creates it.
    std::filesystem::path companion = file;
    companion += suffix;
    if (std::string kind = checks::checkRegularOrMissing(companion); !kind.empty())
      return inMemory("settings: cannot use " + companion.string() + " (it " + kind +
                      "); it is left as it is");
  }
  settings_file::OpenResult opened = settings_file::openFile(file, waits.openMs);
  if (opened.outcome == settings_file::OpenOutcome::Failed)
    return inMemory("settings: cannot use " + file.string() + " (" + opened.problem +
                    "); it is left as it is");
  if (opened.outcome == settings_file::OpenOutcome::ReadOnly) {
    // Everything it holds is read into memory; nothing is written back to it.
    report("settings: " + file.string() + ": " + opened.problem +
           "; its settings are read, and changes are kept in memory only this run");
    auto copy = std::make_unique<SettingsStore>(Key{}, settings_file::openInMemory(),
                                                std::filesystem::path{}, std::move(onError));
    // The temporary store lives only for this statement: it lists the rows over the read-only
    // connection, which it owns. It has no sink, so values that had to be adjusted on reading are
    // copied without a message.
    copy->copyFrom(SettingsStore(Key{}, std::move(opened.db), file, nullptr).list());
    copy->readFrom_ = file;
    return copy;
  }

  if (opened.outcome == settings_file::OpenOutcome::Salvage) {
    // The settings read whole: they go into a new file, and the damaged one is kept beside it.
    const std::vector<SettingEntry> rows =
        SettingsStore(Key{}, std::move(opened.db), file, nullptr).list();
    const std::string damage = "settings: " + file.string() + " is damaged (" + opened.problem +
                               ") but its " + std::to_string(rows.size()) + " settings read whole";
    // The rows must be in memory and the temporary store gone by now, as the rename takes the file
    // away from its name and openFile then creates a new database there.
    const std::filesystem::path movedTo = settings_file::moveAside(file, error);
    // Stays at its default outcome, Failed, when the move did not work.
    settings_file::OpenResult fresh;
    if (!error) fresh = settings_file::openFile(file, waits.openMs);
    if (error || fresh.outcome != settings_file::OpenOutcome::Ready) {
      auto copy = inMemory(damage + "; " +
                           (error ? "it could not be moved aside (" + error.message() + ")"
                                  : "a new file could not be made (" + fresh.problem + ")") +
                           "; they are read");
      copy->copyFrom(rows);
      return copy;
    }
    // Passes a copy of onError, not a move, because the report below still needs it.
    auto store = std::make_unique<SettingsStore>(Key{}, std::move(fresh.db), file, onError, waits);
    store->copyFrom(rows);
    report(damage + "; they were copied into a new file and the old one moved to " +
           movedTo.string());
    return store;
  }

  if (opened.outcome == settings_file::OpenOutcome::Damaged) {
    const std::string damage =
        "settings: " + file.string() + " is damaged (" + opened.problem + ")";
    const std::filesystem::path movedTo = settings_file::moveAside(file, error);
    if (error) return inMemory(damage + " and could not be moved aside (" + error.message() + ")");
    settings_file::OpenResult fresh = settings_file::openFile(file, waits.openMs);
    if (fresh.outcome != settings_file::OpenOutcome::Ready)
      return inMemory(damage + "; moved it to " + movedTo.string() +
                      " but a new file could not be made (" + fresh.problem + ")");
    report(damage + "; moved it to " + movedTo.string() + " and started from defaults");
    // The new database takes the place of the damaged one, and the return below serves both this
    // case and a file that opened cleanly the first time.
    opened = std::move(fresh);
  }
  return std::make_unique<SettingsStore>(Key{}, std::move(opened.db), file, std::move(onError),
                                         waits);
}

// The batch makes the copy one change: either all rows arrive or none. setInt and setFloat lock
// for themselves, so no lock is taken here.
void SettingsStore::copyFrom(const std::vector<SettingEntry>& entries) {
  SettingsBatch batch(*this);
  for (const SettingEntry& entry : entries) {
    if (entry.type == SettingType::Int)
      setInt(entry.key, entry.intValue);
    else
      setFloat(entry.key, entry.floatValue);
  }
}

// A store with no file and no sink: its contents end with the object.
SettingsStore::SettingsStore() : db_(settings_file::openInMemory()) {
  prepareStatements();
}

// `db` may be null, for instance when memory ran out; the store then has no statements, and its
// operations handle that one by one.
SettingsStore::SettingsStore(Key, SqliteDb db, std::filesystem::path file, ErrorSink onError,
                             StoreWaits waits)
    : db_(std::move(db)), file_(std::move(file)), onError_(std::move(onError)), waits_(waits) {
  // Writes from the game wait a few milliseconds for another process's lock, not seconds.
  if (db_) sqlite3_busy_timeout(db_.get(), waits_.writeMs);
  prepareStatements();
}

// Makes a last attempt to write what still waits. With nothing waiting it leaves at once, which is
// also the path of the short-lived stores that open() uses to list rows.
SettingsStore::~SettingsStore() {
  std::lock_guard lock(mutex_);
  if (pending_.empty() || !db_) return;
  // The game is ending: the last changes may wait as long as opening does.
  sqlite3_busy_timeout(db_.get(), waits_.openMs);
  const std::size_t count = pending_.size();
  if (!commitWaiting() && onError_)
    onError_("settings: " + std::to_string(count) + " changes could not be written to " +
             file_.string() + " (another process holds it); they are lost");
}

void SettingsStore::prepareStatements() {
  // Without a database the statements stay null: reads then find no key, and writes are reported
  // as failed.
  if (!db_) return;
  select_ = prepare(db_.get(), "SELECT type, value FROM settings WHERE key = ?1");
  // Storing an existing key replaces its type along with its value, so setFloat on an int key
  // makes it a float key.
  upsert_ = prepare(db_.get(),
                    "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3) "
                    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value");
  // SQLite's default order compares keys byte by byte, as std::string does. list() depends on this
  // when it merges waiting changes by binary search.
  selectAll_ = prepare(db_.get(), "SELECT key, type, value FROM settings ORDER BY key");
  deleteAll_ = prepare(db_.get(), "DELETE FROM settings");
}

// Returns the statement standing on the key's row, or null. The row is readable only until the
// statement is reset, so each caller sets up its ResetOnExit before calling. A step that ends in
// an error also gives null and so looks like a missing key.
sqlite3_stmt* SettingsStore::lookUp(const std::string& key) const {
  sqlite3_stmt* statement = select_.get();
  if (!statement) return nullptr;
  sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  return sqlite3_step(statement) == SQLITE_ROW ? statement : nullptr;
}

// A waiting change hides the row in the file even when its type differs: with a float waiting for
// the key, this gives 0 whatever int the table still holds.
std::int32_t SettingsStore::getInt(const std::string& key) const {
  std::lock_guard lock(mutex_);
  if (const SettingEntry* w = waiting(key)) return w->type == SettingType::Int ? w->intValue : 0;
  // Made before the lookup, so that the early return for a missing key or another type resets the
  // statement too.
  ResetOnExit reset(select_.get());
  sqlite3_stmt* row = lookUp(key);
  if (!row || !columnIs(row, 0, kIntType)) return 0;
  const IntRead read = columnInt(row, 1);
  if (!read.problem.empty()) reportRead(key, read.value, read.problem);
  return read.value;
}

float SettingsStore::getFloat(const std::string& key) const {
  std::lock_guard lock(mutex_);
  if (const SettingEntry* w = waiting(key))
    return w->type == SettingType::Float ? w->floatValue : 0.0f;
  ResetOnExit reset(select_.get());
  sqlite3_stmt* row = lookUp(key);
  if (!row || !columnIs(row, 0, kFloatType)) return 0.0f;
  std::string problem;
  const float value = columnFloat(row, 1, &problem);
  // The one problem columnFloat reports goes with the value 0, so 0 is what the message names.
  if (!problem.empty()) reportRead(key, 0, problem);
  return value;
}

// Asks only whether the key exists; getInt on a float key gives 0 although this returns true.
bool SettingsStore::hasKey(const std::string& key) const {
  std::lock_guard lock(mutex_);
  if (waiting(key)) return true;
  ResetOnExit reset(select_.get());
  return lookUp(key) != nullptr;
}

// Leaves the batch in one of two working states: batchOpen_, where writes go into an open
// transaction, or batchWaits_, where they gather in pending_ until endBatch.
void SettingsStore::beginBatch() {
  std::lock_guard lock(mutex_);
  // The depth is counted even without a database, so that each endBatch still finds its partner.
  // Only the outermost call starts anything.
  if (batchDepth_++ > 0 || !db_) return;
  // Behind changes that wait already, the batch waits with them, so the order holds.
  if (!pending_.empty() && !commitWaiting()) {
    batchWaits_ = true;
    return;
  }
  // IMMEDIATE takes the write lock now, so a busy file shows here, before any of the batch's
  // writes, and not halfway through them.
  const int code = sqlite3_exec(db_.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  batchOpen_ = code == SQLITE_OK;
  batchWaits_ = isBusy(code);  // another process holds the file: the batch's writes wait, whole
}

void SettingsStore::endBatch() {
  std::lock_guard lock(mutex_);
  // A call without a matching beginBatch is ignored, and inner ends only count down.
  if (batchDepth_ == 0 || --batchDepth_ > 0) return;
  if (batchWaits_) {
    batchWaits_ = false;
    // If the file is still held, the changes stay in pending_ and the next write, batch or
    // retryPending tries them again.
    commitWaiting();
    return;
  }
  if (!batchOpen_) return;
  batchOpen_ = false;
  const int code = sqlite3_exec(db_.get(), "COMMIT", nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) {
    // Reported before the rollback, because the message text comes from the connection's latest
    // call.
    reportWrite(code, "committing a group of changes");
    sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
  } else if (onCommitted_) {
    // Runs once for the whole batch, with the lock still held; reportWrite holds it back for the
    // single writes inside.
    onCommitted_();
  }
}

void SettingsStore::setInt(const std::string& key, std::int32_t value) {
  // The last argument belongs to the other type; stepUpsert picks the field by type and ignores
  // it.
  write(key, SettingType::Int, value, 0.0f);
}

void SettingsStore::setFloat(const std::string& key, float value) {
  write(key, SettingType::Float, 0, value);
}

// Chooses between writing now and waiting. Once anything waits, a later change must queue behind
// it: written directly, it would be overwritten by the older value when the queue is committed.
void SettingsStore::write(const std::string& key, SettingType type, std::int32_t intValue,
                          float floatValue) {
  std::lock_guard lock(mutex_);
  // The whole batch waits, so nothing is tried before endBatch.
  if (batchWaits_) return keep(key, type, intValue, floatValue);
  if (!pending_.empty()) {
    // Behind the ones waiting: this change joins them, and they all go if the file is free.
    keep(key, type, intValue, floatValue);
    if (batchDepth_ == 0) commitWaiting();
    return;
  }
  int code = SQLITE_ERROR;
  if (!stepUpsert(SettingEntry{key, type, intValue, floatValue}, code))
    return reportWrite(SQLITE_ERROR, "writing " + key);
  // Outside a batch the step is its own committed transaction.
  if (isBusy(code) && !batchOpen_) return keep(key, type, intValue, floatValue);
  // Takes success as well as failure: reportWrite tells them apart by the code.
  reportWrite(code, "writing " + key);
}

// Returns false only when there is no prepared statement. Otherwise `code` holds SQLite's result,
// SQLITE_DONE on success, and the caller decides whether to wait, report or roll back.
bool SettingsStore::stepUpsert(const SettingEntry& entry, int& code) {
  sqlite3_stmt* statement = upsert_.get();
  if (!statement) return false;
  ResetOnExit reset(statement);
  sqlite3_bind_text(statement, 1, entry.key.data(), static_cast<int>(entry.key.size()),
                    SQLITE_TRANSIENT);
  if (entry.type == SettingType::Int) {
    // The type names are constants that outlive the statement, so SQLite may use them in place;
    // the key above is copied.
    sqlite3_bind_text(statement, 2, kIntType, -1, SQLITE_STATIC);
    sqlite3_bind_int(statement, 3, entry.intValue);
  } else {
    sqlite3_bind_text(statement, 2, kFloatType, -1, SQLITE_STATIC);
    // NaN is bound as NULL on purpose, matching columnFloat, and the table accepts NULL for a
    // float. Other floats widen to double exactly and so come back unchanged.
    if (std::isnan(entry.floatValue))
      sqlite3_bind_null(statement, 3);
    else
      sqlite3_bind_double(statement, 3, entry.floatValue);
  }
  code = sqlite3_step(statement);
  return true;
}

void SettingsStore::keep(const std::string& key, SettingType type, std::int32_t intValue,
                         float floatValue) {
  // One line when changes start to wait, not one per slider movement.
  if (pending_.empty() && !writesFailing_ && onError_)
    onError_("settings: " + file_.string() +
             " is held by another process; changes are kept and written once it is free");
  // Shared with reportWrite: while it is set, neither announces further trouble. A successful
  // write or commit clears it.
  writesFailing_ = true;
  // Changes to the same key are not merged. Three slider movements add three entries, and
  // replaying them in order leaves the last value.
  pending_.push_back(SettingEntry{key, type, intValue, floatValue});
}

// Searches from the newest entry back: with 3 and then 5 waiting for a key, it finds 5. The
// pointer leads into pending_, so it is good only until that list changes and while the lock is
// held.
const SettingEntry* SettingsStore::waiting(const std::string& key) const {
  for (auto it = pending_.rbegin(); it != pending_.rend(); ++it)
    if (it->key == key) return &*it;
  return nullptr;
}

// Writes the queue as one transaction. On failure the queue is left as it was for a later try;
// true means nothing waits any more. It must run outside an open batch, since SQLite does not nest
// BEGIN.
bool SettingsStore::commitWaiting() {
  if (pending_.empty()) return true;
  if (sqlite3_exec(db_.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
    return false;
  for (const SettingEntry& entry : pending_) {
    int code = SQLITE_ERROR;
    if (!stepUpsert(entry, code) || code != SQLITE_DONE) {
      // Undoes the entries already stepped too; they are all still in pending_ and will be written
      // again.
      sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
      return false;
    }
  }
  if (sqlite3_exec(db_.get(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    // A COMMIT refused as busy leaves the transaction open, and the next BEGIN would then fail.
    sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }
  // Emptied only after the COMMIT has succeeded, so a failure before this point loses no change.
  pending_.clear();
  writesFailing_ = false;
  if (onCommitted_) onCommitted_();
  return true;
}

// Lets the owner try the waiting changes without making a new write. Returns true when nothing is
// left waiting.
bool SettingsStore::retryPending() {
  std::lock_guard lock(mutex_);
  if (batchDepth_ > 0) return pending_.empty();  // the batch's end commits them
  return commitWaiting();
}

// Counts changes, not keys: three waiting writes to one key count as three.
std::size_t SettingsStore::pendingWrites() const {
  std::lock_guard lock(mutex_);
  return pending_.size();
}

// Expects the value in the column right after the type: typeColumn is 0 for the single-key query
// and 1 for the full list, where the key comes first. A type other than "int" is read as a float.
SettingEntry SettingsStore::readEntry(sqlite3_stmt* row, int typeColumn, std::string key) const {
  SettingEntry entry;
  entry.key = std::move(key);
  if (columnIs(row, typeColumn, kIntType)) {
    const IntRead read = columnInt(row, typeColumn + 1);
    if (!read.problem.empty()) reportRead(entry.key, read.value, read.problem);
    entry.intValue = read.value;
  } else {
    entry.type = SettingType::Float;
    std::string problem;
    entry.floatValue = columnFloat(row, typeColumn + 1, &problem);
    if (!problem.empty()) reportRead(entry.key, 0, problem);
  }
  return entry;
}

// Unlike the getters, returns the entry with its stored type, and nullopt when the key is missing.
std::optional<SettingEntry> SettingsStore::find(const std::string& key) const {
  std::lock_guard lock(mutex_);
  if (const SettingEntry* w = waiting(key)) return *w;
  ResetOnExit reset(select_.get());
  sqlite3_stmt* row = lookUp(key);
  if (!row) return std::nullopt;
  return readEntry(row, 0, key);
}

std::vector<SettingEntry> SettingsStore::list() const {
  std::lock_guard lock(mutex_);
  std::vector<SettingEntry> entries;
  sqlite3_stmt* statement = selectAll_.get();
  if (!statement) return entries;
  ResetOnExit reset(statement);
  while (sqlite3_step(statement) == SQLITE_ROW) {
    // Key and length are fetched separately, so a zero byte inside a key does not cut it short.
    // The bytes are copied into the entry before the next step makes the pointer invalid.
    const auto* key = static_cast<const char*>(sqlite3_column_blob(statement, 0));
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, 0));
    entries.push_back(readEntry(statement, 1, std::string(key ? key : "", size)));
  }
  // Waiting changes read as written.
  for (const SettingEntry& w : pending_) {
    // Keeps the list sorted while merging: stored a and c with b waiting give a, b, c. As pending_
    // runs from oldest to newest, a later change to the same key replaces the earlier one.
    auto at =
        std::lower_bound(entries.begin(), entries.end(), w.key,
                         [](const SettingEntry& e, const std::string& k) { return e.key < k; });
    if (at != entries.end() && at->key == w.key)
      *at = w;
    else
      entries.insert(at, w);
  }
  return entries;
}

void SettingsStore::reset() {
  std::lock_guard lock(mutex_);
  // Waiting changes go first; committed after the delete, they would bring their keys back.
  pending_.clear();
  sqlite3_stmt* statement = deleteAll_.get();
  if (!statement) return reportWrite(SQLITE_ERROR, "deleting all settings");
  ResetOnExit reset(statement);
  reportWrite(sqlite3_step(statement), "deleting all settings");
}

// A stored cash of 1000000000000 is reported as reading as 2147483647. Without a sink the key is
// not remembered either, as the test for the sink comes first.
void SettingsStore::reportRead(const std::string& key, std::int32_t value,
                               const std::string& problem) const {
  // Once per key and run: the game may read it every frame.
  if (!onError_ || !readProblems_.insert(key).second) return;
  onError_("settings: " + checks::quoted(key) + " " + problem + "; it reads as " +
           std::to_string(value));
}

// Judges the result of a single step: SQLITE_DONE is success, anything else a lost change. Call it
// before any other use of the connection, since the message takes SQLite's latest error text.
void SettingsStore::reportWrite(int code, const std::string& what) {
  if (code == SQLITE_DONE) {
    // After a success the next failure is announced again.
    writesFailing_ = false;
    // Inside a batch nothing is committed until the batch ends.
    if (batchDepth_ == 0 && onCommitted_) onCommitted_();
    return;
  }
  // One line when writes start failing, not one per slider movement of a full disk.
  if (writesFailing_) return;
  writesFailing_ = true;
  if (onError_)
    onError_("settings: " + what + " failed (" + (db_ ? sqlite3_errmsg(db_.get()) : "no database") +
             "); the change is lost");
}

}  // namespace kb
