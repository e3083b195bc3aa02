/*
 * Checks a recording's JSON header field by field and builds a SessionHeader only once all of them
 * pass. The first failure stops the check, puts its reason in why and returns nothing. The version
 * goes out separately and may be set even when a later field is refused.
 */
#include "app/session_header_check.h"

#include <nlohmann/json.hpp>

#include "platform/checks/input_checks.h"

namespace kb {

std::optional<SessionHeader> checkedSessionHeader(const nlohmann::json& j, const char* format,
                                                  std::string& why, int& version) {
  auto refuse = [&](std::string text) -> std::optional<SessionHeader> {
    why = std::move(text);
    return std::nullopt;
  };
  if (!j.is_object() || !j.contains("format") || j["format"] != format)
    return refuse("not a session recording (no \"format\": \"" + std::string(format) + "\")");
  version = 0;
  // A missing version leaves 0 in the output. The range is tested last because readInt32 fills the
  // number in.
  if (!j.contains("version") || !checks::readInt32(j["version"], version).empty() ||
      version < 1 || version > kSessionFormatVersion)
    return refuse("format version " +
                  (j.contains("version") ? j["version"].dump().substr(0, 40)
                                         : std::string("missing")) +
                  " is not 1 to " + std::to_string(kSessionFormatVersion));
  if (!j.contains("scene") || !j["scene"].is_string() || j["scene"].get<std::string>().empty())
    return refuse("the header needs a \"scene\"");
  const std::string scene = j["scene"].get<std::string>();
  if (std::string bad = checks::checkFileName(scene + ".json"); !bad.empty())
    return refuse("the scene name " + checks::quoted(scene) + " " + bad);
  int level = 0;
  // The integer test refuses 3.0 as well as text. Level 0 is allowed: runGame then stores no
  // level.
  if (!j.contains("level") || !j["level"].is_number_integer() ||
      !checks::readInt32(j["level"], level).empty() || level < 0 || level > kSessionMaxLevel)
    return refuse(
        "the header needs a whole-number \"level\" from 0 to " + std::to_string(kSessionMaxLevel) +
        (j.contains("level") ? ", not " + j["level"].dump().substr(0, 40) : std::string()));
  if (j.contains("autoplay") && !j["autoplay"].is_boolean())
    return refuse("\"autoplay\" must be true or false");
  SessionHeader h;
  h.scene = scene;
  h.level = level;
  // value() throws on a wrong type, so the boolean test above must come first; a missing field
  // gives false.
  h.autoplay = j.value("autoplay", false);
  return h;
}

}  // namespace kb
