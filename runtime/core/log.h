// The debug log: spdlog at information, warning and error level, plus a capture that tests use to
// check what was logged.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

enum class LogLevel { Debug, Info, Warning, Error };

// Sets up the default logger: one line per message, "[level] text", to stderr. verbose adds
// debug lines. Safe to call again (the last call wins).
void InitLogging(bool verbose = false);

// A warning line, for the engine's layers that do not use the logging library themselves.
void LogWarning(const std::string& text);

struct LogLine {
  LogLevel level;
  std::string text;
};

// While alive, records every line the default logger writes (debug included), in order.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> lines() const;
  // Number of captured lines containing the text (at the level, when given).
  int Count(std::string_view text) const;
  int Count(std::string_view text, LogLevel level) const;
  bool Contains(std::string_view text) const { return Count(text) > 0; }

  class Sink;

 private:
  std::shared_ptr<Sink> sink_;
  int previousLevel_;
};

}  // namespace rt
