#include "sdk/analytics_sdk_file.h"

#include <fcntl.h>
#include <spdlog/spdlog.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "runtime/io/regular_file.h"

namespace rt {

JsonLinesFile::~JsonLinesFile() {
  if (fd_ >= 0) {
    Flush();
    ::close(fd_);
  }
}

bool JsonLinesFile::Open() {
  if (fd_ >= 0) return true;
  std::error_code ec;
  if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
  if (ec) {
    Failed("cannot create the folder of", ec.message());
    return false;
  }
  std::string why;
  fd_ = OpenRegularFile(path_.string(), O_RDWR | O_APPEND | O_CREAT, &why);
  if (fd_ < 0) {
    Failed("cannot open", why);
    return false;
  }
  // A run stopped by a full disk or a crash may have left a line without its end.
  struct stat st {};
  char last = '\n';
  if (::fstat(fd_, &st) == 0 && st.st_size > 0 && ::pread(fd_, &last, 1, st.st_size - 1) == 1 && last != '\n' &&
      !WriteWhole("\n"))
    return false;
  return true;
}

bool JsonLinesFile::CanWrite() { return Open(); }

bool JsonLinesFile::WriteWhole(const std::string& bytes) {
  struct stat st {};
  const off_t before = ::fstat(fd_, &st) == 0 ? st.st_size : -1;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const std::string error = std::strerror(n < 0 ? errno : ENOSPC);
      // Take back the part that went out, so the file never holds half a line.
      if (done > 0 && before >= 0 && ::ftruncate(fd_, before) != 0) errno = 0;
      Failed("cannot write to", error);
      return false;
    }
    done += size_t(n);
  }
  unsynced_ = true;
  return true;
}

bool JsonLinesFile::Append(const std::string& line) {
  if (!Open()) return false;
  return WriteWhole(line + "\n");
}

bool JsonLinesFile::Flush() {
  if (fd_ < 0) return !failing_;
  // Nothing written since the last sync: a sync would only wait for the disk.
  if (unsynced_ && ::fsync(fd_) != 0 && errno != EINVAL) {  // EINVAL: a file system that cannot sync
    Failed("cannot sync", std::strerror(errno));
    return false;
  }
  unsynced_ = false;
  Recovered();
  return true;
}

void JsonLinesFile::Failed(const char* what, const std::string& why) {
  if (fd_ >= 0) {
    ::close(fd_);  // reopened by the next write, so a freed disk recovers
    fd_ = -1;
  }
  if (failing_) return;
  failing_ = true;
  spdlog::warn("Event log: {} {}: {}; events are dropped until it can be written", what, path_.string(), why);
}

void JsonLinesFile::Recovered() {
  if (!failing_) return;
  failing_ = false;
  spdlog::info("Event log: writing {} again", path_.string());
}

}  // namespace rt
