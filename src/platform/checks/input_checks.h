// The checks every outside input goes through before the game uses it: scene files, session
// files, saved values, command-line values and the data directory. Each check either passes or
// gives one short line saying what is wrong; callers add the file, object path and field.
#pragma once
#include <charconv>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace kb::checks {

// Nesting deeper than this (objects inside objects, arrays inside arrays) is refused.
inline constexpr int kMaxJsonDepth = 64;
// Files read whole larger than this are refused, so a device file or a runaway file cannot
// hang the reader or exhaust memory.
inline constexpr std::size_t kMaxFileBytes = 64u << 20;
// Longest file name (one path component) and whole path the file system takes.
inline constexpr std::size_t kMaxNameBytes = 255;
inline constexpr std::size_t kMaxPathBytes = 4095;
// A name, key or type quoted in a message is cut to this many bytes.
inline constexpr std::size_t kMaxQuotedBytes = 60;

bool isValidUtf8(std::string_view text);

// `text` safe to print: control characters and bytes that are not UTF-8 appear as \xNN, and
// anything past maxBytes is cut with "...".
std::string printable(std::string_view text, std::size_t maxBytes);
// `text` in double quotes, safe to print: control characters and bytes that are not UTF-8
// appear as \xNN, and anything past kMaxQuotedBytes is cut with "...".
std::string quoted(std::string_view text, std::size_t maxBytes = kMaxQuotedBytes);

// Empty when `text` holds no control characters and is valid UTF-8; otherwise why not.
std::string checkPlainText(std::string_view text);

// Empty when `name` can be one file name: not empty, no '/', no NUL, not too long, UTF-8.
std::string checkFileName(std::string_view name);
// Empty when `path` is not empty and no component nor the whole is too long.
std::string checkPath(const std::filesystem::path& path);

// Whole numbers that fit a 32-bit int, and finite numbers that fit a float.
std::optional<int> toInt32(double value);
std::optional<int> toInt32(long long value);
std::optional<float> toFiniteFloat(double value);

// `text` read whole as a number of type T, with nothing before or after it; a floating-point
// number must also be finite. Nullopt otherwise.
// Where the standard library has no floating-point from_chars (the web build's), the same
// text is read by strtod in the C locale; true when it was a number and nothing else.
bool parseFloatingText(std::string_view text, double& value);

template <class T>
std::optional<T> parseNumber(std::string_view text) {
  T value{};
#if !defined(__cpp_lib_to_chars)
  if constexpr (std::is_floating_point_v<T>) {
    double read = 0.0;
    if (!parseFloatingText(text, read)) return std::nullopt;
    value = static_cast<T>(read);
    if (!std::isfinite(value)) return std::nullopt;
    return value;
  } else
#endif
  {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc{} || stop != end) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>)
      if (!std::isfinite(value)) return std::nullopt;
    return value;
  }
}

// A JSON value as a 32-bit int: an integer, or a number with no fraction, in range.
// Empty string on success; `out` is set only then.
std::string readInt32(const nlohmann::json& j, int& out);
// A JSON number that is finite as a float.
std::string readFloat(const nlohmann::json& j, float& out);

// Empty when no bracket nesting in the JSON text goes past kMaxJsonDepth (strings are skipped).
std::string checkJsonDepth(std::string_view text, int maxDepth = kMaxJsonDepth);

// Parses JSON text (comments allowed when asked) through the depth check, without throwing.
// On failure returns nullopt and sets `error` to one short line.
std::optional<nlohmann::json> parseJson(std::string_view text, std::string& error,
                                        bool allowComments = false);

// Reads a regular file whole (up to kMaxFileBytes). On failure returns nullopt with one line
// in `error` such as "cannot be read (Input/output error)" or "is not a regular file".
std::optional<std::string> readTextFile(const std::filesystem::path& file, std::string& error);

}  // namespace kb::checks
