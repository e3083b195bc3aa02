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
};

// The engine's store; an in-memory one until a persistent store is provided.
struct SettingsService {
  std::shared_ptr<Settings> store;
};

Settings& settingsOf(Engine& engine);

}  // namespace kb
