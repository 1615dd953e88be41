// Helpers for tests of the event-log SDKs: a temporary folder, a clock that stands still, and the
// lines of a JSON-lines file, with a compact text form of an analytics event for comparisons.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "runtime/host/platform_services.h"
#include "runtime/io/json_read.h"

namespace rt::test {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "boltfall-events-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class StillClock : public Clock {
 public:
  explicit StillClock(int64_t unixSeconds) : seconds_(unixSeconds) {}
  LocalDateTime Now() const override { return {}; }
  int64_t UnixSeconds() const override { return seconds_; }

 private:
  int64_t seconds_;
};

inline std::vector<Json> ReadJsonLines(const std::filesystem::path& file) {
  std::vector<Json> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(ParseJson(line, file.string()));
  return lines;
}

// "level_complete level:text=3 duration:integer=40": the event name, then each parameter in order.
inline std::string EventText(const Json& line) {
  std::string text = line.at("event").get<std::string>();
  for (const Json& p : line.at("parameters")) {
    const Json& v = p.at("value");
    text += " " + p.at("name").get<std::string>() + ":" + p.at("kind").get<std::string>() + "=" +
            (v.is_string() ? v.get<std::string>() : v.dump());
  }
  return text;
}

inline std::vector<std::string> EventTexts(const std::filesystem::path& file) {
  std::vector<std::string> out;
  for (const Json& line : ReadJsonLines(file))
    if (line.contains("event")) out.push_back(EventText(line));
  return out;
}

}  // namespace rt::test
