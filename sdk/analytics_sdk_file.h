// An append-only file of JSON lines, written by an SDK's background thread. A folder that cannot
// be created, a file that cannot be opened or a full disk is logged once (per run of failures) and
// the lines are dropped: reporting never stops the game.
#pragma once
#include <cstdio>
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
  // Pushes buffered lines to the disk (fsync). Returns false when that failed.
  bool Flush();
  // True when the file can be opened for appending now (creating its folder when absent).
  bool CanWrite();

 private:
  bool Open();
  void Failed(const char* what, int error);
  void Recovered();

  std::filesystem::path path_;
  std::FILE* file_ = nullptr;
  bool failing_ = false;  // a failure has been logged; stay quiet until a write succeeds
};

}  // namespace rt
