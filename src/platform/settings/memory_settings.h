// A saved-settings store that lives only as long as the process: the default, and the tests' store.
#pragma once
#include <map>
#include <string>

#include "platform/settings/settings.h"

namespace kb {

class MemorySettings : public Settings {
 public:
  int getInt(const std::string& key) const override;
  void setInt(const std::string& key, int value) override;
  float getFloat(const std::string& key) const override;
  void setFloat(const std::string& key, float value) override;
  bool hasKey(const std::string& key) const override;
  void clear();

 private:
  std::map<std::string, int> ints_;
  std::map<std::string, float> floats_;
};

}  // namespace kb
