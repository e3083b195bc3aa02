// The saved-settings store the game reads and writes: string keys to ints and floats, a missing
// key reading 0. The engine holds the store as a service; the SQLite store plugs in here later.
#pragma once
#include <memory>
#include <string>

namespace kb {

class Engine;

class Settings {
 public:
  virtual ~Settings() = default;
  virtual int getInt(const std::string& key) const = 0;
  virtual void setInt(const std::string& key, int value) = 0;
  virtual float getFloat(const std::string& key) const = 0;
  virtual void setFloat(const std::string& key, float value) = 0;
  virtual bool hasKey(const std::string& key) const = 0;

  // Writes between these two (they nest) are kept all together or not at all, even if the
  // game is killed between two of them; every other write is committed on its own at once.
  // Use SettingsBatch rather than calling them.
  virtual void beginBatch() {}
  virtual void endBatch() {}
};

// Holds a batch open for its scope: the writes of one outcome (several keys) become one change.
class SettingsBatch {
 public:
  explicit SettingsBatch(Settings& settings) : settings_(settings) { settings_.beginBatch(); }
  SettingsBatch(const SettingsBatch&) = delete;
  SettingsBatch& operator=(const SettingsBatch&) = delete;
  ~SettingsBatch() { settings_.endBatch(); }

 private:
  Settings& settings_;
};

// The engine's store; an in-memory one until a persistent store is provided.
struct SettingsService {
  std::shared_ptr<Settings> store;
};

Settings& settingsOf(Engine& engine);

}  // namespace kb
