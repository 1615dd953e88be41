// An append-only file of JSON lines, written by an SDK's background thread. A folder that cannot
// be created, a file that cannot be opened (or is not a regular file: a FIFO never blocks the
// writer) or a full disk is logged once (per run of failures) and the lines are dropped:
// reporting never stops the game. Every line goes out whole or not at all, and a line cut off
// by an earlier run is ended before the first append, so no two events ever share a line.
#pragma once
#include <filesystem>
#include <string>

namespace rt {

class JsonLinesFile {
 public:
  explicit JsonLinesFile(std::filesystem::path path) : path_(std::move(path)) {}
  ~JsonLinesFile();
  JsonLinesFile(const JsonLinesFile&) = delete;
  JsonLinesFile& operator=(const JsonLinesFile&) = delete;

  // Appends one line (a newline is added). Returns false when it could not be written.
  bool Append(const std::string& line);
  // Pushes written lines to the disk (fsync). Returns false when that failed.
  bool Flush();
  // True when the file can be opened for appending now (creating its folder when absent).
  bool CanWrite();

 private:
  bool Open();
  // Writes bytes at the end in one go; a part written is cut off again. False on failure.
  bool WriteWhole(const std::string& bytes);
  void Failed(const char* what, const std::string& why);
  void Recovered();

  std::filesystem::path path_;
  int fd_ = -1;
  bool failing_ = false;  // a failure has been logged; stay quiet until a write succeeds
  bool unsynced_ = false;  // lines written since the last sync
};

}  // namespace rt
