#include "runtime/io/data_dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace rt {

namespace {

constexpr const char* kLockFile = "lock";
constexpr size_t kMaxPidText = 32;  // bytes read back from a holder's file

}  // namespace

std::optional<DataDirLock> DataDirLock::Take(const std::filesystem::path& folder, std::string* holder) {
  const std::filesystem::path path = folder / kLockFile;
  // O_NOFOLLOW: a link planted in the folder must not make the game write elsewhere.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  if (fd < 0) throw std::runtime_error(path.string() + ": cannot open the lock file: " + std::strerror(errno));
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    if (holder) {
      char text[kMaxPidText] = {};
      const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
      std::string pid = n > 0 ? std::string(text, size_t(n)) : std::string();
      pid.erase(pid.find_last_not_of(" \n") + 1);
      *holder = pid.empty() ? "another process" : "process " + pid;
    }
    ::close(fd);
    if (error == EWOULDBLOCK) return std::nullopt;
    throw std::runtime_error(path.string() + ": cannot lock: " + std::strerror(error));
  }
  const std::string pid = std::to_string(::getpid()) + "\n";
  // The process id is only for the message of a second instance: failing to write it is harmless.
  if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) < 0) errno = 0;
  return DataDirLock(fd);
}

DataDirLock::~DataDirLock() {
  if (fd_ < 0) return;
  if (::ftruncate(fd_, 0) != 0) errno = 0;  // no holder any more
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
}

}  // namespace rt
