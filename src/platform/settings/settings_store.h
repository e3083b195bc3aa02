// The saved-settings store: a persistent map from string keys to 32-bit ints or floats,
// where all progress of the game lives. Every write is committed before it returns, unless
// another process holds the file: then the change waits in memory (and reads back at once) and
// is committed, with the ones after it in order, as soon as the file is free.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/settings/settings.h"
#include "platform/settings/sqlite_handle.h"

namespace kb {

enum class SettingType { Int, Float };

// How long the store waits for another process's lock on the file (a second copy of the game,
// the settings command). Opening waits long: nothing runs yet. A write waits only a few
// milliseconds, so a frame never stalls on it; past that the change waits its turn in memory.
struct StoreWaits {
  int openMs = 2000;
  int writeMs = 5;
};

struct SettingEntry {
  std::string key;
  SettingType type = SettingType::Int;
  std::int32_t intValue = 0;  // meaningful when type is Int
  float floatValue = 0.0f;    // meaningful when type is Float
};

class SettingsStore : public Settings {
 public:
  // Receives one human-readable line per problem (damaged file, failed write). It is
  // called with the store locked, so it must not call back into the store.
  using ErrorSink = std::function<void(const std::string&)>;

  static constexpr const char* kFileName = "settings.db";

  // Opens `<dataDir>/settings.db`, creating the directory and file as needed. A file that fails
  // its integrity check but whose settings table reads whole has its rows copied into a new
  // file; only one whose settings cannot be read is moved aside with nothing kept (the store
  // starts empty). Either way the old file is kept beside the new one. Anything but a regular
  // file at the store's paths (a FIFO, a link) is left alone and the store lives in memory. A file
  // that can be read but not written (newer schema, read-only place) is read into memory and left
  // as it is; one that cannot be read at all is left as it is and the store lives in memory. Each
  // case gives `onError` one line; this never fails.
  static std::unique_ptr<SettingsStore> open(const std::filesystem::path& dataDir,
                                             ErrorSink onError, StoreWaits waits = {});

  // A store that lives in memory only, for tests and as the last resort.
  SettingsStore();

  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;
  ~SettingsStore();

  // Missing keys, and keys stored with the other type, read as 0. An integer the file holds
  // beyond 32 bits (or as a real) reads as the nearest one the game can hold, with one line
  // to `onError` per key.
  std::int32_t getInt(const std::string& key) const override;
  float getFloat(const std::string& key) const override;
  // Writing replaces any earlier value under the key, whatever its type.
  void setInt(const std::string& key, std::int32_t value) override;
  void setFloat(const std::string& key, float value) override;
  bool hasKey(const std::string& key) const override;
  // A transaction around the batch's writes, committed when the outermost batch ends.
  void beginBatch() override;
  void endBatch() override;

  // The entry under `key` with its type, or nothing when the key is missing.
  std::optional<SettingEntry> find(const std::string& key) const;
  // Every entry, sorted by key (byte order).
  std::vector<SettingEntry> list() const;
  // Deletes every key (and every change still waiting).
  void reset();

  // Commits the changes waiting for the file, in order, in one transaction (a batch among them
  // stays whole); true when none wait any more. Writes try this first by themselves; the game
  // also calls it now and then, so the last change of a session is not left waiting.
  bool retryPending();
  std::size_t pendingWrites() const;

  // Called after every committed write (a write outside a batch, the end of a batch, a
  // reset), with the store locked: the web build flushes the file to IndexedDB there.
  void onCommitted(std::function<void()> hook) { onCommitted_ = std::move(hook); }

  // False for an in-memory store: nothing written survives it.
  bool isPersistent() const { return !file_.empty(); }
  // The database file, or empty for an in-memory store.
  const std::filesystem::path& file() const { return file_; }
  // The file an in-memory store was filled from when that file could be read but not written
  // (a newer schema, a read-only place); empty otherwise.
  const std::filesystem::path& readFrom() const { return readFrom_; }

 private:
  struct Key {
    explicit Key() = default;
  };

 public:
  // Used by open(); Key keeps it out of reach of other callers.
  SettingsStore(Key, SqliteDb db, std::filesystem::path file, ErrorSink onError,
                StoreWaits waits = {});

 private:
  void prepareStatements();
  void copyFrom(const std::vector<SettingEntry>& entries);  // in one batch
  sqlite3_stmt* lookUp(const std::string& key) const;       // stepped to its row, or null
  SettingEntry readEntry(sqlite3_stmt* row, int typeColumn, std::string key) const;
  void reportRead(const std::string& key, std::int32_t value, const std::string& problem) const;
  void write(const std::string& key, SettingType type, std::int32_t intValue, float floatValue);
  void reportWrite(int code, const std::string& what);
  // A change that waits for the file.
  void keep(const std::string& key, SettingType type, std::int32_t intValue, float floatValue);
  const SettingEntry* waiting(const std::string& key) const;  // the latest waiting change
  bool commitWaiting();                                       // with the store locked
  bool stepUpsert(const SettingEntry& entry, int& code);

  mutable std::mutex mutex_;
  SqliteDb db_;  // declared before the statements, which must be finalised first
  SqliteStatement select_;
  SqliteStatement upsert_;
  SqliteStatement selectAll_;
  SqliteStatement deleteAll_;
  std::filesystem::path file_;
  std::filesystem::path readFrom_;
  ErrorSink onError_;
  mutable std::set<std::string> readProblems_;  // keys whose stored value was reported
  std::function<void()> onCommitted_;
  bool writesFailing_ = false;
  StoreWaits waits_;
  std::vector<SettingEntry> pending_;  // changes waiting for the file, oldest first
  bool batchWaits_ = false;            // the open batch's writes wait with them
  int batchDepth_ = 0;
  bool batchOpen_ = false;  // the transaction began (it may not have, on a locked file)
};

}  // namespace kb
