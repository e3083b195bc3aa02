/*
 * Stores log entries in memory and passes them on to a file and to stdout, each with its own level
 * filter. Everything goes through add, which records the entry first and then calls writeToFile.
 * Identical consecutive lines are held back as a count, which writeRepeats must write out before
 * another line follows or the stream closes.
 */
#include "platform/core/log.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "platform/checks/output_file.h"

namespace kb {
namespace {

std::filesystem::path numbered(const std::filesystem::path& file, int n) {
  std::filesystem::path result = file;
  result += "." + std::to_string(n);
  return result;
}

// kerbside.log.2 -> .3, .1 -> .2, kerbside.log -> .1, once the file has grown past its size.
void rotate(const std::filesystem::path& file) {
  std::error_code error;
  // When file_size fails it returns the largest possible value, which passes the size test, so the
  // error check after it is what stops the rotation.
  if (!checks::checkRegularOrMissing(file).empty() || !std::filesystem::exists(file, error) ||
      std::filesystem::file_size(file, error) < Log::kRotateBytes || error)
    return;
  // Runs from the highest number down so that each name is free before the next file moves into
  // it: .2 to .3, then .1 to .2.
  for (int n = Log::kKeptFiles - 1; n >= 1; --n)
    if (checks::checkRegularOrMissing(numbered(file, n)).empty())
      std::filesystem::rename(numbered(file, n), numbered(file, n + 1), error);
  std::filesystem::rename(file, numbered(file, 1), error);
}

}  // namespace

Log::~Log() { writeRepeats(); }

bool Log::openFile(const std::filesystem::path& file, const std::string& startLine) {
  // The pending count belongs to the old file, so it is written before that stream closes.
  // Clearing lastLine_ keeps the new file's first line from counting as a repeat.
  writeRepeats();
  file_.reset();
  lastLine_.clear();
  rotate(file);
  std::string why;
  checks::OutputFile out = checks::OutputFile::open(file, true, why);
  std::FILE* stream = out.isOpen() ? ::fdopen(out.fd(), "a") : nullptr;
  if (!stream) {
    // file_ is empty here, so this entry reaches memory and stdout but no file.
    error("the log " + file.string() + " " + (why.empty() ? "cannot be opened" : why) +
          "; this run's log is not kept");
    return false;
  }
  // The stream owns the descriptor now (it was opened close-on-exec, so a child such as the URL
  // opener does not inherit it).
  static_cast<void>(out.release());
  file_.reset(stream);
  if (!startLine.empty()) {
    std::fprintf(stream, "%s\n", startLine.c_str());
    std::fflush(stream);
  }
  return true;
}

void Log::writeRepeats() {
  if (!file_ || repeats_ == 0) return;
  std::fprintf(file_.get(), "(the line above came %ld more time%s)\n", repeats_, repeats_ == 1 ? "" : "s");
  std::fflush(file_.get());
  repeats_ = 0;
}

void Log::writeToFile(LogLevel level, const std::string& text) {
  if (!file_) return;
  // Three equal lines give one written line and repeats_ of 2. Empty text is always written, since
  // an empty lastLine_ also means that nothing came before.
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
  // At 20000 entries the oldest 10000 go at once, so the costly shift of the vector is rare.
  if (entries_.size() >= kHistory)
    entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(kHistory / 2));
  entries_.push_back({level, text});
  if (level == LogLevel::Debug && !verbose_) return;
  writeToFile(level, text);
  if (!echo_ || level == LogLevel::Quiet || (errorsOnly_ && level != LogLevel::Error)) return;
  if (level == LogLevel::Error)
    std::printf("error: %s\n", text.c_str());
  else
    std::printf("%s\n", text.c_str());
  std::fflush(stdout);
}

bool Log::contains(const std::string& text) const { return count(text) > 0; }

// Searches only the entries still kept, so trimmed or cleared ones do not count.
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
