/*
 * Keeps entries in memory, then passes them to the log file and, if the echo settings allow, to
 * stdout. The file side holds back a repeated line and counts it; that pending count is written
 * before a different line, before another file is opened and on destruction.
 */
#include "platform/core/log.h"

#include <algorithm>
#include <cstdio>

namespace kb {

Log::~Log() { writeRepeats(); }

bool Log::openFile(const std::filesystem::path& file) {
  writeRepeats();
  // "e": close-on-exec, so a child such as the URL opener does not inherit it.
  file_.reset(std::fopen(file.c_str(), "we"));
  // Forgets the old file's last line, so an equal entry is written out in the new file instead of
  // counted.
  lastLine_.clear();
  return file_ != nullptr;
}

void Log::writeRepeats() {
  if (!file_ || repeats_ == 0) return;
  std::fprintf(file_.get(), "(the line above came %ld more time%s)\n", repeats_, repeats_ == 1 ? "" : "s");
  std::fflush(file_.get());
  repeats_ = 0;
}

void Log::writeToFile(LogLevel level, const std::string& text) {
  if (!file_) return;
  // Empty text is never counted: it would match the empty lastLine_ of a freshly opened file.
  if (level == lastLevel_ && text == lastLine_ && !text.empty()) {
    ++repeats_;
    return;
  }
  writeRepeats();
  std::fprintf(file_.get(), "%s%s\n", level == LogLevel::Error ? "error: " : "", text.c_str());
  std::fflush(file_.get());
  lastLevel_ = level;
  lastLine_ = text;
}

void Log::add(LogLevel level, const std::string& text) {
  ++added_;
  // At 20000 entries the first 10000 go, and the new one becomes number 10001.
  if (entries_.size() >= kHistory)
    entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(kHistory / 2));
  entries_.push_back({level, text});
  writeToFile(level, text);
  if (!echo_ || (errorsOnly_ && level != LogLevel::Error)) return;
  if (level == LogLevel::Error)
    std::printf("error: %s\n", text.c_str());
  else
    std::printf("%s\n", text.c_str());
  std::fflush(stdout);
}

bool Log::contains(const std::string& text) const { return count(text) > 0; }

// Counts entries, not occurrences, and sees only those still in memory.
int Log::count(const std::string& text) const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
    return e.text.find(text) != std::string::npos;
  }));
}

int Log::errorCount() const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                        [](const LogEntry& e) { return e.level == LogLevel::Error; }));
}

}  // namespace kb
