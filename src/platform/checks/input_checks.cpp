/*
 * Checks and converts outside input (text, names, paths, numbers, JSON and files) before the rest
 * of the program uses it. The check and read functions return an empty string on success,
 * otherwise a phrase that a caller can put after the name of the thing checked; the converters
 * return an empty optional instead. The pieces build on each other: utf8Length serves validation
 * and escaping, checkPath guards readTextFile, and checkJsonDepth runs ahead of the JSON parser.
 * Nothing is kept between calls.
 */
#include "platform/checks/input_checks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <cmath>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

namespace kb::checks {

namespace {

// Length of the UTF-8 sequence starting at text[i], or 0 when it is not well formed
// (overlong forms, surrogates and code points past U+10FFFF are not).
std::size_t utf8Length(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char c = byte(i);
  if (c < 0x80) return 1;
  std::size_t n = 0;
  // Bounds for the second byte only; some lead bytes narrow them. E0 needs at least A0 and F0 at
  // least 90, or the form is overlong; ED stops at 9F, so ED A0 80 (surrogate U+D800) fails; F4
  // stops at 8F, the end of Unicode.
  unsigned lo = 0x80, hi = 0xBF;
  // C0 and C1 could only start overlong forms, and 80 to BF are continuation bytes, so none of
  // them may lead; they fall through to 0.
  if (c >= 0xC2 && c <= 0xDF)
    n = 2;
  else if (c == 0xE0)
    n = 3, lo = 0xA0;
  else if (c == 0xED)
    n = 3, hi = 0x9F;
  else if (c >= 0xE1 && c <= 0xEF)
    n = 3;
  else if (c == 0xF0)
    n = 4, lo = 0x90;
  else if (c >= 0xF1 && c <= 0xF3)
    n = 4;
  else if (c == 0xF4)
    n = 4, hi = 0x8F;
  else
    return 0;
  // Has to come before the reads below: a string_view has no terminator to stop at when a sequence
  // is cut short.
  if (i + n > text.size()) return 0;
  if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
  for (std::size_t k = 2; k < n; ++k)
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  return n;
}

void appendHex(std::string& out, unsigned char c) {
  static const char* digits = "0123456789abcdef";
  out += "\\x";
  out += digits[c >> 4];
  out += digits[c & 0xF];
}

}  // namespace

bool isValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = utf8Length(text, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string printable(std::string_view text, std::size_t maxBytes) {
  std::string out;
  std::size_t i = 0;
  // The limit is tested before each append and a character or escape is never split, so the result
  // can pass maxBytes by up to 3 bytes, plus the dots. With maxBytes 3, "ab" and a newline give
  // ab\x0a, 6 bytes.
  while (i < text.size() && out.size() < maxBytes) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const std::size_t n = utf8Length(text, i);
    if (n == 0 || c < 0x20 || c == 0x7F) {
      appendHex(out, c);
      // Skips one byte only, so a valid character right after a broken one is still shown as
      // itself.
      ++i;
    } else {
      out.append(text.substr(i, n));
      i += n;
    }
  }
  if (i < text.size()) out += "...";
  return out;
}

std::string quoted(std::string_view text, std::size_t maxBytes) {
  return "\"" + printable(text, maxBytes) + "\"";
}

// Empty text passes. Control characters here are the single bytes below 0x20 and 0x7F, so tabs and
// newlines are refused as well.
std::string checkPlainText(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) return "holds a control character";
    const std::size_t n = utf8Length(text, i);
    if (n == 0) return "is not valid UTF-8";
    i += n;
  }
  return {};
}

std::string checkFileName(std::string_view name) {
  if (name.empty()) return "is empty";
  if (name.size() > kMaxNameBytes)
    return "is longer than a file name may be (" + std::to_string(name.size()) +
           " bytes, at most " + std::to_string(kMaxNameBytes) + ")";
  // Both separators are refused on every platform, so an accepted name stays a single component.
  if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos)
    return "holds a path separator";
  if (name == "." || name == "..") return "is not a name";
  return checkPlainText(name);
}

