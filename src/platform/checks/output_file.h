// Files the game writes outside its store (the log, screenshots, recordings) and the files of the
// data directory: never through a final symbolic link, never anything but a regular file, and
// never an open or a write that can block or that goes unchecked.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace kb::checks {

// Empty when nothing is at `path` or it is a regular file; otherwise what is there, as in
// "is a FIFO" or "is a symbolic link" (a final link is not followed).
std::string checkRegularOrMissing(const std::filesystem::path& path);

// An open file descriptor, closed when it goes (use close() to see whether that worked).
class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  OutputFile(OutputFile&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  OutputFile& operator=(OutputFile&& other) noexcept;
  ~OutputFile();

  // Opens `path` for writing, created when missing (mode 0644 less the umask), emptied first
  // unless `append`; close-on-exec. Refuses, with one line in `error`, a final symbolic link
  // and anything that is not a regular file, before anything could block on it.
  static OutputFile open(const std::filesystem::path& path, bool append, std::string& error);

  bool isOpen() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  // Gives up ownership: the caller closes the descriptor (for example through fdopen).
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  // Writes every byte, retrying interrupted and short writes; false with `error` set otherwise
  // (a full disk, a broken pipe).
  bool write(std::string_view bytes, std::string& error);
  // Closes the file; false with `error` set when the last of its data could not be written.
  bool close(std::string& error);

 private:
  explicit OutputFile(int fd) : fd_(fd) {}
  int fd_ = -1;
};

// Writes `bytes` as the whole of `path` through OutputFile; false with one line in `error`.
bool writeWholeFile(const std::filesystem::path& path, std::string_view bytes, std::string& error);

}  // namespace kb::checks
