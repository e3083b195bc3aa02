// The engine log: plain and error entries, printed as they come and kept so tests can read them.
#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kb {

// Debug lines are a developer's chatter (which scene a manager started in, the app's id): kept
// with the rest, but printed and written to the file only when the log is verbose. Quiet lines
// (what another program printed, such as the URL opener) are written to the file, never printed.
enum class LogLevel { Debug, Quiet, Plain, Error };

struct LogEntry {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  void plain(const std::string& text) { add(LogLevel::Plain, text); }
  void error(const std::string& text) { add(LogLevel::Error, text); }
  void debug(const std::string& text) { add(LogLevel::Debug, text); }
  void quiet(const std::string& text) { add(LogLevel::Quiet, text); }
  // With verbose, debug entries are printed and written to the file like plain ones.
  void setVerbose(bool verbose) { verbose_ = verbose; }
  void add(LogLevel level, const std::string& text);

  // The latest entries, oldest first: once kHistory are kept the oldest half goes, so a long
  // session's memory stays flat (the log file keeps everything).
  static constexpr std::size_t kHistory = 20000;
  const std::vector<LogEntry>& entries() const { return entries_; }
  bool contains(const std::string& text) const;
  int count(const std::string& text) const;
  int errorCount() const;
  void clear() { entries_.clear(); }
  // How many entries were ever added (clearing does not count them down).
  std::uint64_t added() const { return added_; }

  // Printing goes to stdout by default; tests switch it off to keep output quiet.
  void setEcho(bool echo) { echo_ = echo; }
  // With errorsOnly, plain entries are not printed (they still reach the log file).
  void setEchoErrorsOnly(bool errorsOnly) { errorsOnly_ = errorsOnly; }
  // Every entry is also written to this file, added to its end after `startLine` (opened
  // close-on-exec, never through a final symbolic link, never anything but a regular file).
  // A file past kRotateBytes is first renamed to "<file>.1" (and .1 to .2, up to kKeptFiles
  // old files). False, with one error entry, when it cannot be opened. A line that repeats the
  // one before is counted, not written again: the file says how many times it came when a
  // different line follows or the log closes.
  bool openFile(const std::filesystem::path& file, const std::string& startLine = {});
  static constexpr std::uintmax_t kRotateBytes = 1u << 20;
  static constexpr int kKeptFiles = 3;
  ~Log();

 private:
  struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::vector<LogEntry> entries_;
  std::uint64_t added_ = 0;
  void writeToFile(LogLevel level, const std::string& text);
  void writeRepeats();

  std::unique_ptr<std::FILE, FileCloser> file_;
  LogLevel lastLevel_ = LogLevel::Plain;
  std::string lastLine_;
  long repeats_ = 0;
  bool echo_ = true;
  bool errorsOnly_ = false;
  bool verbose_ = false;
};

}  // namespace kb