std::string checkPath(const std::filesystem::path& path) {
  const std::string& text = path.native();
  if (text.empty()) return "is empty";
  // The path is later handed to open() as a C string, which would end at the NUL and name a
  // different file from the one checked.
  if (text.find('\0') != std::string::npos) return "holds a NUL byte";
  if (text.size() > kMaxPathBytes)
    return "is longer than a path may be (" + std::to_string(text.size()) + " bytes, at most " +
           std::to_string(kMaxPathBytes) + ")";
  for (const auto& part : path)
    if (part.native().size() > kMaxNameBytes)
      return "has a component longer than a file name may be (" +
             std::to_string(part.native().size()) + " bytes, at most " +
             std::to_string(kMaxNameBytes) + ")";
  return {};
}

bool parseFloatingText(std::string_view text, double& value) {
  // What from_chars takes: an optional '-', then decimal digits (or inf / nan); no sign '+',
  // no spaces, no hexadecimal, which strtod would also take.
  std::string_view body = text.starts_with('-') ? text.substr(1) : text;
  // The minus is already stripped, so a second sign as in "--5" or "-+5" is refused here, and a
  // lone "-" leaves an empty body.
  if (body.empty() || body.front() == '+' || body.front() == '-' ||
      std::isspace(static_cast<unsigned char>(body.front())) || body.starts_with("0x") ||
      body.starts_with("0X") || text.size() > 400)
    return false;
  // strtod needs a terminated string, which a view does not promise.
  const std::string copy(text);
  char* stop = nullptr;
  errno = 0;
  value = std::strtod(copy.c_str(), &stop);
  // All of the text must be used up, so "1.5x" fails, and so does "1e999", which overflows.
  // `value` may have been written even when this returns false.
  return stop == copy.c_str() + copy.size() && errno != ERANGE;
}

std::optional<int> toInt32(double value) {
  if (!std::isfinite(value) || std::floor(value) != value) return std::nullopt;
  // Both int limits are exact as doubles, so 2147483647.0 passes and 2147483648.0 does not. The
  // cast below is undefined outside this range.
  if (value < static_cast<double>(std::numeric_limits<int>::min()) ||
      value > static_cast<double>(std::numeric_limits<int>::max()))
    return std::nullopt;
  return static_cast<int>(value);
}

std::optional<int> toInt32(long long value) {
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(value);
}

std::optional<float> toFiniteFloat(double value) {
  // Only range is checked, not precision: 0.1 is accepted and rounded to the nearest float.
  if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
    return std::nullopt;
  return static_cast<float>(value);
}

std::string readInt32(const nlohmann::json& j, int& out) {
  std::optional<int> v;
  // Must be asked first, since is_number_integer is also true for unsigned values. Read as long
  // long, 18446744073709551615 would turn into -1 and pass as an int.
  if (j.is_number_unsigned()) {
    const auto u = j.get<unsigned long long>();
    if (u <= static_cast<unsigned long long>(std::numeric_limits<int>::max()))
      v = static_cast<int>(u);
  } else if (j.is_number_integer()) {
    v = toInt32(j.get<long long>());
  } else if (j.is_number_float()) {
    const double d = j.get<double>();
    // A float holding a whole number is accepted, so 3.0 reads as 3 while 3.5 stops here.
    // Infinities and NaN go on to toInt32, which refuses them.
    if (std::isfinite(d) && std::floor(d) != d) return "expected a whole number, got " + j.dump();
    v = toInt32(d);
  } else {
    return "expected a whole number";
  }
  if (!v) return "the number " + j.dump().substr(0, 40) + " does not fit a 32-bit integer";
  // Written only on success, so a caller's default survives an error; readFloat does the same.
  out = *v;
  return {};
}

std::string readFloat(const nlohmann::json& j, float& out) {
  if (!j.is_number()) return "expected a number";
  const auto v = toFiniteFloat(j.get<double>());
  if (!v) return "the number " + j.dump().substr(0, 40) + " does not fit a float";
  out = *v;
  return {};
}

