/*
 * Keeps ints and floats in two maps, with a key in at most one of them, and hands out the engine's
 * store, creating one of these if none was provided.
 */
#include "platform/settings/memory_settings.h"

#include "platform/core/engine.h"

namespace kb {

int MemorySettings::getInt(const std::string& key) const {
  auto it = ints_.find(key);
  return it == ints_.end() ? 0 : it->second;
}

void MemorySettings::setInt(const std::string& key, int value) {
  // A key has one type at a time: after setFloat("a", 0.5f), setInt("a", 3) makes getFloat("a")
  // read 0 again.
  floats_.erase(key);
  ints_[key] = value;
}

float MemorySettings::getFloat(const std::string& key) const {
  auto it = floats_.find(key);
  return it == floats_.end() ? 0.0f : it->second;
}

void MemorySettings::setFloat(const std::string& key, float value) {
  ints_.erase(key);
  floats_[key] = value;
}

bool MemorySettings::hasKey(const std::string& key) const { return ints_.count(key) || floats_.count(key); }

void MemorySettings::clear() {
  ints_.clear();
  floats_.clear();
}

Settings& settingsOf(Engine& engine) {
  auto& service = engine.service<SettingsService>();
  // The fallback stays in the service, so later calls share it; a store provided after that does
  // not receive what was written here.
  if (!service.store) service.store = std::make_shared<MemorySettings>();
  return *service.store;
}

}  // namespace kb
