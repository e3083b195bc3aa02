#include "platform/core/log.h"

#include <algorithm>
#include <cstdio>

namespace kb {

bool Log::openFile(const std::filesystem::path& file) {
  // "e": close-on-exec, so a child such as the URL opener does not inherit it.
  file_.reset(std::fopen(file.c_str(), "we"));
  return file_ != nullptr;
}

void Log::add(LogLevel level, const std::string& text) {
  entries_.push_back({level, text});
  if (file_) {
    std::fprintf(file_.get(), "%s%s\n", level == LogLevel::Error ? "error: " : "", text.c_str());
    std::fflush(file_.get());
  }
  if (!echo_ || (errorsOnly_ && level != LogLevel::Error)) return;
  if (level == LogLevel::Error)
    std::printf("error: %s\n", text.c_str());
  else
    std::printf("%s\n", text.c_str());
  std::fflush(stdout);
}

bool Log::contains(const std::string& text) const { return count(text) > 0; }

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
