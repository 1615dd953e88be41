/*
 * Checks that a LogCapture records what spdlog writes while it is alive and leaves the logger as
 * it was afterwards. The tests log through the global spdlog functions and then look at the
 * captured lines, their levels and the counts by text.
 */
#include "runtime/core/log.h"

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

namespace {

TEST(LogCapture, RecordsLinesWithLevelsWhileAlive) {
  spdlog::info("before capture");
  {
    rt::LogCapture log;
    spdlog::info("Load Data Error: {}", "bad json");
    spdlog::warn("No audio device");
    // The default level is info, so this line arrives only because the capture lowers the level;
    // the check after the scope shows it put back.
    spdlog::debug("Haptics: medium impact");
    auto lines = log.lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "Load Data Error: bad json");
    EXPECT_EQ(lines[0].level, rt::LogLevel::Info);
    EXPECT_EQ(lines[1].level, rt::LogLevel::Warning);
    EXPECT_EQ(lines[2].level, rt::LogLevel::Debug);
    EXPECT_FALSE(log.Contains("before capture"));
    EXPECT_EQ(log.Count("Load Data Error:"), 1);
    EXPECT_EQ(log.Count("No audio", rt::LogLevel::Error), 0);
  }
  EXPECT_EQ(spdlog::default_logger()->level(), spdlog::level::info) << "level restored";
  rt::LogCapture later;
  spdlog::error("after");
  EXPECT_EQ(later.lines().size(), 1u) << "the first capture's sink must be gone";
}

TEST(LogCapture, NestedCapturesBothSeeInnerLines) {
  rt::LogCapture outer;
  {
    rt::LogCapture inner;
    spdlog::info("inner line");
    EXPECT_TRUE(inner.Contains("inner line"));
  }
  spdlog::info("outer line");
  // The outer capture holds both lines, so ending the inner one must not detach it.
  EXPECT_EQ(outer.lines().size(), 2u);
}

TEST(LogCapture, InitLoggingKeepsCaptureWorking) {
  rt::InitLogging();
  rt::LogCapture log;
  spdlog::info("after init");
  EXPECT_TRUE(log.Contains("after init"));
}

}  // namespace
