/*
 * Opens a path without waiting on it, then keeps the descriptor only if it turns out to be a
 * regular file. ReadRegularFile builds on that, reading in chunks up to a size limit and reporting
 * failures as DataError.
 */
#include "runtime/io/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "runtime/io/json_read.h"

namespace rt {

namespace {

const char* KindName(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a plain file";
}

}  // namespace

int OpenRegularFile(const std::string& path, int flags, std::string* why) {
  // The mode 0644 matters only when flags include O_CREAT. O_NOCTTY keeps a terminal from becoming
  // the controlling one.
  const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) {
    // A folder opened for writing fails before it can be looked at.
    if (why) *why = errno == EISDIR ? std::string("is a folder, not a regular file") : std::strerror(errno);
    return -1;
  }
  struct stat st {};
  // Tests the open descriptor, not the path, so a file swapped in afterwards cannot change the
  // answer.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (why) *why = std::string("is ") + KindName(st.st_mode) + ", not a regular file";
    ::close(fd);
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

std::string ReadRegularFile(const std::string& path, size_t maxBytes) {
  std::string why;
  const int fd = OpenRegularFile(path, O_RDONLY, &why);
  if (fd < 0) throw DataError(path + ": cannot be read: " + why);
  std::string text;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Saved first, as close may overwrite errno.
      const int error = errno;
      ::close(fd);
      throw DataError(path + ": cannot be read: " + std::strerror(error));
    }
    if (n == 0) break;
    // Text can pass the limit by at most one 64 KiB chunk before the check; exactly maxBytes is
    // accepted.
    text.append(buffer, size_t(n));
    // Checked while reading: the file may grow after it was opened.
    if (text.size() > maxBytes) {
      ::close(fd);
      throw DataError(path + ": larger than the limit of " + std::to_string(maxBytes) + " bytes");
    }
  }
  ::close(fd);
  return text;
}

}  // namespace rt