// Counts brackets without parsing, so excessive nesting is refused before any JSON value is built.
// With maxDepth 2, "[[1]]" passes and "[[[" fails at the third bracket. Mismatched brackets are
// left for the parser to report.
std::string checkJsonDepth(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // Skips the escaped character, so that \" does not end the string and brackets after it are
      // not counted.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return "nested deeper than " + std::to_string(maxDepth) + " levels";
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return {};
}

std::optional<nlohmann::json> parseJson(std::string_view text, std::string& error,
                                        bool allowComments) {
  // This also clears any old error text, so `error` is empty when a value is returned.
  error = checkJsonDepth(text);
  if (!error.empty()) return std::nullopt;
  // A key given twice in one object is refused: the reader would keep one silently, and the
  // writer meant the other as often as not.
  struct DuplicateKey {
    std::string key;
  };
  std::vector<std::set<std::string>> keys;  // of each object being read, innermost last
  const nlohmann::json::parser_callback_t noDuplicates =
      [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        if (event == Event::object_start) {
          // Each object gets its own set, dropped at its end. In {"a":{"a":1},"a":2} the inner "a"
          // is fine, but the last one is already in the outer set and is refused.
          keys.emplace_back();
        } else if (event == Event::object_end) {
          if (!keys.empty()) keys.pop_back();
        } else if (event == Event::key && !keys.empty()) {
          const std::string& key = parsed.get_ref<const std::string&>();
          // Throwing leaves the parser at once. DuplicateKey does not derive from std::exception,
          // so only its own handler below catches it.
          if (!keys.back().insert(key).second) throw DuplicateKey{key};
        }
        // True keeps the value; the callback only watches and filters nothing out.
        return true;
      };
  try {
    return nlohmann::json::parse(text, noDuplicates, true, allowComments);
  } catch (const DuplicateKey& duplicate) {
    error = "the key " + checks::quoted(duplicate.key) + " is given twice in one object";
  } catch (const nlohmann::json::exception& e) {
    // The library's text ends with the token it stopped at; keep it short and printable.
    std::string what = e.what();
    // Drops the library's bracketed exception id and keeps the readable part after it.
    if (const auto at = what.find("] "); at != std::string::npos) what = what.substr(at + 2);
    error = "not valid JSON (" + printable(what, 160) + ")";
  } catch (const std::exception& e) {
    error = "not valid JSON (" + printable(e.what(), 160) + ")";
  }
  return std::nullopt;
}

std::optional<std::string> readTextFile(const std::filesystem::path& file, std::string& error) {
  if (std::string why = checkPath(file); !why.empty()) {
    error = "the path " + why;
    return std::nullopt;
  }
  // Non-blocking, so that opening a FIFO with no writer cannot hang.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = std::string("cannot be read (") + std::strerror(errno) + ")";
    return std::nullopt;
  }
  struct stat st {};
  std::string text;
  // Asks the open descriptor rather than the path, so the type and size belong to the very file
  // that is read, even if the path is replaced meanwhile.
  bool ok = ::fstat(fd, &st) == 0;
  if (ok && !S_ISREG(st.st_mode)) {
    error = S_ISDIR(st.st_mode) ? "is a directory, not a file" : "is not a regular file";
    ok = false;
  } else if (ok && static_cast<unsigned long long>(st.st_size) > kMaxFileBytes) {
    error = "is too large (" + std::to_string(st.st_size) + " bytes, at most " +
            std::to_string(kMaxFileBytes) + ")";
    ok = false;
  }
  char buffer[1 << 16];
  while (ok) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // A signal interrupted the read before any data arrived; try again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = std::string("cannot be read (") + std::strerror(errno) + ")";
      ok = false;
    } else if (n == 0) {
      break;
    } else if (text.size() + static_cast<std::size_t>(n) > kMaxFileBytes) {
      // Files such as those in /proc report no size; cap them while reading.
      error = "is too large (more than " + std::to_string(kMaxFileBytes) + " bytes)";
      ok = false;
    } else {
      text.append(buffer, static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  // Failures after the open arrive here too, past the close, so the descriptor is released on both
  // outcomes and partly read text is dropped.
  if (!ok) return std::nullopt;
  return text;
}

}  // namespace kb::checks
