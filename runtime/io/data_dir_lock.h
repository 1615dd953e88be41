// One running game per data folder: an advisory lock on "<folder>/lock" that holds the holder's
// process id. The system drops the lock when the holder's process ends in any way, so a crash
// never leaves a folder locked; the file itself stays and is reused.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace rt {

class DataDirLock {
 public:
  // Takes the lock, or returns nothing when another process holds it; *holder then says who
  // ("process 1234"). Throws std::runtime_error naming the file when it cannot be opened.
  static std::optional<DataDirLock> Take(const std::filesystem::path& folder, std::string* holder = nullptr);
  ~DataDirLock();
  DataDirLock(DataDirLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  DataDirLock& operator=(DataDirLock&&) = delete;
  DataDirLock(const DataDirLock&) = delete;

 private:
  explicit DataDirLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace rt
