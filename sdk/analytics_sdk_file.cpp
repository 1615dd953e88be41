#include "sdk/analytics_sdk_file.h"

#include <spdlog/spdlog.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace rt {

JsonLinesFile::~JsonLinesFile() {
  if (file_) {
    Flush();
    std::fclose(file_);
  }
}

bool JsonLinesFile::Open() {
  if (file_) return true;
  std::error_code ec;
  if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
  if (ec) {
    Failed("cannot create the folder of", ec.value());
    return false;
  }
  file_ = std::fopen(path_.c_str(), "ab");
  if (!file_) {
    Failed("cannot open", errno);
    return false;
  }
  return true;
}

bool JsonLinesFile::CanWrite() { return Open(); }

bool JsonLinesFile::Append(const std::string& line) {
  if (!Open()) return false;
  if (std::fputs(line.c_str(), file_) < 0 || std::fputc('\n', file_) == EOF) {
    Failed("cannot write to", errno);
    return false;
  }
  return true;
}

bool JsonLinesFile::Flush() {
  if (!file_) return !failing_;
  // A full disk often shows only here, when stdio hands its buffer to the system.
  if (std::fflush(file_) != 0) {
    Failed("cannot write to", errno);
    return false;
  }
  if (::fsync(fileno(file_)) != 0 && errno != EINVAL) {  // EINVAL: a device that cannot sync
    Failed("cannot sync", errno);
    return false;
  }
  Recovered();
  return true;
}

void JsonLinesFile::Failed(const char* what, int error) {
  if (file_) {
    std::fclose(file_);  // reopened by the next write, so a freed disk recovers
    file_ = nullptr;
  }
  if (failing_) return;
  failing_ = true;
  spdlog::warn("Event log: {} {}: {}; events are dropped until it can be written", what, path_.string(),
               std::strerror(error));
}

void JsonLinesFile::Recovered() {
  if (!failing_) return;
  failing_ = false;
  spdlog::info("Event log: writing {} again", path_.string());
}

}  // namespace rt
