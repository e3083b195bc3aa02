/*
 * Runs one settings subcommand. The arguments are checked in full first, then the store is opened,
 * and only then does the command act on it, so a usage error never touches the data directory.
 * Results go to `out`; usage text, refusals and the store's own messages go to `err`. The store
 * has no return value for a failed write: it calls the sink given at open, which sets a flag that
 * the command turns into its exit code.
 */
#include "platform/settings/settings_command.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/checks/input_checks.h"
#include "platform/settings/settings_store.h"

namespace kb {
namespace {

constexpr int kUsageError = 2;
// Also the exit code of `get` for a key that is not stored.
constexpr int kStoreError = 1;
// Counted in bytes, so a key with multi-byte UTF-8 letters reaches the limit with fewer
// characters.
constexpr std::size_t kMaxKeyBytes = 255;

constexpr const char* kUsage =
    "usage: kerbside settings list\n"
    "       kerbside settings get KEY\n"
    "       kerbside settings set KEY VALUE [--float]\n"
    "       kerbside settings reset\n";

// Shortest text that reads back as the same float.
std::string formatFloat(float value) {
  // The longest text is far below 32: nine digits with signs and exponent, as in -1.17549435e-38,
  // take 15 characters.
  char text[32];
#if defined(__cpp_lib_to_chars)
  const auto result = std::to_chars(text, text + sizeof text, value);
  // to_chars writes no terminating zero, so the end it returns marks the length.
  return std::string(text, result.ptr);
#else
  // No floating-point to_chars in this standard library: the fewest digits that read back.
  for (int digits = 1; digits <= 9; ++digits) {
    // 0.1f stops at one digit with "0.1". Nine digits are enough for every finite float; a NaN
    // never compares equal, so it runs through all nine and keeps its last text.
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) break;
  }
  return text;
#endif
}

std::string formatEntry(const SettingEntry& entry) {
  if (entry.type == SettingType::Int)
    return entry.key + " = " + std::to_string(entry.intValue) + " (int)";
  return entry.key + " = " + formatFloat(entry.floatValue) + " (float)";
}

// " (did you mean "Cash"?)" when a stored key differs from `key` only in case.
std::string sameButForCase(const SettingsStore& store, const std::string& key) {
  // Folds ASCII letters only; other bytes must match exactly.
  auto lower = [](std::string text) {
    for (char& c : text)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
  };
  for (const SettingEntry& entry : store.list())
    if (lower(entry.key) == lower(key)) return " (did you mean " + checks::quoted(entry.key) + "?)";
  return {};
}

// Returns the exit code so that a caller can write `return usage(...)`. parseSet drops it and
// returns nullopt, which runSettingsCommand turns into the same code.
int usage(std::ostream& err, const std::string& problem) {
  err << "kerbside settings: " << problem << "\n" << kUsage;
  return kUsageError;
}

// Checks the arguments of `set` before any store is opened, so a bad value writes nothing.
std::optional<SettingEntry> parseSet(std::vector<std::string> words, std::ostream& err) {
  bool asFloat = false;
  // The flag is taken out before the words are counted, so it may stand anywhere: `--float speed
  // 1.5` and `speed 1.5 --float` give the same entry. A key spelled --float therefore cannot be
  // set here.
  std::erase_if(words, [&](const std::string& word) {
    if (word != "--float") return false;
    asFloat = true;
    return true;
  });
  if (words.size() != 2) {
    usage(err, "set needs a KEY and a VALUE");
    return std::nullopt;
  }
  SettingEntry entry;
  entry.key = words[0];
  if (entry.key.empty()) {
    usage(err, "the key must not be empty");
    return std::nullopt;
  }
  if (std::string bad = checks::checkPlainText(entry.key); !bad.empty()) {
    err << "kerbside settings: the key " << checks::quoted(entry.key) << " " << bad << "\n";
    return std::nullopt;
  }
  if (entry.key.size() > kMaxKeyBytes) {
    err << "kerbside settings: the key " << checks::quoted(entry.key) << " is longer than "
        << kMaxKeyBytes << " bytes\n";
    return std::nullopt;
  }
  if (asFloat) {
    entry.type = SettingType::Float;
    const std::optional<float> value = checks::parseNumber<float>(words[1]);
    if (!value) {
      err << "kerbside settings: " << checks::quoted(words[1]) << " is not a finite 32-bit float\n";
      return std::nullopt;
    }
    entry.floatValue = *value;
  } else {
    // The type is not assigned in this branch: it relies on a new SettingEntry being an Int.
    const std::optional<std::int32_t> value = checks::parseNumber<std::int32_t>(words[1]);
    if (!value) {
      err << "kerbside settings: " << checks::quoted(words[1])
          << " is not a whole 32-bit number (add --float for a float)\n";
      return std::nullopt;
    }
    entry.intValue = *value;
  }
  return entry;
}

}  // namespace

int runSettingsCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir,
                       std::ostream& out, std::ostream& err) {
  if (args.empty()) return usage(err, "missing command");
  const std::string& command = args.front();
  const std::vector<std::string> rest(args.begin() + 1, args.end());

  // Filled only for `set`, and a failed parse returns at once, so the `set` branch further down
  // may dereference it unchecked.
  std::optional<SettingEntry> toSet;
  if (command == "set") {
    toSet = parseSet(rest, err);
    if (!toSet) return kUsageError;
  } else if (command == "get") {
    if (rest.size() != 1) return usage(err, "get needs exactly one KEY");
  } else if (command == "list" || command == "reset") {
    if (!rest.empty()) return usage(err, command + " takes no arguments");
  } else {
    return usage(err, "unknown command " + checks::quoted(command));
  }

  // Declared before the store because the sink refers to it, and the store may still call the sink
  // from its destructor.
  bool storeFailed = false;
  std::unique_ptr<SettingsStore> store = SettingsStore::open(dataDir, [&](const std::string& line) {
    err << line << "\n";
    storeFailed = true;
  });
  // Reading defaults from an in-memory stand-in would mislead; writing to it would be lost.
  if (!store->isPersistent() && store->readFrom().empty()) return kStoreError;
  // Past the check above, a store that is not persistent holds a copy of a file that can be read
  // but not written, so `list` and `get` may go on.
  if (!store->isPersistent() && (command == "set" || command == "reset")) {
    err << "kerbside settings: " << store->readFrom().string() << " cannot be written; nothing was changed\n";
    return kStoreError;
  }

  if (command == "list") {
    for (const SettingEntry& entry : store->list()) out << formatEntry(entry) << "\n";
  } else if (command == "get") {
    // find tells a missing key from a stored 0, which getInt and getFloat cannot.
    const std::optional<SettingEntry> entry = store->find(rest.front());
    if (!entry) {
      err << "kerbside settings: no such key " << checks::quoted(rest.front())
          << sameButForCase(*store, rest.front()) << "\n";
      return kStoreError;
    }
    if (entry->type == SettingType::Int)
      out << entry->intValue << "\n";
    else
      out << formatFloat(entry->floatValue) << "\n";
  } else if (command == "set") {
    // A key keeps its type: the game reads a float key as a float, and an int written there
    // would read as 0.
    if (const std::optional<SettingEntry> stored = store->find(toSet->key);
        stored && stored->type != toSet->type) {
      err << "kerbside settings: " << checks::quoted(toSet->key) << " is stored as "
          << (stored->type == SettingType::Int ? "an int; leave out --float"
                                               : "a float; add --float")
          << "; nothing was changed\n";
      return kUsageError;
    }
    storeFailed = false;  // a damaged file set aside on open is reported but not fatal
    if (toSet->type == SettingType::Int)
      store->setInt(toSet->key, toSet->intValue);
    else
      store->setFloat(toSet->key, toSet->floatValue);
    if (storeFailed) return kStoreError;
    out << formatEntry(*toSet) << "\n";
  } else {
    // As with `set`, only what the sink hears from here on decides the exit code.
    storeFailed = false;
    store->reset();
    if (storeFailed) return kStoreError;
    out << "all settings deleted\n";
  }
  return 0;
}

}  // namespace kb
