/*
 * Opens, writes and closes output files through a descriptor with a single owner, turning a failed
 * system call or an unsuitable kind of file into a short message. A path is checked before opening
 * and the descriptor again afterwards, before any old content is discarded. Callers then write and
 * finally call close, since the destructor closes without reporting a failure.
 */
#include "platform/checks/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kb::checks {
namespace {

std::string kindOf(mode_t mode) {
  if (S_ISLNK(mode)) return "is a symbolic link";
  if (S_ISFIFO(mode)) return "is a FIFO";
  if (S_ISDIR(mode)) return "is a directory";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device";
  if (S_ISSOCK(mode)) return "is a socket";
  return "is not a regular file";
}

std::string systemError(const char* doing) {
  return std::string(doing) + " (" + std::strerror(errno) + ")";
}

}  // namespace

std::string checkRegularOrMissing(const std::filesystem::path& path) {
  struct stat st {};
  // A missing parent directory also gives ENOENT and so passes here; the later open then fails, as
  // O_CREAT makes no directories.
  if (::lstat(path.c_str(), &st) != 0)
    return errno == ENOENT ? "" : systemError("cannot be looked at");
  return S_ISREG(st.st_mode) ? "" : kindOf(st.st_mode);
}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

OutputFile::~OutputFile() {
  if (fd_ >= 0) ::close(fd_);
}

OutputFile OutputFile::open(const std::filesystem::path& path, bool append, std::string& error) {
  // Looked at first so that a FIFO or a device is never opened at all; O_NOFOLLOW and the fstat
  // below close the gap should something be put there in between. Emptying waits for the check.
  if (std::string kind = checkRegularOrMissing(path); !kind.empty()) {
    error = kind;
    return {};
  }
  const int flags =
      O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (append ? O_APPEND : 0);
  const int fd = ::open(path.c_str(), flags, 0644);
  if (fd < 0) {
    error = errno == ELOOP ? "is a symbolic link" : systemError("cannot be opened for writing");
    return {};
  }
  // From here the object owns fd, so each early return below closes it.
  OutputFile file(fd);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    error = systemError("cannot be looked at");
    return {};
  }
  if (!S_ISREG(st.st_mode)) {
    error = kindOf(st.st_mode);
    return {};
  }
  if (!append && ::ftruncate(fd, 0) != 0) {
    error = systemError("cannot be emptied");
    return {};
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return file;
}

bool OutputFile::write(std::string_view bytes, std::string& error) {
  if (fd_ < 0) {
    error = "is not open";
    return false;
  }
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    // Zero bytes taken counts as a failure; otherwise the loop could repeat without progress.
    if (n <= 0) {
      error = n < 0 ? systemError("cannot be written") : "cannot be written (nothing was taken)";
      return false;
    }
    // After a short write only the rest is tried again: 4 of 10 bytes taken leaves 6.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool OutputFile::close(std::string& error) {
  if (fd_ < 0) return true;
  const int fd = fd_;
  // Cleared before closing so that the destructor cannot close the same number again, which may by
  // then belong to another file.
  fd_ = -1;
  // EINTR counts as success and is not retried, since the descriptor may already be released.
  if (::close(fd) != 0 && errno != EINTR) {
    error = systemError("cannot be written");
    return false;
  }
  return true;
}

bool writeWholeFile(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
  OutputFile file = OutputFile::open(path, false, error);
  return file.isOpen() && file.write(bytes, error) && file.close(error);
}

}  // namespace kb::checks
