#include "levelplay/stored_cash.h"

#include <sstream>
#include <string>

#include "platform/core/log.h"
#include "platform/settings/settings.h"
#include "progress/progress_keys.h"

namespace kb {

namespace {

// What is wrong with the stored cash, or "" when nothing is.
std::string damage(const Settings& settings) {
  const int v = settings.getInt(keys::Cash);
  if (v < 0) return "holds " + std::to_string(v) + ", below 0";
  // A float under an integer key reads 0 as an integer and its value as a float.
  if (v == 0) {
    const float f = settings.getFloat(keys::Cash);
    if (f != 0.0f) {
      std::ostringstream s;
      s << "holds " << f << " as a decimal number, not a whole one";
      return s.str();
    }
  }
  return "";
}

}  // namespace

int storedCash(const Settings& settings) {
  return damage(settings).empty() ? settings.getInt(keys::Cash) : 0;
}

int readCash(const Settings& settings, Log& log, const char* who) {
  const std::string wrong = damage(settings);
  if (wrong.empty()) return settings.getInt(keys::Cash);
  log.error(std::string(who) + ": " + keys::Cash + " " + wrong + "; reading 0");
  return 0;
}

}  // namespace kb
