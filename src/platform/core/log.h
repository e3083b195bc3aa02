// The engine log: plain and error entries, printed as they come and kept so tests can read them.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace kb {

enum class LogLevel { Plain, Error };

struct LogEntry {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  void plain(const std::string& text) { add(LogLevel::Plain, text); }
  void error(const std::string& text) { add(LogLevel::Error, text); }
  void add(LogLevel level, const std::string& text);

  const std::vector<LogEntry>& entries() const { return entries_; }
  bool contains(const std::string& text) const;
  int count(const std::string& text) const;
  int errorCount() const;
  void clear() { entries_.clear(); }

  // Printing goes to stdout by default; tests switch it off to keep output quiet.
  void setEcho(bool echo) { echo_ = echo; }

 private:
  std::vector<LogEntry> entries_;
  bool echo_ = true;
};

}  // namespace kb
