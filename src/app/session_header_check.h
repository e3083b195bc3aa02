// The checks on a session file's first line: a recording cannot start the game in a scene that
// is not a scene name, nor store a level, version or flag that is out of range.
#pragma once
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "app/session_recording.h"

namespace kb {

// Levels a header may name: 0 (none stored) up to the last level.
inline constexpr int kSessionMaxLevel = 10;

// nullopt with the reason in `why`; `version` gets the file's format version (1 to the
// current one).
std::optional<SessionHeader> checkedSessionHeader(const nlohmann::json& j, const char* format,
                                                  std::string& why, int& version);

}  // namespace kb
