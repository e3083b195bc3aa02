/*
 * Translates between key codes and their names. Printable characters convert straight through
 * their ASCII value, and the other named keys go through one table that both directions search.
 */
#include "platform/input/key_code.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace kb {

namespace {
// The count must match the rows: a larger one would leave entries with a null name, which the
// string comparison cannot take.
const std::array<std::pair<const char*, KeyCode>, 22> kNamed{{
    {"backspace", KeyCode::Backspace},
    {"tab", KeyCode::Tab},
    {"return", KeyCode::Return},
    {"escape", KeyCode::Escape},
    {"space", KeyCode::Space},
    {"delete", KeyCode::Delete},
    {"up", KeyCode::UpArrow},
    {"down", KeyCode::DownArrow},
    {"right", KeyCode::RightArrow},
    {"left", KeyCode::LeftArrow},
    {"right shift", KeyCode::RightShift},
    {"left shift", KeyCode::LeftShift},
    {"right ctrl", KeyCode::RightControl},
    {"left ctrl", KeyCode::LeftControl},
    {"right alt", KeyCode::RightAlt},
    {"left alt", KeyCode::LeftAlt},
    {"mouse 0", KeyCode::Mouse0},
    {"mouse 1", KeyCode::Mouse1},
    {"mouse 2", KeyCode::Mouse2},
    {"f1", KeyCode::F1},
    {"f2", KeyCode::F2},
    {"f3", KeyCode::F3},
}};
}  // namespace

KeyCode keyCodeFromName(const std::string& name) {
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  // "C" is lowered to 'c', 99, which is KeyCode::C. Space and Delete fall outside this range and
  // are found by their table names.
  if (lower.size() == 1 && lower[0] > ' ' && lower[0] < 127) return static_cast<KeyCode>(lower[0]);
  for (const auto& [n, k] : kNamed)
    if (lower == n) return k;
  return KeyCode::None;
}

std::string keyName(KeyCode key) {
  const int code = keyIndex(key);
  if (code > ' ' && code < 127) return std::string(1, static_cast<char>(code));
  for (const auto& [n, k] : kNamed)
    if (k == key) return n;
  // A code without a name still gives readable text: F4 becomes "key 285".
  return "key " + std::to_string(code);
}

}  // namespace kb
