/*
 * Sets up the default spdlog logger and lets captures listen to it. Each capture's sink hangs on
 * one shared hub, and the hub is attached to the default logger by InitLogging or by the first
 * capture, whichever runs first. A capture lowers the logger's level while it lives and puts the
 * earlier level back when it ends.
 */
#include "runtime/core/log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <mutex>

namespace rt {

namespace {

LogLevel FromSpdlog(spdlog::level::level_enum level) {
  switch (level) {
    case spdlog::level::trace:
    case spdlog::level::debug: return LogLevel::Debug;
    case spdlog::level::info: return LogLevel::Info;
    case spdlog::level::warn: return LogLevel::Warning;
    // Critical lines count as errors too.
    default: return LogLevel::Error;
  }
}

// Captures attach here rather than to the logger, so adding and removing one is safe while other
// threads log.
std::shared_ptr<spdlog::sinks::dist_sink_mt> CaptureHub() {
  static auto hub = std::make_shared<spdlog::sinks::dist_sink_mt>();
  return hub;
}

// Puts the hub on the current default logger once.
void AttachHub(spdlog::logger& logger) {
  auto hub = CaptureHub();
  auto& sinks = logger.sinks();
  // The hub is looked for first because a second entry would record each line twice.
  if (std::find(sinks.begin(), sinks.end(), hub) == sinks.end()) sinks.push_back(hub);
}

}  // namespace

class LogCapture::Sink : public spdlog::sinks::base_sink<std::mutex> {
 public:
  std::vector<LogLine> Lines() {
    // base_sink holds this same mutex around sink_it_, so the copy never sees a half-added line.
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
  }

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    // The payload is only a view into the message, so its text is copied; it is the bare message,
    // without the pattern's "[level]" prefix.
    lines_.push_back({FromSpdlog(msg.level), std::string(msg.payload.data(), msg.payload.size())});
  }
  void flush_() override {}

 private:
  std::vector<LogLine> lines_;
};

void InitLogging(bool verbose) {
  auto logger = std::make_shared<spdlog::logger>("boltfall", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
  logger->set_pattern("[%l] %v");
  logger->set_level(verbose ? spdlog::level::debug : spdlog::level::info);
  AttachHub(*logger);
  spdlog::set_default_logger(logger);
}

LogCapture::LogCapture() : sink_(std::make_shared<Sink>()) {
  auto logger = spdlog::default_logger();
  previousLevel_ = logger->level();
  // Console sinks keep the logger's threshold, so capturing debug lines does not print them.
  for (auto& sink : logger->sinks())
    if (sink != CaptureHub() && sink->level() < logger->level()) sink->set_level(logger->level());
  AttachHub(*logger);
  CaptureHub()->add_sink(sink_);
  // The logger filters by level before any sink is called, so debug lines reach the hub only once
  // this is lowered.
  logger->set_level(spdlog::level::debug);
}

LogCapture::~LogCapture() {
  CaptureHub()->remove_sink(sink_);
  spdlog::default_logger()->set_level(static_cast<spdlog::level::level_enum>(previousLevel_));
}

std::vector<LogLine> LogCapture::lines() const { return sink_->Lines(); }

int LogCapture::Count(std::string_view text) const {
  int n = 0;
  // Adds 0 or 1 per line: a line holding the text twice still counts once.
  for (const LogLine& line : sink_->Lines()) n += line.text.find(text) != std::string::npos;
  return n;
}

int LogCapture::Count(std::string_view text, LogLevel level) const {
  int n = 0;
  for (const LogLine& line : sink_->Lines()) n += line.level == level && line.text.find(text) != std::string::npos;
  return n;
}

// The text goes in as an argument, so braces in it are not read as format placeholders.
void LogWarning(const std::string& text) { spdlog::warn("{}", text); }

}  // namespace rt
